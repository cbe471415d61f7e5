// The mouse pitch-entry work file on its own: the layout written value for
// value and read back, pictures found beside the file when their folder is
// gone, and the files the reader refuses whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "score/FichierSca.h"
#include "support/TestApp.h"

using namespace score;

namespace {

// Ends each value with CRLF, the last one too, so the number of line feeds in a text equals the
// number of values in it. The truncation test counts values that way.
std::string lignes(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& i : v) s += i + "\r\n";
  return s;
}

// Two pages; a staff on each; a note, a bar line and a sharp on the first,
// a homogeneous chord on the second.
FichierSca exemple() {
  FichierSca f;
  f.PageSca = 2;
  f.pages = {{"/m/Page1.bmp", 1, 1}, {"/m/Page2.bmp", 4, 2}};
  PorteeSca a;
  a.XCoinsPortees = {100, 100, 3000, 3000};
  a.YCoinsPortees = {200, 600, 210, 610};
  // One-based number of the staff's last entry: entries 1 to 3 lie on the first staff and 4 to 6
  // on the second, so this 3 and the 6 below have to match the third number of the notes.
  a.HauteurPorteePage = 3;
  PorteeSca b = a;
  b.HauteurPorteePage = 6;
  f.portees = {a, b};
  // Six numbers an entry. As the refusals tested below show, the second is the code, the third the
  // one-based staff, the fourth a clef and an accidental in one number, the fifth the sharps and
  // the sixth the track.
  f.notes = {{500, 67, 1, 100, 1, 1}, {700, 127, 1, 100, 1, 1}, {900, 64, 1, 102, 1, 1},
             {0, 2, 2, 200, -2, 2},   {400, 48, 2, 200, -2, 2}, {0, -2, 2, 200, -2, 2}};
  return f;
}

// Nine values: page count, page shown, the first entry of each page (1, 4), the first staff of
// each page (1, 2), the two paths and the staff count. The starts are stored column by column, not
// page by page.
const std::string kEntetes = lignes({"2", "2", "1", "4", "1", "2", "\"/m/Page1.bmp\"", "\"/m/Page2.bmp\"", "2"});
// Twelve values: four corners, each as x, y and the number of the staff's last entry, which is
// thus repeated four times. H keeps its place until portee fills it in.
const std::string kPortee = lignes({"100", "200", "H", "100", "600", "H", "3000", "210", "H", "3000", "610", "H"});
std::string portee(char h) {
  std::string s = kPortee;
  // The rest of the text is digits and line ends, so replacing each H touches nothing else. One
  // character is put in, which limits these staves to last entries below 10.
  for (char& c : s)
    if (c == 'H') c = h;
  return s;
}
const std::string kNotes = lignes({"500", "67", "1", "100", "1", "1", "700", "127", "1", "100", "1", "1",
                                   "900", "64", "1", "102", "1", "1", "0", "2", "2", "200", "-2", "2",
                                   "400", "48", "2", "200", "-2", "2", "0", "-2", "2", "200", "-2", "2"});
const std::string kExemple = kEntetes + portee('3') + portee('6') + kNotes;

// Content that none of the refused inputs holds. Finding it unchanged after a failed read shows
// that nothing was written into the caller's object on the way.
FichierSca temoin() {
  FichierSca f;
  f.pages = {{"témoin.bmp", 1, 1}};
  return f;
}

void toucher(const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "BM"; }

}  // namespace

TEST(ScaFile, TheExampleIsWrittenValueForValueAndReadBack) {
  EXPECT_EQ(ecrireSca(exemple()), kExemple);
  FichierSca f;
  ASSERT_TRUE(lireSca(kExemple, f));
  EXPECT_EQ(f, exemple());
  EXPECT_EQ(ecrireSca(f), kExemple);
}

TEST(ScaFile, EveryCutOfTheExampleIsATruncatedFile) {
  // Up to the last value's line end. A cut between whole entries leaves a
  // staff whose last entry is gone.
  for (size_t n = 0; n < kExemple.size() - 1; ++n) {
    FichierSca f = temoin();
    const ResultatSca r = lireSca(kExemple.substr(0, n), f);
    const std::string debut = kExemple.substr(0, n);
    const auto valeurs = std::count(debut.begin(), debut.end(), '\n');
    // The file does not count its entries, so a cut after 33 values (9 of header, 24 of staves)
    // plus a multiple of 6 looks like a shorter whole file. It is refused because the second staff
    // still names entry 6: a cut after 63 values leaves 5 entries, hence Invalide and not Tronque.
    const bool entreEntrees = !debut.empty() && debut.back() == '\n' && valeurs >= 9 + 24 && (valeurs - 9 - 24) % 6 == 0;
    EXPECT_EQ(r.raison, entreEntrees ? LectureSca::Invalide : LectureSca::Tronque) << n;
    EXPECT_EQ(f, temoin()) << n;
  }
}

