// Turning between two decoded 5000 x 7000 colour scans in the score pane:
// the band of the new page scaled smoothly into a pane of a full-HD window
// and painted by the pane's own view.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "platform/qt/QtPictures.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"

namespace {

// A scan-like page: dark staff lines on a light, slightly uneven paper.
QImage page(int w, int h, int graine) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(qRgb(236, 230, 214));
  QPainter p(&im);
  p.setPen(QPen(QColor(30, 30, 30), 6));
  for (int y = 300 + graine * 40; y < h; y += 90) p.drawLine(200, y, w - 200, y);
  for (int x = 300; x < w; x += 700) p.drawLine(x, 0, x, h);
  return im;
}

void BM_PageSwitch(benchmark::State& state) {
  testing_support::TestApp t;
  app::MainWindow w(*t);
  w.resize(1920, 1080);
  w.show();
  QCoreApplication::processEvents();
  t.startUp(w.innerSize().width(), w.innerSize().height());
  const std::string pages[2] = {(t.dir.path() / "Page1.jpg").string(), (t.dir.path() / "Page2.jpg").string()};
  for (int i = 0; i < 2; ++i)
    if (!page(5000, 7000, i).save(QString::fromStdString(pages[i]), "JPEG", 90)) state.SkipWithError("no JPEG writer");
  for (const std::string& p : pages)
    if (!t.pictures.load(p).ok()) state.SkipWithError("page not decoded");
  t.pictures.keep({pages[0], pages[1]});
  // The full-width pane: below the grid's half, 97 % of the width; a band
  // of a third of the page, as the pane shows it.
  plat::Control& pane = t->form.add("Picture4", plat::Kind::Picture);
  pane.r = {4247, 360, 4048, 11640};
  pane.visible = true;
  pane.scaleToTwips(t->surface);
  pane.source = {0, 7000 * 15 * 0.3, 5000 * 15, 7000 * 15 * 0.325};
  int n = 0;
  QElapsedTimer chrono;
  double sync = 0;
  for (auto _ : state) {
    pane.picture = pages[n++ % 2];
    chrono.start();
    w.sync();
    sync += chrono.nsecsElapsed() / 1e6;
    // Painted at once, as the window paints it after the turn.
    w.widgetFor("Picture4")->repaint();
  }
  state.counters["sync_ms"] = sync / std::max<double>(1, n);
  state.counters["cache_MB"] = static_cast<double>(t.pictures.cachedBytes()) / (1 << 20);
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The band alone, scaled from the cache to the pane's size.
void BM_PageBandScaled(benchmark::State& state) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  plat::QtPictures pictures;
  const std::string pages[2] = {(dir.path() / "Page1.jpg").string(), (dir.path() / "Page2.jpg").string()};
  for (int i = 0; i < 2; ++i)
    if (!page(5000, 7000, i).save(QString::fromStdString(pages[i]), "JPEG", 90)) state.SkipWithError("no JPEG writer");
  for (const std::string& p : pages)
    if (!pictures.load(p).ok()) state.SkipWithError("page not decoded");
  const plat::Area bande{0, 7000 * 15 * 0.3, 5000 * 15, 7000 * 15 * 0.325};
  int n = 0;
  for (auto _ : state) {
    QImage vu = pictures.scaled(pages[n++ % 2], bande, QSize(1746, 527));
    benchmark::DoNotOptimize(vu.constBits());
  }
}
BENCHMARK(BM_PageBandScaled)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
