// A letter typed on the letters screen of the computer-keyboard entry with
// a long entry in hand: through the window's key-down handler to the row
// written, shown in the grid and its ball drawn on the staff.
#include <benchmark/benchmark.h>

#include <string>

#include "BancGrille.h"
#include "common/NoteNames.h"

namespace {

// The letters screen with `lignes` rows: a "P", a key signature, then bars
// of three notes.
struct Lettres {
  testing_support::TestApp t;
  app::App& app = *t;

  explicit Lettres(int32_t lignes) {
    t.startUp();
    app.cmdBoutonClick(0);
    app.cmdBoutonClick(5);
    app.screen.set(app::EcranKeyPCNotes);
    app.form.ctl("Fg2", 0).visible = true;
    app.form.keyPreview = true;
    tl::Song& s = app.song;
    tl::AssurerCapacite(s.table, s.PaliersCapacite, lignes + 1);
    pitch::EtatKeyPC& e = app.etatKeyPC;
    e.nouvelleEntree();
    e.entrees.assurer(lignes);
    s.table.set(1, 0, "1");
    s.table.set(1, 1, "P");
    s.table.set(2, 0, "2");
    s.table.set(2, 1, "K#1");
    e.entrees.HauteurEvenement[2] = pitch::CodeArmature;
    e.entrees.VelociteEvenement[2] = 1;
    int32_t mesure = 1;
    for (int32_t r = 3; r <= lignes; ++r) {
      const auto i = static_cast<size_t>(r);
      s.table.set(r, 0, std::to_string(r));
      if (r % 4 == 0) {
        s.table.set(r, 1, "!");
        e.entrees.HauteurEvenement[i] = pitch::CodeBarreMesure;
        e.entrees.LignesKeyPC[i] = ++mesure;
        e.entrees.MesuresKeyPC[i] = 1;
      } else {
        const int32_t h = 60 + r % 12;
        s.table.set(r, 1, tl::libelleNote(h, app.grid.NomsLettres(), app.grid.NomsBemols()));
        e.entrees.HauteurEvenement[i] = h;
      }
    }
    s.NbreLignes = s.LigneCourante = s.LigneCurseur = lignes;
    s.NbrePistes = 1;
    s.NumeroMesure = mesure;
    s.ColonneCurseur = 1;
    e.ArmatureCourante = 1;
    e.NbreEntreesKeyPC = lignes;
    app.grid.Positionner(lignes);
  }
};

void BM_LettreTapee(benchmark::State& state) {
  const auto lignes = static_cast<int32_t>(state.range(0));
  Lettres l(lignes);
  app::App& app = l.app;
  for (auto _ : state) {
    int k = 'F';
    app.FormKeyDown(k, 0);
    state.PauseTiming();
    // F under one sharp, in its row.
    if (app.etatKeyPC.entrees.HauteurEvenement[static_cast<size_t>(lignes + 1)] != 66 ||
        app.song.LigneCurseur != lignes + 1)
      state.SkipWithError("the letter was not written");
    // The row taken back, so that every letter meets the same entry.
    int b = plat::vk::Back;
    app.FormKeyDown(b, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LettreTapee)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
