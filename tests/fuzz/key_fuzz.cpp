// Fuzz target of the computer-keyboard work file reader: any bytes read
// without a crash or a hang; a refused file leaves the object as it was; a
// file read, written and read again writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pitch/FichierKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  pitch::FichierKey f;
  f.NbreLignes = -1;  // a mark no file can give
  if (pitch::lireKey(octets, f) != pitch::LectureKey::Ok) {
    if (f.NbreLignes != -1 || f.entrees.taille() != 0) __builtin_trap();
    return 0;
  }
  std::string premier;
  if (!pitch::ecrireKey(f, premier)) __builtin_trap();  // every value read fits
  pitch::FichierKey relu;
  if (pitch::lireKey(premier, relu) != pitch::LectureKey::Ok) __builtin_trap();
  std::string second;
  if (!pitch::ecrireKey(relu, second) || second != premier) __builtin_trap();
  return 0;
}