TEST(ScaFile, TablesGrowWithTheFile) {
  // More entries than the screen's first tables, many staves and pages.
  FichierSca f;
  for (int p = 1; p <= 600; ++p) f.pages.push_back({"/m/P" + std::to_string(p) + ".bmp", p == 1 ? 1 : 0, p == 1 ? 1 : 0});
  for (int s = 0; s < 2100; ++s) f.portees.push_back({});
  // Each field stays within what the reader accepts: staves wrap at 2100, tracks at 64, codes run
  // from 4 to 103. One value out of range would get the whole file refused.
  for (int i = 0; i < 33000; ++i) f.notes.push_back({i, 4 + i % 100, 1 + i % 2100, 100, 0, 1 + i % 64});
  f.portees.back().HauteurPorteePage = 33000;
  FichierSca lu;
  ASSERT_TRUE(lireSca(ecrireSca(f), lu));
  EXPECT_EQ(lu, f);
}

TEST(ScaFile, APictureIsLookedForByItsNameBesideTheFile) {
  const std::filesystem::path dossier = "/chansons";
  const std::set<std::string> presents = {"/chansons/Page1.bmp", "/images/Page3.jpg"};
  // The lookup asks this function instead of the disk, so the paths need not exist on the machine
  // that runs the test.
  const auto existe = [&](const std::string& p) { return presents.count(p) > 0; };
  struct Cas {
    std::string ecrit;
    std::optional<std::string> trouve;
  };
  // A path that still exists is kept as written. Otherwise the folder part, ended by a slash, a
  // backslash or a drive colon, is dropped and the name tried in the file's folder. An empty name
  // or ".." finds nothing.
  const std::vector<Cas> cas = {
      {"C:\\Partitions\\Page1.bmp", "/chansons/Page1.bmp"},
      {"/ancien/dossier/Page1.bmp", "/chansons/Page1.bmp"},
      {"/images/Page3.jpg", "/images/Page3.jpg"},  // still where it was
      {"C:Page1.bmp", "/chansons/Page1.bmp"},
      {"Page1.bmp", "/chansons/Page1.bmp"},
      {"C:\\Partitions\\Page2.bmp", std::nullopt},
      {"C:\\Partitions\\..", std::nullopt},
      {"C:\\Partitions\\", std::nullopt},
  };
  for (const Cas& c : cas) EXPECT_EQ(trouverImageSca(c.ecrit, dossier, existe), c.trouve) << c.ecrit;
  EXPECT_EQ(nomImageSca("C:\\x\\Page1.bmp"), "Page1.bmp");
  EXPECT_EQ(nomImageSca("..\\..\\"), "");
}

TEST(ScaFile, ReadingFromDiskFindsTheWindowsPathsPicturesBesideTheFile) {
  testing_support::TempDir d;
  FichierSca f = exemple();
  f.pages[0].fichier = "C:\\Mes documents\\Page1.bmp";
  f.pages[1].fichier = "C:\\Mes documents\\Page2.bmp";
  const auto chemin = d.path() / "Valse.Sca";
  ASSERT_TRUE(enregistrerSca(chemin, f));

  toucher(d.path() / "Page1.bmp");
  FichierSca lu = temoin();
  ResultatSca r = lireFichierSca(chemin, lu);
  EXPECT_EQ(r.raison, LectureSca::ImageManquante);
  // The missing picture is reported by the path the file holds, not by the place where it was
  // looked for.
  EXPECT_EQ(r.manquantes, std::vector<std::string>{"C:\\Mes documents\\Page2.bmp"});
  EXPECT_EQ(lu, temoin());

  toucher(d.path() / "Page2.bmp");
  r = lireFichierSca(chemin, lu);
  ASSERT_TRUE(r);
  EXPECT_EQ(lu.pages[0].fichier, (d.path() / "Page1.bmp").string());
  EXPECT_EQ(lu.pages[1].fichier, (d.path() / "Page2.bmp").string());
  EXPECT_EQ(lu.notes, f.notes);

  EXPECT_EQ(lireFichierSca(d.path() / "absent.Sca", lu).raison, LectureSca::Illisible);
  std::error_code ec;
  EXPECT_FALSE(enregistrerSca(d.path() / "absent" / "x.Sca", f, &ec));
  EXPECT_TRUE(ec);
}

