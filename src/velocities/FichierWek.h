// The velocity work file *.Wek: the general tempo, the song's title,
// instrumentation and author, the score name, the route, the cursor row and
// every row of the velocity table with its mark, one quoted item a line.
// Every item but the tempo is scrambled (Brouilleur.h); files written before
// the scrambler are plain and read the same way. Qt-free: the reader parses
// into a new object that replaces the caller's only when the whole file was
// read; the writer goes through a temporary file.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velocities {

// Rows a file may hold: far beyond any song, short of exhausting memory.
inline constexpr int32_t kMaxLignesWek = 1000000;
// Items read before the end of the route must have come.
inline constexpr int32_t kMaxItemsParcours = 32000;

// One row of the velocity table.
struct LigneWek {
  // Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
  std::array<std::string, 7> colonnes;
  std::string marque;  // MarquesLigne: empty for no mark

  std::string& col(int c) { return colonnes[static_cast<size_t>(c - 1)]; }
  const std::string& col(int c) const { return colonnes[static_cast<size_t>(c - 1)]; }
  bool operator==(const LigneWek&) const = default;
};

// Everything a *.Wek holds, as read (after the reader's repairs) or as it is
// to be written.
struct FichierWek {
  int32_t TempoGeneral = 120;  // a file's 0 reads as 120
  std::string TitreChanson;
  // Written after the title when not empty. A file that names none leaves
  // it empty with InstrumentationLue false: the caller shows its default.
  std::string Instrumentation;
  bool InstrumentationLue = false;
  std::string AuteurChanson;
  std::string NomPartition;  // the score file's name; written "0" when empty
  // Route entries 1..NbreParcours at [0..]: ListeParcours[k - 1] is entry k.
  std::vector<std::string> ListeParcours;
  bool ParcoursEtoile = false;
  int32_t LigneCurseur = 1;  // the row to show after opening (1..rows)
  std::vector<LigneWek> lignes;  // table row r at [r - 1]
  // The trailer: true flats, false sharps; none when the file has none
  // (the song's setting stays).
  std::optional<bool> NomsBemols;

  // Set by the reader.
  // The phrase start row of each route entry, [k - 1] for entry k (opening
  // only).
  std::vector<int32_t> DebutPhrases;
  // A bar row was put at the top (the first row was none): the table
  // counts as changed.
  bool ligneBarreAjoutee = false;
  bool brouille = false;  // the file was scrambled (not an older plain one)

  int32_t NbreLignes() const { return static_cast<int32_t>(lignes.size()); }
  int32_t NbreParcours() const { return static_cast<int32_t>(ListeParcours.size()); }
};

enum class ErreurWek {
  Aucune,
  Introuvable,    // no such file (entry 66 and the path)
  Indisponible,   // device not available or not ready (entries 64 and 65)
  ErreurFichier,  // another file-system error (entry 66 and the path)
  Vide,           // no item at all
  PasTexte,       // a byte no text holds: another kind of file
  Tronque,        // the file ends inside an item, the header, the route or a row
  SansFinRoute,   // no end of the route within kMaxItemsParcours items
  TropDeLignes,   // more rows than kMaxLignesWek
  // Not scrambled as this program scrambles, and read plain its items hold
  // neither the score block nor the end of the route: a file scrambled
  // otherwise (another version's), or no *.Wek at all.
  AutreVersion,
};

// A reading's outcome: where it stopped when it failed.
struct LectureWek {
  ErreurWek erreur = ErreurWek::Aucune;
  int64_t item = 0;   // the item (from 1) at which it failed
  int32_t ligne = 0;  // the table row being read, 0 before the rows
  size_t octet = 0;   // PasTexte: the first byte no text holds (from 0)
  bool ok() const { return erreur == ErreurWek::Aucune; }
};

// What the rows are read for.
enum class UsageWek {
  // Opening the file as the song: older codes repaired, a bar row put on
  // top when the first row is none, the cursor row kept within the table,
  // the phrase starts computed.
  Ouverture,
  // Inserting its rows into the song in hand: the rows as they stand ("FS"
  // read as "fs"), a mark that is a number or "0" read as empty, the
  // trailer recognised whatever its Fct; no phrase starts.
  Insertion,
};

// Parses the bytes of a *.Wek into a new object that replaces `f` on
// success; on failure `f` is left as it was.
LectureWek lireWek(std::string_view octets, FichierWek& f, UsageWek usage = UsageWek::Ouverture);
LectureWek lireFichierWek(const std::filesystem::path& chemin, FichierWek& f, UsageWek usage = UsageWek::Ouverture);

// The file's bytes, scrambled with `cle` (see cleValide), or plain when
// `cle` is empty. Texts are UTF-8 in memory, Windows-1252 in the file.
std::string ecrireWek(const FichierWek& f, std::string_view cle);
// Written scrambled with a new key through a temporary file: false (the old
// file as it was, `ec` set) when it could not be written.
bool enregistrerWek(const std::filesystem::path& chemin, const FichierWek& f, std::error_code* ec = nullptr);

// The path a save writes: the chosen name with ".Wek" in place of its
// extension (tl::withOwnExtension). `avertir` is set when that is not the
// name chosen (the user is told the name written).
std::string cheminWek(const std::string& choisi, bool* avertir = nullptr);

// The phrase start row of each route entry over the rows, as the route
// screen gives it (phrases::debutsPhrases).
std::vector<int32_t> debutsPhrases(const std::vector<std::string>& parcours, const std::vector<LigneWek>& lignes);

// Row numbers held in a mark of the older form (its leading number, and the
// number between "!" and "?") at or after `depuis` grow by `n`.
void decalerMarque(std::string& marque, int32_t depuis, int32_t n);

}  // namespace velocities
