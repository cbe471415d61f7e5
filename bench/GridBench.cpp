// The cost of moving through the work grid: Positionner with the window
// reload, the marks' repaint and the undo check, on a short and on a long
// durations table.
#include <benchmark/benchmark.h>

#include "BancGrille.h"

namespace {

struct Banc {
  testing_support::TestApp t;
  app::App& app = *t;
  explicit Banc(int lignes) {
    bench_support::ecranDurees(app, lignes);
    tl::Song& s = app.song;
    for (int r = 1; r <= lignes; ++r)
      bench_support::ecrireLigne(s, r, r % 4 == 0 ? "!" : std::to_string(60 + r % 12),
                                 r % 4 == 0 ? std::to_string(r / 4) : "240", r % 97 == 0 ? "Mes?" : "240");
    s.NbreLignes = lignes;
    app.grid.CellEntieresFg2_7800();
    app.grid.creerAnneau(4);
    app.song.ColonneCurseur = 2;
    int32_t r = 1;
    app.grid.Positionner(r);  // the first snapshot
  }
};

// Moves the cursor back and forth by 40 rows around the middle of the table.
void deplacer(benchmark::State& state, int ecran) {
  Banc b(static_cast<int>(state.range(0)));
  b.app.screen.set(ecran);
  const int32_t milieu = b.app.song.NbreLignes / 2;
  int32_t k = 0;
  for (auto _ : state) {
    int32_t r = milieu + (k++ % 2) * 40;
    b.app.grid.Positionner(r);
    benchmark::DoNotOptimize(r);
  }
}

// Moving the cursor: reload of the window, red marks, the undo check.
void BM_Positionner(benchmark::State& state) { deplacer(state, app::EcranDurees); }
BENCHMARK(BM_Positionner)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// The window alone, on a screen without the undo ring.
void BM_FenetreSansAnnuler(benchmark::State& state) { deplacer(state, app::EcranKeyPCAccords); }
BENCHMARK(BM_FenetreSansAnnuler)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// The repaint of the loaded window's marks.
void BM_RougePaint(benchmark::State& state) {
  Banc b(static_cast<int>(state.range(0)));
  int32_t r = b.app.song.NbreLignes / 2;
  b.app.grid.Positionner(r);
  for (auto _ : state) {
    b.app.grid.RougePaint();
    b.app.grid.setGrilleOccupee(false);
  }
}
BENCHMARK(BM_RougePaint)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// An edit then a reposition: the undo check finds the change and takes a
// snapshot (which copies the edited rows' block and shares the others).
void BM_EditionEtInstantane(benchmark::State& state) {
  Banc b(static_cast<int>(state.range(0)));
  const int32_t milieu = b.app.song.NbreLignes / 2;
  const int32_t avant = b.app.grid.DernierInstantane();
  int32_t k = 0;
  for (auto _ : state) {
    b.app.song.table.set(milieu, 2, (k++ % 2) ? "120" : "240");
    int32_t r = milieu;
    b.app.grid.Positionner(r);
  }
  if (b.app.grid.DernierInstantane() < avant + static_cast<int32_t>(state.iterations()))
    state.SkipWithError("an edit went without its undo snapshot");
}
BENCHMARK(BM_EditionEtInstantane)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The index of row kinds read from the whole table, as the first move after
// a file was opened (or after a change of the whole table) reads it.
void BM_IndexDesLignes(benchmark::State& state) {
  Banc b(static_cast<int>(state.range(0)));
  tl::Song& s = b.app.song;
  for (auto _ : state) {
    state.PauseTiming();
    s.table.growTo(s.table.upperRow() + 1);  // a change of the whole table
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.rowKinds().count(tl::Song::kBarLine, 1, s.NbreLignes));
  }
  state.counters["rangs"] = s.table.upperRow();
}
BENCHMARK(BM_IndexDesLignes)->Arg(1000)->Arg(80000)->Unit(benchmark::kMicrosecond);

}  // namespace
