// Fuzz target of the mouse pitch-entry file reader: any bytes read without
// a crash or a hang; a refused file leaves the object as it was; every
// index read lies within its table; a file read, written and read again
// writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "score/FichierSca.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  score::FichierSca f;
  f.PageSca = -1;  // a mark no file can give
  if (!score::lireSca(octets, f)) {
    if (f.PageSca != -1 || !f.pages.empty() || !f.notes.empty()) __builtin_trap();
    return 0;
  }
  const auto pages = static_cast<int64_t>(f.pages.size());
  const auto portees = static_cast<int64_t>(f.portees.size());
  const auto notes = static_cast<int64_t>(f.notes.size());
  if (f.PageSca < 1 || f.PageSca > pages) __builtin_trap();
  for (const auto& p : f.pages)
    if (p.PremiereNotePage < 0 || p.PremiereNotePage > notes + 1 || p.PremierePorteePage < 0 ||
        p.PremierePorteePage > portees + 1)
      __builtin_trap();
  for (const auto& p : f.portees)
    if (p.HauteurPorteePage < 0 || p.HauteurPorteePage > notes) __builtin_trap();
  for (const auto& e : f.notes)
    if (e.PorteesNotesPage < 1 || e.PorteesNotesPage > portees || e.PistesNotesPage < 1 ||
        e.PistesNotesPage > score::kMaxPistesSca)
      __builtin_trap();
  const std::string premier = score::ecrireSca(f);
  score::FichierSca relu;
  if (!score::lireSca(premier, relu)) __builtin_trap();
  if (score::ecrireSca(relu) != premier) __builtin_trap();
  return 0;
}
