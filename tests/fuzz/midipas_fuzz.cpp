// Fuzz target of the reader of MIDI files of step-entered notes: any bytes
// read without a crash or a hang; a refused file leaves the object as it
// was; what is read holds only data bytes and keeps the note lists in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pitch/FichierMidiPas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  pitch::FichierMidiPas f;
  f.format = -1;  // a mark no file can give
  if (!pitch::lireMidiPas(octets, f)) {
    if (f.format != -1 || !f.chunks.empty() || !f.notes.aucuneNote()) __builtin_trap();
    return 0;
  }
  size_t evenements = 0;
  for (const auto& chunk : f.chunks)
    for (const pitch::EvenementMidiPas& e : chunk) {
      if (e.donnee1 > 127 || e.donnee2 > 127 || e.statut < 0x80 || e.statut >= 0xF0) __builtin_trap();
      ++evenements;
    }
  // Every event takes at least three bytes of the file.
  if (evenements * 3 > size) __builtin_trap();
  const auto& b = f.notes.NotesBasses;
  const auto& h = f.notes.NotesHautes;
  using N = pitch::NotesExtremesMidi;
  for (size_t i = 1; i < b.size(); ++i)
    if ((b[i] != N::kVideBasse && b[i] <= b[i - 1]) || (h[i] != N::kVideHaute && h[i] >= h[i - 1])) __builtin_trap();
  return 0;
}
