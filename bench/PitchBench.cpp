// The computer-keyboard work file on a long entry: reading and writing a
// *.Key of 80,000 rows.
#include <benchmark/benchmark.h>

#include "pitch/FichierKey.h"
#include "support/TestApp.h"

namespace {

// Tracks of bars of three notes, some of them chords, `lignes` rows in all.
pitch::FichierKey entree(int32_t lignes) {
  pitch::FichierKey f;
  f.NbrePistes = 4;
  f.NumeroMesure = 200;
  f.LigneCourante = lignes;
  f.NbreLignes = lignes;
  f.NomPartition = "Sonate";
  pitch::EntreesKeyPC& e = f.entrees;
  e.assurer(lignes);
  int32_t mesure = 0;
  for (int32_t r = 1; r <= lignes; ++r) {
    const auto i = static_cast<size_t>(r);
    if (r % (lignes / 4) == 1) {
      e.HauteurEvenement[i] = -11;
      e.LignesKeyPC[i] = 1;
      e.MesuresKeyPC[i] = r / (lignes / 4) + 1;
    } else if (r % 4 == 0) {
      e.HauteurEvenement[i] = -22;
      e.LignesKeyPC[i] = ++mesure % 32000;
      e.MesuresKeyPC[i] = r / (lignes / 4) + 1;
    } else {
      e.HauteurEvenement[i] = 48 + r % 36;
      e.VelociteEvenement[i] = r % 8 < 2 ? -66 : 0;
      e.AlterationsNotesPage[i] = (r % 3) * 1000 + 1;
      e.ArmaturesNotesPage[i] = r % 3 - 1;
    }
  }
  return f;
}

// Reading: the file from disk parsed whole into a new entry.
void BM_LectureKey(benchmark::State& state) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "long.Key";
  if (pitch::enregistrerKey(chemin, entree(static_cast<int32_t>(state.range(0)))) != pitch::EcritureKey::Ok)
    state.SkipWithError("write");
  for (auto _ : state) {
    pitch::FichierKey f;
    if (pitch::lireFichierKey(chemin, f) != pitch::LectureKey::Ok) state.SkipWithError("read");
    benchmark::DoNotOptimize(f.NbreLignes);
  }
}
BENCHMARK(BM_LectureKey)->Arg(80000)->Unit(benchmark::kMillisecond);

// Writing: the bytes built, written to a temporary file, flushed and renamed
// over the target.
void BM_EcritureKey(benchmark::State& state) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "long.Key";
  const pitch::FichierKey f = entree(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    if (pitch::enregistrerKey(chemin, f) != pitch::EcritureKey::Ok) state.SkipWithError("write");
  }
}
BENCHMARK(BM_EcritureKey)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
