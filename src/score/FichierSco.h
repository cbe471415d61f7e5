// The score file *.sco: the page series of a scanned score (picture names
// and the number kept per page) and its bar-number marks, one quoted item a
// line, Windows-1252 with CR LF. Two layouts: A for marks placed in
// full-width mode (page fractions), B for marks placed in the part modes
// (pane points). Qt-free; the reader builds a new object and hands it over
// only when the whole file was read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace score {

// Room of the tables the file fills.
inline constexpr int kMaxPagesSco = 500;
inline constexpr int kMaxInscriptions = 2000;
// Bigger files are refused unread.
inline constexpr std::uintmax_t kMaxOctetsSco = 16u << 20;

// Zoom modes: the full page width, the page in 2 x 2 or 3 x 3 parts.
inline constexpr int32_t ZoomLargeur = 100;
inline constexpr int32_t ZoomQuatre = 4;
inline constexpr int32_t ZoomNeuf = 9;

// The marker between the page count and the adjustment factor.
inline constexpr std::string_view kMarqueFacteur = "#?# ";

// One bar-number mark. Full-width marks use X/Y (page fractions), Ecart and
// Echelle; part-mode marks use the part and the pane point and area.
struct Inscription {
  int32_t ZoomInscription = ZoomLargeur;  // 100, 4 or 9
  int32_t PageInscription = 1;            // 1 .. number of pages
  std::string TexteInscription;           // "12", "13%" (end of page), "Stop"
  float XInscription = 0, YInscription = 0;
  int32_t EcartInscription = 0;
  float EchelleInscription = 0;
  int32_t RangeeInscription = 0, ColonneInscription = 0;  // 0 = whole page
  int32_t XPointInscription = 0, YPointInscription = 0;
  int32_t LargeurZoneInscription = 0, HauteurZoneInscription = 0;
  bool operator==(const Inscription&) const = default;
};

struct PageSco {
  std::string fichier;      // full path of the picture (the file keeps its name only)
  int32_t ValeurSco = 0;    // the number kept with the page
  bool operator==(const PageSco&) const = default;
};

enum class DispositionSco {
  A,  // 7 items a mark; the page line may carry the adjustment factor
  B,  // 9 items a mark
};

struct FichierSco {
  std::string PoliceInscriptions;
  std::vector<PageSco> pages;  // page 1 first
  std::vector<Inscription> Inscriptions;
  float FacteurReglage = 0;
  // Filled by the reader: the layout read and whether the page line held
  // the "#?# " marker and factor.
  DispositionSco disposition = DispositionSco::A;
  bool avecFacteur = false;
};

enum class LectureSco {
  Ok,
  Illisible,       // the file could not be opened or read
  Tronque,         // the file ends before the items its counts announce
  AucunePage,      // the page count is below 1
  Invalide,        // a value out of its range or not finite
  NomRefuse,       // a page name that would leave the score's folder
  HorsLimites,     // more pages or marks than the tables hold, or too big a file
  ImageManquante,  // a page picture is not in the score's folder
};

struct ResultatSco {
  LectureSco raison = LectureSco::Ok;
  int64_t item = 0;  // 1-based item (line) where the reading failed, 0 when none
  int32_t page = 0;  // the page concerned (NomRefuse, ImageManquante), else 0
  std::string fichier;  // ImageManquante: the full path of the missing picture
  explicit operator bool() const { return raison == LectureSco::Ok; }
};

// Parses the bytes of a *.sco. Page names are joined to `dossier`. Without
// the "#?# " marker the layout is the one whose 7 or 9 items a mark match
// the items left exactly, else the only one whose marks fit in them, else
// the one of `zoom` (100: A, else B). On success `f` is replaced; on
// failure it is left as it was.
ResultatSco lireSco(std::string_view octets, const std::filesystem::path& dossier, int32_t zoom, FichierSco& f);
// Reads the file and checks that every page picture exists beside it.
ResultatSco lireFichierSco(const std::filesystem::path& chemin, int32_t zoom, FichierSco& f,
                           std::error_code* ec = nullptr);

// The file's bytes: layout A in full-width mode (zoom 100), else layout B.
std::string ecrireSco(const FichierSco& f, int32_t zoom);
// Written through a temporary file: false (the old file as it was) when it
// could not be written, or when the series has no page, a page without a
// file name, or more pages or marks than the reader takes.
bool enregistrerSco(const std::filesystem::path& chemin, const FichierSco& f, int32_t zoom,
                    std::error_code* ec = nullptr);

// The path a save writes: the chosen name with ".sco" in place of its
// extension (tl::withOwnExtension). `avertir` is set when that is not the
// name chosen.
std::string cheminSco(const std::string& choisi, bool* avertir = nullptr);

// The score's base name from a page picture: its file name without folder,
// cut before its first ".".
std::string nomPartitionDePage(const std::string& chemin);

// A fraction in the file's short form: up to seven significant digits, no
// zero before the point (".5", "-.25", "1.02", "3980").
std::string fractionCourte(double v);

}  // namespace score
