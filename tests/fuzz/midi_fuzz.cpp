// Fuzz target of the reader of finished MIDI files: any bytes read without a
// crash or a hang; a refused file leaves the result as it was; what is read
// is an event list the import can walk (tracks in order, kinds it knows,
// pitches of one byte, a tempo map of whole positive tempi).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "listening/LectureMidi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  listening::MidiImporte f;
  f.NbreEvenements = -1;  // a mark no file can give
  const listening::ResultatLectureMidi r = listening::lireMidiImport(octets, f);
  if (r.position > size) __builtin_trap();
  if (!r.ok()) {
    if (f.NbreEvenements != -1 || !f.evenements.TypeEvenement.empty() || !f.conducteur.empty()) __builtin_trap();
    return 0;
  }
  const tl::ListeEvenements& e = f.evenements;
  const auto n = static_cast<size_t>(f.NbreEvenements);
  if (f.NbreEvenements < 0 || e.TypeEvenement.size() != n + 1 || e.DureeEvenement.size() != n + 1) __builtin_trap();
  if (f.TempoGeneral < 1 || (f.format != 0 && f.format != 1)) __builtin_trap();
  if (f.PisteCourante < 0 || static_cast<size_t>(f.PisteCourante) >= e.FinPiste.size()) __builtin_trap();
  // Every stored event but the closing note-offs and the markers takes at
  // least two bytes of the file; those two kinds at most double them.
  if (n > 2 * size + 2) __builtin_trap();
  int32_t avant = 0;
  for (int p = 0; p <= f.PisteCourante; ++p) {
    const int32_t fin = e.FinPiste[static_cast<size_t>(p)];
    if (fin < avant || fin > f.NbreEvenements) __builtin_trap();
    for (int32_t i = avant + 1; i <= fin; ++i)
      if (e.PisteEvenement[static_cast<size_t>(i)] != p) __builtin_trap();
    avant = fin;
  }
  for (size_t i = 1; i <= n; ++i) {
    const int32_t t = e.TypeEvenement[i], h = e.HauteurEvenement[i];
    if (e.DureeEvenement[i] < 0) __builtin_trap();
    switch (t) {
      case listening::kImportVide: break;
      case listening::kImportNoteOn:
      case listening::kImportNoteOff:
        if (h < 0 || h > 127) __builtin_trap();
        break;
      case listening::kImportPed:
      case listening::kImportPedRelache:
        if (h != 1 && h != 3) __builtin_trap();
        break;
      case listening::kImportFMes:
      case listening::kImportFArm:
        if (h < -16 || h > 255) __builtin_trap();
        break;
      default: __builtin_trap();
    }
  }
  if (f.TempsImport.size() != f.DureeImport.size() || f.DureeImport.size() < 2) __builtin_trap();
  for (size_t k = 1; k < f.DureeImport.size(); ++k)
    if (f.DureeImport[k] < 1 || f.TempsImport[k] < 0) __builtin_trap();
  return 0;
}
