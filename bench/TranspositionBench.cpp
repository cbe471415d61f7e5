// The transposition of a zone on a long song: "&Tout" over 80,000 rows, every
// note of the zone moved (an octave up, then down again at the next run).
#include <benchmark/benchmark.h>

#include "BancGrille.h"
#include "common/NoteNames.h"

namespace {

// One track of 3/4 bars of three notes, `lignes` rows in all.
void remplir(tl::Song& s, int lignes) {
  tl::AssurerCapacite(s.table, s.PaliersCapacite, lignes);
  bench_support::ecrireLigne(s, 1, "P", "1", "");
  bench_support::ecrireLigne(s, 2, "M", "3/4", "");
  for (int32_t r = 3; r <= lignes; ++r) {
    if (r % 4 == 3)
      bench_support::ecrireLigne(s, r, "!", "", "");
    else
      bench_support::ecrireLigne(s, r, tl::libelleNote(48 + r % 24, true, false), "240", "240");
  }
  s.NbreLignes = lignes;
  s.LigneCurseur = 1;
}

void BM_TransposerTout(benchmark::State& state) {
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  const int lignes = static_cast<int>(state.range(0));
  bench_support::ecranDurees(a, lignes);
  remplir(a.song, lignes);
  a.grid.creerAnneau(4);
  a.grid.Positionner(int32_t(1));
  bool monter = true;
  for (auto _ : state) {
    state.PauseTiming();
    // F3 over the whole table, OK, every note below 126, an octave.
    a.screen.set(app::EcranDurees);
    a.song.LigneCurseur = lignes;
    a.grid.selectionner(1, lignes);
    a.portDurees.transposition.F3();
    a.cmdBoutonClick(0);
    a.form.ctl("lstPiste", 0).listIndex = 1;
    t.dialogs.answers.push_back(plat::Answer::Yes);
    t.dialogs.inputs.push_back(monter ? "12" : "-12");
    a.cmdBoutonClick(0);
    monter = !monter;
    state.ResumeTiming();
    a.cmdBoutonClick(2);  // &Tout
  }
  if (a.screen.EcranCourant != app::EcranDurees || !a.song.Modifie) state.SkipWithError("no transposition ran");
  state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_TransposerTout)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
