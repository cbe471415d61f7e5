// What the main window costs after each user action: MainWindow::sync()
// over the start screen's full control set, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "support/TestApp.h"
#include "views/MainWindow.h"

namespace {

// Started up as the program starts, then the window brought in line once
// (its widgets created).
struct Fenetre {
  testing_support::TestApp t;
  std::unique_ptr<app::MainWindow> w;
  bool ouverte(benchmark::State& state) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      state.SkipWithError("widgets need a QApplication");
      return false;
    }
    w = std::make_unique<app::MainWindow>(*t);
    w->resize(1200, 830);
    const QSize s = w->innerSize();
    t.startUp(s.width(), s.height());
    w->sync();
    state.counters["controles"] = static_cast<double>(t->form.controls().size());
    return true;
  }
};

// The sync that follows a key that changed nothing the window shows.
void BM_SyncFenetre(benchmark::State& state) {
  Fenetre f;
  if (!f.ouverte(state)) return;
  for (auto _ : state) f.w->sync();
}
BENCHMARK(BM_SyncFenetre)->Unit(benchmark::kMicrosecond);

// The same with one caption changed before each sync, as a key that moves
// the cursor changes the position label.
void BM_SyncFenetreUnChangement(benchmark::State& state) {
  Fenetre f;
  if (!f.ouverte(state)) return;
  int64_t k = 0;
  for (auto _ : state) {
    f.t->form.ctl("lblEndroit").caption = "P = 1     ! =  " + std::to_string(k++ % 100);
    f.w->sync();
  }
}
BENCHMARK(BM_SyncFenetreUnChangement)->Unit(benchmark::kMicrosecond);

}  // namespace
