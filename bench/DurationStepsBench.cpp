// The copy of the own durations into the following durations (F11 then
// Enter) over a short and a long durations table.
#include <benchmark/benchmark.h>

#include "BancGrille.h"

namespace {

// Tracks of 3/4 bars, each bar three quarter notes, a staccato note and a
// chord of three; column 3 still to be found everywhere.
struct Banc {
  testing_support::TestApp t;
  app::App& app = *t;
  explicit Banc(int lignes) {
    bench_support::ecranDurees(app, lignes);
    tl::Song& s = app.song;
    int32_t r = 0;
    auto ligne = [&](const std::string& c1, const std::string& c2, const std::string& c3) {
      bench_support::ecrireLigne(s, ++r, c1, c2, c3);
    };
    const std::string v = ",,,,,,,";
    while (r < lignes) {
      if (r % 20000 == 0) {
        ligne("P", "1", "");
        ligne("M", "3/4", "");
      }
      ligne("!", "1", "");
      ligne("60 - C5", "240", v);
      ligne("62 - D5", "120", "240");  // staccato
      ligne("64 - E5", "480", "");     // a chord of unequal notes
      ligne("67 - G5", "", "");
      ligne("72 - C6", "240", v);
    }
    s.NbreLignes = r;
    app.grid.CellEntieresFg2_7800();
    app.grid.creerAnneau(4);
    app.song.ColonneCurseur = 2;
    int32_t premiere = 1;
    app.grid.Positionner(premiere);
  }
  // Column 3 as the table started.
  void remettre() {
    tl::Song& s = app.song;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      const std::string& c1 = s.table.get(r, 1);
      if (c1 == "60 - C5" || c1 == "72 - C6") s.table.set(r, 3, ",,,,,,,");
    }
  }
};

// F11 then Enter, as the grid gets them; the undo snapshot of the result
// included.
void BM_CopieCol2(benchmark::State& state) {
  Banc b(static_cast<int>(state.range(0)));
  const int32_t avant = b.app.grid.DernierInstantane();
  for (auto _ : state) {
    state.PauseTiming();
    b.remettre();
    state.ResumeTiming();
    b.app.gridKeys.Fg2KeyUp(0, plat::vk::F11, 0);
    b.app.gridKeys.Fg2KeyPress(0, plat::vk::Return);
  }
  if (b.app.song.table.get(4, 3) != "240") state.SkipWithError("the copy did not run");
  if (b.app.grid.DernierInstantane() <= avant) state.SkipWithError("no undo snapshot was taken");
}
BENCHMARK(BM_CopieCol2)->Arg(1000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
