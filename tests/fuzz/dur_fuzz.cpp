// Fuzz target of the durations file reader: any bytes read without a crash
// or a hang; a refused file leaves nothing usable; a file read, written and
// read again writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "durations/FichierDurees.h"

namespace {

// Songs reused from one input to the next (a song table is large): the
// reader fills the rows it writes, the settings are put back first.
tl::Song& chanson(int i) {
  static tl::Song songs[2];
  tl::Song& s = songs[i];
  s.resetValeursDurees();
  return s;
}

std::string ecrire(durations::FichierDurees& f, tl::Song& s) {
  durations::EcritureDurees e;
  e.FichierErreursBlo = f.FichierErreursBlo;
  e.NomPartition = f.NomPartition;
  e.NomsBemols = f.NomsBemols.value_or(false);
  const std::vector<std::string> trille = f.TrilleStaccato;
  if (f.avecTrilleStaccato) e.TrilleStaccato = &trille;
  const std::vector<int32_t> ecoute = f.ValeursEcoute;
  e.ValeursEcouteLues = &ecoute;
  durations::installerDurees(f, s);
  return durations::ecrireDurees(s, e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  durations::FichierDurees f;
  if (durations::lireDurees(octets, f) != durations::LectureDurees::Ok) {
    if (f.nbreLignes() != 0 || !f.cellules.empty()) __builtin_trap();
    return 0;
  }
  const std::string premier = ecrire(f, chanson(0));
  durations::FichierDurees relu;
  if (durations::lireDurees(premier, relu) != durations::LectureDurees::Ok) __builtin_trap();
  if (ecrire(relu, chanson(1)) != premier) __builtin_trap();
  return 0;
}
