// Fuzz target of the Notepad note-letters text: any bytes listed without a
// crash or a hang; no empty item is listed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "notepad/TexteLettres.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view octets(reinterpret_cast<const char*>(data), size);
  notepad::Encodage e;
  for (const std::string& item : notepad::lireTexteLettres(octets, "Mesure", e))
    if (item.empty()) __builtin_trap();
  return 0;
}
