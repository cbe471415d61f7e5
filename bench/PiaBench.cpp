// The piano work file on the largest recording the tables hold per track:
// four tracks of 95,999 codes, a mark every 16 codes, written and read.
#include <benchmark/benchmark.h>

#include "pitch/FichierPia.h"
#include "support/TestApp.h"

namespace {

pitch::FichierPia enregistrement(int32_t codesParPiste) {
  pitch::FichierPia f;
  f.NomPartition = "Sonate";
  f.NoteExtremeBasse = 23;
  f.NoteExtremeHaute = 106;
  f.NbrePistes = 5;
  f.enr.vider();
  for (int piste = 1; piste <= 4; ++piste) {
    int32_t marques = 0;
    for (int32_t k = 0; k < codesParPiste; ++k) {
      const auto touche = static_cast<int16_t>(36 + (k / 2 + piste) % 48);
      f.enr.stocker(piste, k % 2 == 0 ? touche : static_cast<int16_t>(-touche));
      if (k % 16 == 0 && marques < pitch::EnregistrementPiano::kMarquesParPiste) {
        ++marques;
        f.enr.setBarre(piste, marques, marques);
        f.enr.setPisteBarre(piste, marques, marques % 10 == 0 ? piste : 0);
      }
    }
    f.enr.setBarre(piste, 0, marques);
  }
  return f;
}

// Writing: the bytes built, written to a temporary file, flushed and renamed
// over the target.
void BM_EcriturePia(benchmark::State& state) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "long.Pia";
  const pitch::FichierPia f = enregistrement(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    if (!pitch::enregistrerPia(chemin, f)) state.SkipWithError("write");
  }
}
BENCHMARK(BM_EcriturePia)->Arg(pitch::EnregistrementPiano::kCodesParPiste)->Unit(benchmark::kMillisecond);

// Reading: the file from disk parsed whole into a new recording.
void BM_LecturePia(benchmark::State& state) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "long.Pia";
  if (!pitch::enregistrerPia(chemin, enregistrement(static_cast<int32_t>(state.range(0)))))
    state.SkipWithError("write");
  for (auto _ : state) {
    pitch::FichierPia f;
    if (pitch::lireFichierPia(chemin, f) != pitch::LecturePia::Ok) state.SkipWithError("read");
    benchmark::DoNotOptimize(f.NbrePistes);
  }
}
BENCHMARK(BM_LecturePia)->Arg(pitch::EnregistrementPiano::kCodesParPiste)->Unit(benchmark::kMillisecond);

}  // namespace
