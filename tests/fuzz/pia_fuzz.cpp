// Fuzz target of the piano work file reader: any bytes read without a crash
// or a hang; a refused file leaves the object as it was; a file read,
// written and read again writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pitch/FichierPia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  pitch::FichierPia f;
  f.NbrePistes = -1;  // a mark no file can give
  if (pitch::lirePia(octets, f) != pitch::LecturePia::Ok) {
    if (f.NbrePistes != -1 || f.enr.NbreCodesPiste(1) != 0) __builtin_trap();
    return 0;
  }
  if (f.NbrePistes < 1 || f.NbrePistes > pitch::kMaxPistesPia) __builtin_trap();
  if (f.PisteCourante < 1 || f.PisteCourante > pitch::EnregistrementPiano::kPistesMarques) __builtin_trap();
  const std::string premier = pitch::ecrirePia(f);
  pitch::FichierPia relu;
  if (pitch::lirePia(premier, relu) != pitch::LecturePia::Ok) __builtin_trap();
  if (pitch::ecrirePia(relu) != premier) __builtin_trap();
  return 0;
}
