// The settings file Trelludio.lyr: 29 quoted items, one a line, Windows-1252
// with CR LF. Reading and writing of its bytes, without Qt, so that the
// reader can be fuzzed on its own.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

constexpr int kNbreItemsReglages = 29;

// The values the settings file holds, in the file's order.
struct ReglagesFichier {
  int16_t Langue = 0;
  bool MidiOutPret = false;
  int16_t NumMidiIn = -1;
  int16_t NumMidiOut = 0;
  std::string DossierFichier;
  // 0: not calibrated.
  int32_t NoteExtremeBasse = 0;
  int32_t NoteExtremeHaute = 0;
  // Piano recordings, scanned scores, computer-keyboard encodings,
  // durations, velocities: four entries each, most recent first.
  std::array<std::array<std::string, 4>, 5> Recents;
  int32_t DerniereImageAccueil = 0;
  std::string ReglagesPhrases;

  bool operator==(const ReglagesFichier&) const = default;
};

// Reads the items of `bytes` over `r`, in order. Reading stops at the end of
// the file or at an item that cannot be read (a number outside the range of
// its field); the fields not reached keep their values. Returns the number of
// items read, 0 to 29.
int lireReglagesFichier(std::string_view bytes, ReglagesFichier& r);

// The file's bytes: 29 quoted items, numbers as decimal text.
std::string ecrireReglagesFichier(const ReglagesFichier& r);

// Whether a text can be stored as one item: no double quote, no line end,
// and every character has a Windows-1252 form (else it would come back
// changed, or shift every later item).
bool texteStockable(std::string_view s);

}  // namespace app
