// The durations work file *.Dur: one quoted item a line, Windows-1252 with
// CR LF. The reader parses the whole file before anything of the song in
// hand is touched; the writer builds the file's bytes and writes them through
// a temporary file. No Qt: the reader is fuzzed on its own.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Song.h"

namespace durations {

inline constexpr int32_t kMaxEntreesTempoLocal = 10000;
// Rows a file may hold: far beyond any song, short of exhausting memory.
inline constexpr int32_t kMaxLignesDurees = 1000000;

enum class LectureDurees {
  Ok,
  Introuvable,    // no such file (entry 66 and the path)
  Indisponible,   // device not available or not ready (entries 64 and 65)
  ErreurFichier,  // another file-system error (entry 66, two blanks, the path)
  Vide,           // no item at all
  PasTexte,       // a byte no text holds: another kind of file
  Tronque,        // the file ends inside an item, a block or a row
  Invalide,       // not a durations file: an item that does not belong where it stands
  HorsLimites,    // more rows, values or local tempi than this program reads
};

// Where a reading that failed stopped.
struct EndroitDurees {
  int64_t item = 0;   // the item (from 1) being read
  int32_t ligne = 0;  // the row of the file being read (bound rows counted); 0 before the rows
  size_t octet = 0;   // PasTexte: the first byte no text holds (from 0)
};

// Everything a *.Dur holds, as read.
struct FichierDurees {
  int32_t TempoGeneral = 0;  // item 1 as -|v| (0 for every file written here)
  bool avecCheminErreurs = false;
  std::string FichierErreursBlo;  // the computer-keyboard error list, a full path
  int32_t LigneLue = 0;           // the cursor row when written; 0 none
  bool avecStaccato = false;
  std::array<int32_t, 9> Staccato{};  // ValeursDurees row 3
  bool avecTrilleStaccato = false;
  std::vector<std::string> TrilleStaccato;  // the Notepad column, rows from index 1
  bool avecEcoute = false;
  std::vector<int32_t> ValeursEcoute;  // five a track, as in the file
  std::string NomPartition;            // the score's base name, without any folder
  bool avecTempoLocal = false;
  std::vector<tl::TempoLocalEntry> TempoLocal;  // entries in file order, from index 0
  // Columns 1, 2, 3 of each row, leading blanks removed; bound rows (127)
  // dropped; the trailer taken off when it reads 2,2,2 or 4,4,4.
  std::vector<std::string> cellules;
  std::optional<bool> NomsBemols;  // true: the trailer 2,2,2 (flats); none: no trailer

  int32_t nbreLignes() const { return static_cast<int32_t>(cellules.size() / 3); }
  const std::string& cellule(int32_t ligne, int col) const {
    return cellules[static_cast<size_t>(ligne - 1) * 3 + static_cast<size_t>(col - 1)];
  }
};

// Parses the bytes of a *.Dur. A missing block is passed over as the
// original reader does; a block, item or row cut by the end of the file, or
// content past the limits above, is a failure. On failure `f` holds nothing
// usable and `ou`, when given, tells where the reading stopped.
LectureDurees lireDurees(std::string_view octets, FichierDurees& f, EndroitDurees* ou = nullptr);
LectureDurees lireFichierDurees(const std::filesystem::path& chemin, FichierDurees& f, EndroitDurees* ou = nullptr);

// Fills a freshly built song (tl::Song()) from a file read: the rows with
// their numbers in column 0, the older "M" form (3 and 4 in columns 2 and 3)
// turned into 3/4, the staccato settings, the local tempi, the general
// tempo, the cursor row (column 2), and PisteCourante with default listening
// settings for the larger of the file's track count and the "P" rows. The
// rows are moved out of `f`.
void installerDurees(FichierDurees& f, tl::Song& neuf);

// What a save writes besides the song.
struct EcritureDurees {
  std::string FichierErreursBlo;
  // The Notepad correction column (rows from index 1), written only while
  // that mode is on.
  const std::vector<std::string>* TrilleStaccato = nullptr;
  // A file's listening values that the listening set-up has not applied yet:
  // written in place of the song's settings.
  const std::vector<int32_t>* ValeursEcouteLues = nullptr;
  std::string NomPartition;
  bool NomsBemols = false;
};

// The file's bytes.
std::string ecrireDurees(const tl::Song& s, const EcritureDurees& e);
// Writes the file through a temporary file renamed over the target; false
// (with `ec`) when it could not be written, the old file left as it was.
bool enregistrerDurees(const std::filesystem::path& chemin, const tl::Song& s, const EcritureDurees& e,
                       std::error_code* ec = nullptr);

// The path a save writes: the chosen name with ".Dur" in place of its
// extension (tl::withOwnExtension). `avertir` is set when that is not the
// name chosen (the user is told the name written).
std::string cheminDur(const std::string& choisi, bool* avertir = nullptr);
// Whether a path names a durations file: it ends in "dur", in any case.
bool estCheminDur(std::string_view chemin);
// The score name kept from a file: its last path component, trimmed; ""
// for "." and "..".
std::string nomPartitionSimple(std::string_view nom);

// The listening values of the last file read, kept as read until the
// listening set-up applies them.
struct EcouteLue {
  static constexpr int32_t kAppliquee = 2000000000;
  std::vector<int32_t> ValeursEcoute;
  int32_t NbreReglagesEcouteLus = 0;  // kAppliquee once applied

  bool enAttente() const { return NbreReglagesEcouteLus > 0 && NbreReglagesEcouteLus != kAppliquee; }
  void lu(const FichierDurees& f);
  // The listening set-up's fill: ReglagesEcoute for PisteCourante tracks,
  // five values a track from the file while they wait, defaults otherwise.
  void appliquer(tl::Song& s);
  // What a save writes in place of the song's settings (nullptr: the song's).
  const std::vector<int32_t>* pourEnregistrer() const { return enAttente() ? &ValeursEcoute : nullptr; }
};

}  // namespace durations
