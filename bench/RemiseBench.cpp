// The hand-over of a long computer-keyboard entry to the durations screen:
// the conversion alone, and the whole button (screen taken down, rows
// converted, bars numbered, the durations screen set up; the *.Dur dialog
// cancelled).
#include <benchmark/benchmark.h>

#include "pitch/EtatKeyPC.h"
#include "pitch/Remise.h"
#include "support/TestApp.h"

namespace {

// Four tracks, each a start and a key signature, then bars of a note, a
// homogeneous chord of two notes, a non-homogeneous one of three and rests.
pitch::EntreesKeyPC entreeLongue(int32_t lignes) {
  pitch::EntreesKeyPC e;
  e.assurer(lignes);
  const int32_t parPiste = lignes / 4;
  static constexpr int32_t kMesure[] = {pitch::CodeBarreMesure, 60, 64, 67, 62, 65, 69, pitch::CodeSilence,
                                        pitch::CodeSilence, 72};
  static constexpr int32_t kMarques[] = {0, 0, -66, -66, -77, -77, -77, 0, 0, 0};
  int32_t dansPiste = 0;
  for (int32_t r = 1; r <= lignes; ++r, ++dansPiste) {
    const auto i = static_cast<size_t>(r);
    if (r % parPiste == 1) dansPiste = 0;
    if (dansPiste == 0) {
      e.HauteurEvenement[i] = pitch::CodeNouvellePiste;
    } else if (dansPiste == 1) {
      e.HauteurEvenement[i] = pitch::CodeArmature;
      e.VelociteEvenement[i] = r % 3 - 1;
    } else {
      const auto k = static_cast<size_t>((dansPiste - 2) % 10);
      e.HauteurEvenement[i] = kMesure[k];
      e.VelociteEvenement[i] = kMarques[k];
    }
  }
  return e;
}

void BM_ConversionRemise(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const pitch::EntreesKeyPC e = entreeLongue(n);
  tl::Song s;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pitch::remettreAuxDurees(e, n, true, false, s, n).NbreLignes);
  }
}
BENCHMARK(BM_ConversionRemise)->Arg(80000)->Unit(benchmark::kMillisecond);

// The button "Terminer : vers D&urees" on the letters screen, octave entry
// under way and nothing to save: no question.
void BM_RemiseAuxDurees(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const pitch::EntreesKeyPC e = entreeLongue(n);
  testing_support::TestApp t;
  app::App& a = *t;
  t.startUp();
  a.cmdBoutonClick(0);
  a.midiOut.MidiOutPret = true;
  a.cmdBoutonClick(5);
  for (auto _ : state) {
    state.PauseTiming();
    a.screen.set(app::EcranKeyPCNotes);
    a.form.keyPreview = true;
    a.etatKeyPC.entrees = e;
    a.etatKeyPC.NbreEntreesKeyPC = n;
    a.etatKeyPC.ToucheKeyEnCours = true;
    a.song.NbreLignes = a.song.LigneCourante = n;
    a.song.Modifie = false;
    state.ResumeTiming();
    a.menusKeyPC.SuiteKeyPc();
    if (a.screen.EcranCourant != app::EcranDurees) state.SkipWithError("not handed over");
    benchmark::DoNotOptimize(a.song.NbreLignes);
  }
}
BENCHMARK(BM_RemiseAuxDurees)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
