// The "&Velo" menu on an 80,000-row durations table, as the user runs it:
// the checks and repairs, the event list, the track dialog, the merge and
// the velocities screen filled from it.
#include <benchmark/benchmark.h>

#include <memory>

#include "TableDurees.h"
#include "support/TestApp.h"

namespace {

constexpr int kLignes = 80000;
constexpr int kPistes = 4;

// The table of four tracks, anew.
int32_t remplirDurees(tl::Song& s) {
  s.table.create(tl::TableGrille::kInitialUpper, 5);
  s.PaliersCapacite = 1;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, kLignes);
  return bench_support::remplirDureesPistes(s.table, kLignes, kPistes);
}

// A fresh program on the durations screen showing the table, the track
// dialog answered with OK.
struct Programme {
  testing_support::TestApp t;
  app::App& a = *t;
  Programme() {
    t.startUp();
    a.cmdBoutonClick(0);
    tl::Song& s = a.song;
    s.LigneCourante = remplirDurees(s);
    a.screen.set(app::EcranDurees);
    a.ports.durations->PreparerEcranDurees();
    s.Modifie = false;
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  }
};

void BM_ConversionVelo80000(benchmark::State& state) {
  int32_t lignes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<Programme>();
    lignes = p->a.song.NbreLignes;
    state.ResumeTiming();

    p->a.menuClick("mnuMidi");

    state.PauseTiming();
    if (p->a.screen.EcranCourant != app::EcranVelocites || p->a.gridKeys.ValeurRelais() < 0) {
      state.SkipWithError("the conversion did not reach the velocities screen");
      break;
    }
    state.counters["rows"] = p->a.song.NbreLignes;
    p.reset();
    state.ResumeTiming();
  }
  state.counters["durations rows"] = lignes;
}
BENCHMARK(BM_ConversionVelo80000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
