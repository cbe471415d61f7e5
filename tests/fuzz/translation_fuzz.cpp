// Fuzz target of the translation file reader: any bytes read without a crash
// or a hang; a complete table holds no line-break mark any more.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "context/LectureTraduction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  app::LectureTraduction t = app::lireTraduction(bytes);
  if (t.entrees.size() != 1140 || t.lus < 0 || t.lus > 1139) __builtin_trap();
  if (t.complete())
    for (const std::string& e : t.entrees)
      if (e.find("\xC3\x84\xC3\x85") != std::string::npos) __builtin_trap();
  return 0;
}
