// Fuzz target of the Notepad durations text: any bytes read without a crash
// or a hang; a text that is taken fits the Notepad grid; every row passes the
// grammar check without a crash; what is written reads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "notepad/TexteDurees.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view octets(reinterpret_cast<const char*>(data), size);
  const notepad::LectureDurees l = notepad::lireTexteDurees(octets, " seul");
  if (l.erreur != notepad::ErreurLecture::Aucune) return 0;
  if (l.texte.rangees.size() > static_cast<size_t>(notepad::kMaxRangeesPalm)) __builtin_trap();
  for (const notepad::RangeePalm& r : l.texte.rangees) (void)notepad::verifierLignePalm(r.texte);
  const notepad::LectureDurees relu = notepad::lireTexteDurees(notepad::ecrireTexteDurees(l.texte), " seul");
  if (!relu.texte.avecPositions) __builtin_trap();
  return 0;
}
