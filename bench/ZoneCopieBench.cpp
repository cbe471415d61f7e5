// The zone copy on a long durations table: a zone of 1,000 rows pasted ten
// times near the top of an 80,000-row table (every row below moves), through
// F6, Enter, Enter and the number typed, as the user does it.
#include <benchmark/benchmark.h>

#include "BancGrille.h"

namespace {

struct Table {
  testing_support::TestApp t;
  app::App& app = *t;
  tl::TableGrille origine;
  int32_t lignes = 0;

  explicit Table(int n) : lignes(n) {
    t.startUp();
    app.form.ctl("Fg2", 0).visible = true;
    bench_support::ecranDurees(app, n);
    tl::Song& s = app.song;
    bench_support::ecrireLigne(s, 1, "P", "1", "");
    bench_support::ecrireLigne(s, 2, "M", "4/4", "");
    for (int r = 3; r <= n; ++r) {
      if ((r - 3) % 4 == 0)
        bench_support::ecrireLigne(s, r, "!", std::to_string((r - 3) / 4 + 1), "");
      else
        bench_support::ecrireLigne(s, r, std::to_string(60 + r % 12) + " - C5", "320", "320");
    }
    s.NbreLignes = n;
    origine = s.table;
    app.grid.CellEntieresFg2_7800();
    app.grid.creerAnneau(4);
    app.form.setFocus("Fg2", 0);
  }

  void aller(int32_t ligne) {
    app.song.LigneCurseur = ligne;
    app.song.ColonneCurseur = 2;
    app.grid.selectionnerLigne(ligne);
    app.grid.Positionner(int32_t(ligne));
  }

  // The table as it was built, the cursor on the zone's first row.
  void remettre() {
    app.song.table = origine;
    app.song.NbreLignes = lignes;
    aller(1001);
  }

  void coller(int32_t premiere, int32_t derniere, int32_t destination, const char* copies) {
    app.gridKeys.Fg2KeyDown(0, plat::vk::F6, 0);
    app.grid.selectionner(premiere, derniere);
    app.gridKeys.Fg2KeyPress(0, plat::vk::Return);
    aller(destination);
    t.dialogs.inputs.push_back(copies);
    app.gridKeys.Fg2KeyPress(0, plat::vk::Return);
  }
};

void BM_CopieZone(benchmark::State& state) {
  Table t(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    t.remettre();
    state.ResumeTiming();
    t.coller(1001, 2000, 3, "10");
    benchmark::DoNotOptimize(t.app.song.NbreLignes);
  }
  state.counters["lignes"] = t.app.song.NbreLignes;
}
BENCHMARK(BM_CopieZone)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
