// The Notepad durations text: one bar of duration letters an item, read into
// the rows of the Notepad grid, written back with the rows where a merge
// stopped, and the grammar check of one corrected line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notepad/TexteBlocNotes.h"

namespace notepad {

// Rows 1..4999 of the Notepad grid hold the text.
inline constexpr int32_t kMaxRangeesPalm = 4999;

// One row of the Notepad grid: its bar label (column 0) and its text
// (column 2: a bar, a track row "p"/"pN", a comment, an "n=" row; a message
// may follow the text after ": ").
struct RangeePalm {
  std::string mesure;
  std::string texte;
  bool operator==(const RangeePalm&) const = default;
};

struct TexteDurees {
  // The rows where the merge resumes, kept by a text the program wrote.
  bool avecPositions = false;
  int32_t LigneModifPalm = 0;
  int32_t LigneRepriseBlocNotes = 0;
  std::vector<RangeePalm> rangees;  // rows 1.. of the grid, from index 0
  Encodage encodage = Encodage::Windows1252;
};

// What reading found wrong; the rows are then not to be used.
enum class ErreurLecture {
  Aucune,
  TropDeLignes,  // more rows than the Notepad grid holds
};

struct LectureDurees {
  TexteDurees texte;
  ErreurLecture erreur = ErreurLecture::Aucune;
};

// Reads a durations text from its bytes. `seulSurLaLigne` is the message
// shown on a "*N" or "y" row that holds more than its count.
LectureDurees lireTexteDurees(std::string_view octets, const std::string& seulSurLaLigne);

// The bytes of the text as written: "LigneModifPalm", the two resume rows,
// then one line per row (its text before any message, "u", its bar label),
// each between double quotes, CR LF, in the text's encoding.
std::string ecrireTexteDurees(const TexteDurees& t);

// The grammar check of one line typed in the correction box.
struct VerificationLigne {
  enum Issue {
    Acceptee,     // `ligne` is the line to store (cleaned, with its message)
    Commentaire,  // stored as typed
    Refusee,      // message `texte` (597, 599, 1077, or 601 with `caractere`)
    Repetition,   // "*N": N copies of the bar above (`copies`)
  } issue = Acceptee;
  std::string ligne;
  int texte = 0;
  std::string caractere;
  int32_t copies = 0;
};
VerificationLigne verifierLignePalm(std::string_view typee);

// A time signature opening a bar, as in "/3/4rrr": its text ("3/4") and
// the length of the opening ("/3/4": 4). Nothing when the line does not open
// with a whole one (a number from 1 up on each side of the second "/").
struct ChiffragePalm {
  std::string texte;
  size_t longueur = 0;
};
std::optional<ChiffragePalm> chiffrageEnTete(std::string_view ligne);

// The value of "n" given by a row holding "n=": the number after the row's
// first "=", rounded. Nothing when it is below 1 or does not fit in 32 bits.
std::optional<int32_t> valeurN(std::string_view ligne);

// The count of a "*N" row: the number at the first place where one above 0
// can be read, within 32 bits; 0 when there is none.
int32_t compteRepetition(std::string_view texte);

}  // namespace notepad
