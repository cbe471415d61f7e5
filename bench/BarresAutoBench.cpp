// Automatic bar lines over one long track: laid where there were none (a
// bar line every two rows, every other note cut at the bar line with its
// rest carried by an "S" row), and laid anew over bar lines already in
// place (each one taken out and put back).
#include <benchmark/benchmark.h>

#include <string>

#include "BancGrille.h"

namespace {

// One track of `lignes` rows in 3/4: "P", "M", then notes whose times to the
// next onset are `duree`, with a plain bar line after every three notes when
// `barres`.
void remplir(app::App& app, int lignes, int duree, bool barres) {
  tl::Song& s = app.song;
  int r = 0;
  auto ligne = [&](const std::string& c1, const std::string& c2, const std::string& c3) {
    bench_support::ecrireLigne(s, ++r, c1, c2, c3);
  };
  ligne("P", "1", "");
  ligne("M", "3/4", "");
  for (int k = 0; r < lignes; ++k) {
    if (barres && k % 4 == 3)
      ligne("!", "", "");
    else
      ligne(std::to_string(48 + k % 24) + " - C4", std::to_string(duree), std::to_string(duree));
  }
  for (int32_t x = r + 1; x <= s.NbreLignes; ++x)
    for (int c = 0; c <= 3; ++c) s.table.set(x, c, "");
  s.NbreLignes = r;
  s.LigneCurseur = 1;
  app.grid.selectionnerLigne(1);
}

// Runs the insertion from the track's "P" row over a track of
// state.range(0) rows; `neuve` writes the track anew before each run (not
// timed), else the track the last run left is taken again.
void banc(benchmark::State& state, int duree, bool barres, bool neuve) {
  testing_support::TestApp t;
  t.startUp();
  app::App& app = *t;
  const int lignes = static_cast<int>(state.range(0));
  bench_support::ecranDurees(app, lignes * 2);
  app.grid.creerAnneau(4);
  remplir(app, lignes, duree, barres);
  for (auto _ : state) {
    if (neuve) {
      state.PauseTiming();
      remplir(app, lignes, duree, barres);
      state.ResumeTiming();
    }
    app.song.LigneCurseur = 1;
    app.portDurees.barresAuto.entree();
    benchmark::DoNotOptimize(app.song.NbreLignes);
  }
  state.counters["rows after"] = app.song.NbreLignes;
}

void BM_BarresAutoSansBarres(benchmark::State& state) { banc(state, 480, false, true); }
BENCHMARK(BM_BarresAutoSansBarres)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_BarresAutoRemplacees(benchmark::State& state) { banc(state, 240, true, false); }
BENCHMARK(BM_BarresAutoRemplacees)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
