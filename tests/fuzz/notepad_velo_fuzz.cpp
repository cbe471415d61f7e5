// Fuzz target of the Notepad velocities line grammar: any line read without a
// crash; a placed line has a bar, a duration from 1 and a value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "notepad/LigneVelo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view ligne(reinterpret_cast<const char*>(data), size);
  const notepad::LigneVelo l = notepad::analyserLigneVelo(ligne);
  if (l.issue == notepad::LigneVelo::Valeur || l.issue == notepad::LigneVelo::Arpege) {
    if (l.duree < 1 || l.mesure < 0 || l.valeur.empty()) __builtin_trap();
    if (l.piste < 0) __builtin_trap();
  }
  return 0;
}
