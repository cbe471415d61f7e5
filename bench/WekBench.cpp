// The velocity work file on a table of 80,000 rows: bars of notes with their
// note-offs, accents, tempi, gradual marks and arpeggio marks, written
// scrambled and read back.
#include <benchmark/benchmark.h>

#include "support/TestApp.h"
#include "velocities/FichierWek.h"

namespace {

velocities::FichierWek table(int32_t n) {
  velocities::FichierWek f;
  f.TitreChanson = "Grande valse brillante";
  f.Instrumentation = "1 chant - 2 piano - 3 piano";
  f.AuteurChanson = "Anonyme";
  f.NomPartition = "valse";
  f.ListeParcours = {"1", "2", "-3", "2"};
  f.lignes.reserve(static_cast<size_t>(n));
  for (int32_t r = 1; r <= n; ++r) {
    velocities::LigneWek l;
    switch (r % 8) {
      case 1: l.colonnes = {"1", "F1E", std::to_string(r / 8 + 1) + " / " + std::to_string(r / 8 + 1), "", "0", "0", "0"}; break;
      case 2: l.colonnes = {"1", "FM", "C#5", "12", "0", "72", r % 64 == 2 ? "96" : "0"}; l.marque = "u"; break;
      case 3: l.colonnes = {"2", "FA", "E4", "0", "240", ">", "0"}; l.marque = "pg"; break;
      case 4: l.colonnes = {"2", std::to_string(r - 1), "E4", "0", "0", "0", "0"}; break;
      case 5: l.colonnes = {"1", std::to_string(r - 3), "C#5", "0", "240", "0", "0"}; l.marque = "f"; break;
      case 6: l.colonnes = {"3", "FA", "G3", ">", "480", "60", ">"}; break;
      case 7: l.colonnes = {"3", std::to_string(r - 1), "G3", "0", "0", "0", "0"}; break;
      default: l.colonnes = {"0", "0", "0", "0", "240", "0", "0"}; break;
    }
    f.lignes.push_back(std::move(l));
  }
  return f;
}

// Writing: the bytes scrambled with a new key, written to a temporary file,
// flushed and renamed over the target.
void BM_EcritureWek(benchmark::State& state) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "valse.Wek";
  const velocities::FichierWek f = table(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    if (!velocities::enregistrerWek(chemin, f)) state.SkipWithError("write");
  }
}
BENCHMARK(BM_EcritureWek)->Arg(80000)->Unit(benchmark::kMillisecond);

// Reading: the file from disk unscrambled and parsed whole into a new object.
void BM_LectureWek(benchmark::State& state) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "valse.Wek";
  if (!velocities::enregistrerWek(chemin, table(static_cast<int32_t>(state.range(0))))) state.SkipWithError("write");
  for (auto _ : state) {
    velocities::FichierWek f;
    if (!velocities::lireFichierWek(chemin, f).ok()) state.SkipWithError("read");
    benchmark::DoNotOptimize(f.lignes.data());
  }
}
BENCHMARK(BM_LectureWek)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
