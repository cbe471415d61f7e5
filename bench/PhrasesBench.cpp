// Entering the phrases screen from the velocities screen on a table of
// 80,000 rows: the controls placed, the table unpacked into the per-row
// arrays with the track tags, the playing velocities and durations, the
// opening row, the settings and the pass through the bar list.
#include <benchmark/benchmark.h>

#include "support/TestApp.h"
#include "velocities/FichierWek.h"

namespace {

velocities::FichierWek table(int32_t n) {
  velocities::FichierWek f;
  f.lignes.reserve(static_cast<size_t>(n));
  for (int32_t r = 1; r <= n; ++r) {
    velocities::LigneWek l;
    switch (r % 8) {
      case 1: l.colonnes = {"1", "F1E", "", "", "0", r == 1 ? "60" : "0", r == 1 ? "100" : "0"}; break;
      case 2: l.colonnes = {"1", "FM", "73", "12", "0", "72", r % 64 == 2 ? "96" : "0"}; l.marque = "u"; break;
      case 3: l.colonnes = {"2", "FA", "64", "0", "240", ">", ">"}; l.marque = "pg"; break;
      case 4: l.colonnes = {"2", std::to_string(r - 1), "64", "0", "0", "0", "0"}; break;
      case 5: l.colonnes = {"1", std::to_string(r - 3), "73", ">", "240", "0", "0"}; l.marque = "f"; break;
      case 6: l.colonnes = {"3", "FA", "55", "8", "480", "60", "80"}; break;
      case 7: l.colonnes = {"3", std::to_string(r - 1), "55", "0", "0", "0", "0"}; break;
      default: l.colonnes = {"3", r % 800 == 0 ? "#3=FM" : "Ped", "1", "", "240", "0", "0"}; break;
    }
    f.lignes.push_back(std::move(l));
  }
  return f;
}

void BM_EntreeEcranPhrases(benchmark::State& state) {
  testing_support::TestApp t;
  t.startUp();
  t->cmdBoutonClick(0);
  t->midiOut.MidiOutPret = true;
  const std::string chemin = (t.dir.path() / "home" / "valse.Wek").string();
  if (!velocities::enregistrerWek(chemin, table(static_cast<int32_t>(state.range(0))))) state.SkipWithError("write");
  t.dialogs.openSaveAnswers.push_back(chemin);
  t->screen.set(app::EcranVelocites);
  t->menuClick("mnuOuvrirWik");
  if (t->screen.EcranCourant != app::EcranVelocites) state.SkipWithError("open");
  for (auto _ : state) {
    t->menuClick("mnuPhrases");
    state.PauseTiming();
    if (t->screen.EcranCourant != app::EcranPhrases) state.SkipWithError("enter");
    t->cmdBoutonClick(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EntreeEcranPhrases)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
