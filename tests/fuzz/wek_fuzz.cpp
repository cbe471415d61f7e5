// Fuzz target of the velocity work file reader: any bytes read without a
// crash or a hang; a refused file leaves the object as it was; a file read
// is written again and that file reads back with the same rows and route.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velocities/FichierWek.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  // The rows as an insertion reads them: any outcome, no crash.
  velocities::FichierWek bloc;
  velocities::lireWek(octets, bloc, velocities::UsageWek::Insertion);

  velocities::FichierWek f;
  f.TempoGeneral = -7;  // a mark no file read can give
  const velocities::LectureWek r = velocities::lireWek(octets, f);
  if (!r.ok()) {
    if (f.TempoGeneral != -7 || !f.lignes.empty()) __builtin_trap();
    return 0;
  }
  if (f.lignes.empty() || f.lignes.front().col(2).rfind("F1E", 0) != 0) __builtin_trap();
  if (f.LigneCurseur < 1 || f.LigneCurseur > f.NbreLignes()) __builtin_trap();
  if (f.DebutPhrases.size() != std::max<size_t>(f.ListeParcours.size(), 1)) __builtin_trap();
  for (int32_t debut : f.DebutPhrases)
    if (debut < 0 || debut > f.NbreLignes()) __builtin_trap();

  velocities::FichierWek relu;
  if (!velocities::lireWek(velocities::ecrireWek(f, "47596"), relu).ok() || !relu.brouille) __builtin_trap();
  if (relu.NbreLignes() != f.NbreLignes() || relu.NbreParcours() != f.NbreParcours()) __builtin_trap();
  if (relu.TempoGeneral != f.TempoGeneral || relu.NomsBemols != f.NomsBemols.value_or(false)) __builtin_trap();
  return 0;
}
