// The mouse pitch-entry work file *.Sca: the page series, the staves with
// their four corners, and the entries picked on the pages, one value a line
// (numbers bare, picture paths quoted), Windows-1252 with CR LF. The entries
// run to the end of the file, six values each. Qt-free; the reader builds a
// new object and hands it over only when the whole file was read.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace score {

// Bigger files are refused unread; the tables themselves grow with the file.
inline constexpr std::uintmax_t kMaxOctetsSca = 256u << 20;
inline constexpr int32_t kMaxPistesSca = 64;
// The key signature of an entry made before one was chosen.
inline constexpr int32_t ArmatureAucune = -444;

struct PageSouris {
  std::string fichier;             // path of the page picture
  int32_t PremiereNotePage = 0;    // index of the page's first entry (0: page not reached)
  int32_t PremierePorteePage = 0;  // index of the page's first staff (0: page not reached)
  bool operator==(const PageSouris&) const = default;
};

// Corners 1 top-left, 2 bottom-left, 3 top-right, 4 bottom-right once
// sorted; -1 while unset.
struct PorteeSca {
  std::array<int32_t, 4> XCoinsPortees{-1, -1, -1, -1};
  std::array<int32_t, 4> YCoinsPortees{-1, -1, -1, -1};
  int32_t HauteurPorteePage = 0;  // index of the staff's last entry, 0 while it has none
  bool operator==(const PorteeSca&) const = default;
};

// One entry: a note (code 4 to 125, its white-key pitch), a chord bracket
// (2/-2 homogeneous, 3/-3 not), or a marker (126 from Ctrl, 127 from Shift).
struct NotePage {
  int32_t XNotesPage = 0;
  int32_t HauteursNotesPage = 0;
  int32_t PorteesNotesPage = 0;      // staff, 1 .. number of staves
  int32_t AlterationsNotesPage = 0;  // clef (0-3) x 100 + accidental (0-5)
  int32_t ArmaturesNotesPage = 0;    // -7 .. 7, or ArmatureAucune
  int32_t PistesNotesPage = 1;       // 1 .. kMaxPistesSca
  bool operator==(const NotePage&) const = default;
};

struct FichierSca {
  int32_t PageSca = 1;               // page shown, 1 .. number of pages
  std::vector<PageSouris> pages;        // NbrePagesSca = size
  std::vector<PorteeSca> portees;    // PorteeCourante = size
  std::vector<NotePage> notes;       // NbreNotesPartition = size
  bool operator==(const FichierSca&) const = default;
};

enum class LectureSca {
  Ok,
  Illisible,       // the file could not be opened or read
  Tronque,         // the file ends inside its header, its staves or an entry
  Invalide,        // a value that is no whole number or lies outside its range
  HorsLimites,     // a count larger than the file can hold, or too big a file
  ImageManquante,  // a page picture found neither where named nor beside the file
};

struct ResultatSca {
  LectureSca raison = LectureSca::Ok;
  int64_t item = 0;  // 1-based value (line) where the reading failed, 0 when none
  std::vector<std::string> manquantes;  // ImageManquante: the paths as the file names them
  explicit operator bool() const { return raison == LectureSca::Ok; }
};

// Parses the bytes of a *.Sca; picture paths are kept as written. On success
// `f` is replaced; on failure it is left as it was.
ResultatSca lireSca(std::string_view octets, FichierSca& f);
// Reads the file and finds every page picture (trouverImageSca); the paths
// found replace those written.
ResultatSca lireFichierSca(const std::filesystem::path& chemin, FichierSca& f, std::error_code* ec = nullptr);

// The file name at the end of a path written on any system ("C:\x\Page1.bmp"
// gives "Page1.bmp"); empty when it is no plain name.
std::string nomImageSca(std::string_view ecrit);
// Where a page picture named `ecrit` is: that path when it exists, else its
// file name in `dossier` (the folder of the *.Sca) when that exists; nullopt
// otherwise. `existe` tells whether a path names a file.
std::optional<std::string> trouverImageSca(const std::string& ecrit, const std::filesystem::path& dossier,
                                           const std::function<bool(const std::string&)>& existe);
std::optional<std::string> trouverImageSca(const std::string& ecrit, const std::filesystem::path& dossier);

// The file's bytes.
std::string ecrireSca(const FichierSca& f);
// Written through a temporary file: false (the old file as it was) when it
// could not be written, or when it has no page or its page shown is none.
bool enregistrerSca(const std::filesystem::path& chemin, const FichierSca& f, std::error_code* ec = nullptr);

}  // namespace score
