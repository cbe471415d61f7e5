// The computer-keyboard work file *.Key: one item a line, bare numbers and
// quoted texts, Windows-1252 with CR LF. The reader parses the whole file
// into a new object and hands it over only when all of it was read; the
// writer builds the file's bytes and writes them through a temporary file.
// No Qt: the reader is fuzzed on its own.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pitch {

// Rows an entry holds, and so a file: the entry arrays of the screens run
// from row 0 to this row. A file that claims more is damaged; the keys and
// the Notepad import add no row past it.
inline constexpr int32_t kMaxLignesKey = 33000;

// The six entry arrays of the computer-keyboard screens, one value a
// song-table row, indexed by the row number from 1 (index 0 unused). They
// grow with the entry; a row never written reads 0.
struct EntreesKeyPC {
  std::vector<int32_t> HauteurEvenement;      // pitch 1..127, or the row code (-11, -22, -33, -44, -544)
  std::vector<int32_t> VelociteEvenement;     // chord mark of a note, key signature of a K row
  std::vector<int32_t> AlterationsNotesPage;  // accidental key * 1000 + clef
  std::vector<int32_t> ArmaturesNotesPage;    // accidental in semitones from the key signature
  std::vector<int32_t> LignesKeyPC;           // bar number of a P or bar-line row
  std::vector<int32_t> MesuresKeyPC;          // track number of a P or bar-line row

  // Rows held (the largest index).
  int32_t taille() const {
    return HauteurEvenement.empty() ? 0 : static_cast<int32_t>(HauteurEvenement.size()) - 1;
  }
  // Makes room up to row `ligne`, keeping what is held; new rows read 0.
  void assurer(int32_t ligne);
  // The six values of a row, in the file's order.
  using Ligne = std::array<int32_t, 6>;
  static const std::array<std::vector<int32_t> EntreesKeyPC::*, 6> kTableaux;
  // Row `ligne` set to `v` (room made first), or to zeros.
  void poserLigne(int32_t ligne, const Ligne& v);
  void effacerLigne(int32_t ligne) { poserLigne(ligne, Ligne{}); }
  void vider() { *this = EntreesKeyPC{}; }
};

// Everything a *.Key holds.
struct FichierKey {
  // The ranges a file is read with: what the screens ever hold.
  int32_t NbrePistes = 0;     // the track being typed, 1 .. 32767
  int32_t NumeroMesure = 0;   // the bar being typed, 16 bits
  int32_t LigneCourante = 0;  // the row in hand, 32 bits (taken within the rows by the screens)
  int32_t NbreLignes = 0;     // rows of the entry, 0 .. kMaxLignesKey
  EntreesKeyPC entrees;       // rows 1 to NbreLignes
  int32_t OctaveKeyPC = 0;    // the row at which octave entry resumes, 0 .. kMaxLignesKey + 1
  std::string NomPartition;   // the score's base name, without any folder
  // Whether the file read held these items; when it did not, the values are
  // the ones of the object the file was read into.
  bool avecOctaveKeyPC = true;
  bool avecNomPartition = true;
};

enum class LectureKey {
  Ok,
  Illisible,  // the file could not be opened or read
  Vide,       // no item at all
  PasTexte,   // a byte no text holds: another kind of file
  Tronque,    // the file ends inside the rows or inside its last items
  Invalide,   // not a *.Key: a non-number where a number stands, a value past its range
};

// Where a reading that failed stopped.
struct EndroitKey {
  int64_t item = 0;   // the item (from 1) being read
  int32_t ligne = 0;  // the row being read; 0 outside the rows
  size_t octet = 0;   // PasTexte: the first byte no text holds (from 0)
};

// Parses the bytes of a *.Key into a new object. On success it replaces
// `f`, keeping `f`'s OctaveKeyPC and NomPartition when the file ends before
// them; on failure `f` is left as it was and `ou` tells where the reading
// stopped.
LectureKey lireKey(std::string_view octets, FichierKey& f, EndroitKey* ou = nullptr);
LectureKey lireFichierKey(const std::filesystem::path& chemin, FichierKey& f, std::error_code* ec = nullptr,
                          EndroitKey* ou = nullptr);

enum class EcritureKey {
  Ok,
  HorsLimites,   // more rows than an entry holds, or a value past what the file carries: nothing written
  ErreurFichier  // the file could not be written: the old one is as it was
};

// The file's bytes; false (and `octets` untouched) when the file could not
// be read back: more than kMaxLignesKey rows, a row value past the file's
// signed 16 bits, or an octave row below 0 or past kMaxLignesKey + 1.
bool ecrireKey(const FichierKey& f, std::string& octets);
EcritureKey enregistrerKey(const std::filesystem::path& chemin, const FichierKey& f, std::error_code* ec = nullptr);

// The path a save writes: the chosen name with ".Key" in place of its
// extension (tl::withOwnExtension). `avertir` is set when that is not the
// name chosen (the user is told the name written).
std::string cheminKey(const std::string& choisi, bool* avertir = nullptr);

}  // namespace pitch