TEST(ScaFile, AFileThatLiesGivesAnErrorAndLeavesTheEntriesAlone) {
  const std::string portees = portee('3') + portee('6');
  struct Cas {
    const char* quoi;
    std::string octets;
    LectureSca raison;
    // One-based number of the value at which reading stopped; for a truncated file, the first
    // value that is not there.
    int64_t item;
  };
  // An entry is judged once its six values are read, so a bad staff, code or track is reported at
  // value 9 + 24 + 6 = 39 whichever of the six is wrong. Numbers that point to entries can be
  // judged after the last entry only, hence 69.
  const std::vector<Cas> cas = {
      {"empty", "", LectureSca::Tronque, 1},
      {"no page", lignes({"0", "1"}), LectureSca::Invalide, 1},
      {"page shown beyond the series", lignes({"1", "2", "1", "1", "\"a.bmp\"", "0"}), LectureSca::Invalide, 2},
      {"more pages than values", lignes({"1000000", "1", "1", "1"}), LectureSca::Tronque, 5},
      {"a page count where a path stands", lignes({"3", "1", "1", "0", "0", "1", "0", "0", "\"a.bmp\"", "0"}),
       LectureSca::Tronque, 11},
      {"more staves than values", kEntetes.substr(0, kEntetes.size() - 3) + "9\r\n" + portees, LectureSca::Tronque,
       9 + 2 * 12 + 1},
      {"an entry cut short", kExemple + lignes({"5", "60", "1"}), LectureSca::Tronque, 9 + 24 + 36 + 4},
      {"a staff outside the staves", kEntetes + portees + lignes({"5", "60", "3", "100", "0", "1"}),
       LectureSca::Invalide, 9 + 24 + 6},
      {"track 65", kEntetes + portees + lignes({"5", "60", "1", "100", "0", "65"}), LectureSca::Invalide, 9 + 24 + 6},
      {"unknown code", kEntetes + portees + lignes({"5", "128", "1", "100", "0", "1"}), LectureSca::Invalide,
       9 + 24 + 6},
      {"unknown clef", kEntetes + portees + lignes({"5", "60", "1", "400", "0", "1"}), LectureSca::Invalide,
       9 + 24 + 6},
      {"unknown accidental", kEntetes + portees + lignes({"5", "60", "1", "106", "0", "1"}), LectureSca::Invalide,
       9 + 24 + 6},
      {"eight sharps", kEntetes + portees + lignes({"5", "60", "1", "100", "8", "1"}), LectureSca::Invalide,
       9 + 24 + 6},
      {"a staff's last entry beyond the entries", kEntetes + portee('3') + portee('7') + kNotes, LectureSca::Invalide,
       9 + 24 + 36},
      {"a page's first entry beyond the entries", lignes({"2", "2", "1", "8"}) + kExemple.substr(12),
       LectureSca::Invalide, 9 + 24 + 36},
      {"a value that is no whole number", lignes({"1", "1", "1.5"}), LectureSca::Invalide, 3},
      {"a value beyond 32 bits", lignes({"1", "1", "1", "1", "\"a.bmp\"", "4294967296"}), LectureSca::Invalide, 6},
  };
  for (const Cas& c : cas) {
    FichierSca f = temoin();
    const ResultatSca r = lireSca(c.octets, f);
    EXPECT_EQ(r.raison, c.raison) << c.quoi;
    EXPECT_EQ(r.item, c.item) << c.quoi;
    EXPECT_EQ(f, temoin()) << c.quoi;
  }
}

TEST(ScaFile, APageNotReachedYetKeepsAStartOnlyWhenItIsOne) {
  // The page shown is 1; page 2 holds a start left from before entries were
  // deleted.
  FichierSca f;
  // With no entries and no staves, the starts 50 and 9 of page 2 point nowhere and are read as 0,
  // while the file itself is accepted.
  ASSERT_TRUE(lireSca(lignes({"2", "1", "1", "50", "1", "9", "\"a.bmp\"", "\"b.bmp\"", "0"}), f));
  EXPECT_EQ(f.pages[1].PremiereNotePage, 0);
  EXPECT_EQ(f.pages[1].PremierePorteePage, 0);
  // Start 1 with no entries is the place the next entry would take, so it is kept.
  ASSERT_TRUE(lireSca(lignes({"2", "1", "1", "1", "1", "1", "\"a.bmp\"", "\"b.bmp\"", "0"}), f));
  EXPECT_EQ(f.pages[1].PremiereNotePage, 1);
  // The page shown always has one.
  EXPECT_FALSE(lireSca(lignes({"2", "2", "1", "0", "1", "1", "\"a.bmp\"", "\"b.bmp\"", "0"}), f));
}
