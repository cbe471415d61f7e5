// The score file on its own: both layouts written item for item and read
// back, the layout of a file without the factor, the save name, and the
// files the reader refuses whole without touching the caller's score.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "score/FichierSco.h"
#include "support/TestApp.h"

using namespace score;

namespace {

// One quoted item a line, as the file holds them.
std::string items(const std::vector<std::string>& v) {
  std::string s;
  // Each item, numbers included, stands between quotes and ends with CRLF.
  for (const std::string& i : v) s += "\"" + i + "\"\r\n";
  return s;
}

// One page, one full-width mark.
const std::string kExemple =
    items({"Terminal", "1#?# 1", "Valse1.bmp", "0", "1", "100", "1", "1", ".1", ".25", "3980", ".12"});

FichierSco exemple(const std::filesystem::path& dossier) {
  FichierSco f;
  f.PoliceInscriptions = "Terminal";
  f.FacteurReglage = 1;
  // The score holds full paths but the file holds names alone: writing drops the folder, and
  // reading puts the folder it is given in front.
  f.pages.push_back({(dossier / "Valse1.bmp").string(), 0});
  Inscription m;
  m.ZoomInscription = 100;
  m.PageInscription = 1;
  m.TexteInscription = "1";
  m.XInscription = 0.1f;
  m.YInscription = 0.25f;
  m.EcartInscription = 3980;
  m.EchelleInscription = 0.12f;
  f.Inscriptions.push_back(m);
  return f;
}

// Two pages, marks placed in both part modes.
FichierSco parties(const std::filesystem::path& dossier) {
  // FacteurReglage is left alone because the layout written for part modes has no place for it.
  FichierSco f;
  f.PoliceInscriptions = "Courier New";
  f.pages = {{(dossier / "Page1.bmp").string(), 0}, {(dossier / "Page2.jpg").string(), 7}};
  Inscription a;
  a.ZoomInscription = 4;
  a.RangeeInscription = 1;
  a.ColonneInscription = 2;
  a.PageInscription = 1;
  a.TexteInscription = "5";
  a.XPointInscription = 310;
  a.YPointInscription = 1240;
  a.LargeurZoneInscription = 9600;
  a.HauteurZoneInscription = 7795;
  // The second mark starts as a copy, so the point and the zone sizes are shared and the fields
  // set below are the ones that differ.
  Inscription b = a;
  b.ZoomInscription = 9;
  b.RangeeInscription = 3;
  b.ColonneInscription = 0;
  b.PageInscription = 2;
  b.TexteInscription = "13%";
  f.Inscriptions = {a, b};
  return f;
}

// A score no file gives, to see that a refused file leaves it alone.
FichierSco temoin() {
  FichierSco f;
  f.PoliceInscriptions = "témoin";
  f.pages.push_back({"/nulle/part.bmp", -5});
  return f;
}

void ecrire(const std::filesystem::path& p, const std::string& octets) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the caller reads the file.
  std::ofstream(p, std::ios::binary) << octets;
}

}  // namespace

TEST(ScoFile, TheExampleIsWrittenItemForItemAndReadBack) {
  const std::filesystem::path dossier = "/musique";
  EXPECT_EQ(ecrireSco(exemple(dossier), ZoomLargeur), kExemple);

  // Read in either mode: the factor marks layout A.
  for (int32_t zoom : {ZoomLargeur, ZoomQuatre}) {
    // A fresh score for each mode, so that nothing checked below can be left over from the pass
    // before.
    FichierSco f;
    ASSERT_TRUE(lireSco(kExemple, dossier, zoom, f)) << zoom;
    EXPECT_EQ(f.disposition, DispositionSco::A);
    EXPECT_TRUE(f.avecFacteur);
    EXPECT_EQ(f.PoliceInscriptions, "Terminal");
    EXPECT_EQ(f.FacteurReglage, 1.0f);
    EXPECT_EQ(f.pages, exemple(dossier).pages);
    EXPECT_EQ(f.Inscriptions, exemple(dossier).Inscriptions);
    EXPECT_EQ(ecrireSco(f, ZoomLargeur), kExemple);
  }
}

TEST(ScoFile, LayoutBRoundTripsAndIsReadAsBInFullWidthMode) {
  const std::filesystem::path dossier = "/musique";
  // Any of the part modes gives layout B: the bytes written here under ZoomNeuf must equal those
  // written under ZoomQuatre at the end of the loop.
  const std::string octets = ecrireSco(parties(dossier), ZoomNeuf);
  // The second item is the bare page count. Layout A would add the factor after it, as in "1#?#
  // 1".
  const std::string tete = items({"Courier New", "2", "Page1.bmp"});
  EXPECT_EQ(octets.substr(0, tete.size()), tete);
  for (int32_t zoom : {ZoomLargeur, ZoomQuatre}) {
    FichierSco f;
    ASSERT_TRUE(lireSco(octets, dossier, zoom, f)) << zoom;
    EXPECT_EQ(f.disposition, DispositionSco::B) << zoom;
    EXPECT_FALSE(f.avecFacteur);
    EXPECT_EQ(f.pages, parties(dossier).pages);
    EXPECT_EQ(f.Inscriptions, parties(dossier).Inscriptions);
    EXPECT_EQ(ecrireSco(f, ZoomQuatre), octets);
  }
}

TEST(ScoFile, WithoutTheFactorTheItemsLeftChooseTheLayoutAndTheZoomBreaksATie) {
  const std::vector<std::string> tete = {"Terminal", "1", "Valse1.bmp", "0"};
  // A mark takes 7 items in layout A and 9 in layout B; the choice of layout rests on that
  // difference.
  const std::vector<std::string> markA = {"100", "1", "9", ".5", ".5", "0", ".25"};
  const std::vector<std::string> markB = {"4", "0", "0", "1", "9", "10", "20", "30", "40"};
  // Builds a file of one page without a factor: the head, the mark count, the marks, then surplus
  // items that no mark accounts for.
  auto fichier = [&](std::vector<std::string> marques, const std::string& compte,
                     const std::vector<std::string>& reste = {}) {
    std::vector<std::string> v = tete;
    v.push_back(compte);
    v.insert(v.end(), marques.begin(), marques.end());
    v.insert(v.end(), reste.begin(), reste.end());
    return items(v);
  };
  struct Cas {
    std::string octets;
    int32_t zoom;
    DispositionSco attendue;
  };
  // An exact fit wins over the zoom: 7 items left for one mark give A, 9 give B. With 8 left, B
  // lacks an item and A is taken even in a part mode. With none or 10 left, both layouts fit
  // equally well and the zoom decides.
  const std::vector<Cas> cas = {
      {fichier(markA, "1"), ZoomQuatre, DispositionSco::A},   // an old full-width file in a part mode
      {fichier(markB, "1"), ZoomLargeur, DispositionSco::B},  // a part-mode file in full-width mode
      {fichier({}, "0"), ZoomLargeur, DispositionSco::A},     // no mark: both fit
      {fichier({}, "0"), ZoomNeuf, DispositionSco::B},
      {fichier(markA, "1", {"x"}), ZoomNeuf, DispositionSco::A},  // only A's marks fit
      {fichier(markA, "1", {"x", "y", "z"}), ZoomLargeur, DispositionSco::A},  // both fit, items over
  };
  for (const Cas& c : cas) {
    FichierSco f;
    ASSERT_TRUE(lireSco(c.octets, "/d", c.zoom, f)) << c.octets;
    EXPECT_EQ(f.disposition, c.attendue) << c.octets;
  }
}

TEST(ScoFile, APageLineWithADecimalCommaGivesThePagesAndTheFactorsWholePart) {
  const std::string octets = items({"Terminal", "3#?# 1,02", "a.bmp", "0", "b.bmp", "0", "c.bmp", "0", "0"});
  FichierSco f;
  ASSERT_TRUE(lireSco(octets, "/d", ZoomLargeur, f));
  EXPECT_EQ(f.pages.size(), 3u);
  // The number stops at the comma, so "1,02" gives 1 and the rest is dropped without the file
  // being refused.
  EXPECT_EQ(f.FacteurReglage, 1.0f);
  EXPECT_TRUE(f.Inscriptions.empty());
  // Written back with a point.
  f.FacteurReglage = 1.02f;
  EXPECT_NE(ecrireSco(f, ZoomLargeur).find("\"3#?# 1.02\"\r\n"), std::string::npos);
}

TEST(ScoFile, FractionsAreWrittenInTheShortForm) {
  // Seven significant digits, no zero before the point, and an exponent for very small values. The
  // float 1.02f is slightly below 1.02 as a double; rounding to seven digits gives back "1.02".
  const std::vector<std::pair<double, std::string>> cas = {
      {0.5, ".5"},      {-0.25, "-.25"}, {1.02f, "1.02"},       {3980, "3980"}, {0, "0"},
      {0.1f, ".1"},     {1e-5, "1E-05"}, {0.1234567891, ".1234568"}};
  for (const auto& [v, texte] : cas) EXPECT_EQ(fractionCourte(v), texte) << v;
}

TEST(ScoFile, TheSaveNameEndsInScoWhateverWasTyped) {
  struct Cas {
    std::string choisi, ecrit;
    bool avertir;
  };
  // The name is cut at its first dot, not its last: "Valse.2.bmp" becomes "Valse.sco". A dot in a
  // folder name, as in "/m.v/", is left alone. The warning is raised when the name written differs
  // from the one chosen.
  const std::vector<Cas> cas = {
      {"/m/Valse", "/m/Valse.sco", true},
      {"/m/Valse.txt", "/m/Valse.sco", true},
      {"/m/Valse.sco", "/m/Valse.sco", false},
      {"/m.v/Valse.2.bmp", "/m.v/Valse.sco", true},
      {"Valse", "Valse.sco", true},
  };
  for (const Cas& c : cas) {
    // Starts as the opposite of the expected answer, so the check fails if cheminSco leaves the
    // flag unset.
    bool avertir = !c.avertir;
    EXPECT_EQ(cheminSco(c.choisi, &avertir), c.ecrit) << c.choisi;
    EXPECT_EQ(avertir, c.avertir) << c.choisi;
  }
  EXPECT_EQ(nomPartitionDePage("/m/Valse1.bmp"), "Valse1");
  EXPECT_EQ(nomPartitionDePage("/m.v/Valse.1.bmp"), "Valse");
}

TEST(ScoFile, RefusedFilesGiveTheirReasonAndItemAndLeaveTheScoreAlone) {
  struct Cas {
    const char* quoi;
    std::string octets;
    LectureSco raison;
    // One-based number of the item at fault, or of the first one absent when the file is
    // truncated.
    int64_t item;
    // One-based page, filled in where a page's picture name is refused and 0 in the other cases
    // here.
    int32_t page;
  };
  const std::string page2 = "Valse2.bmp";
  // Items are counted from the font. With one page, item 5 is the mark count and the first mark
  // starts at 6, so its bad page is item 7 and its infinite fraction item 9. The value 1e39 does
  // not fit a float, and 3e9 does not fit a signed 32-bit integer. "marks it lacks" cuts 8 bytes:
  // the last item with its line end, 7 bytes, and the line feed before it.
  const std::vector<Cas> cas = {
      {"empty", "", LectureSco::Tronque, 1, 0},
      {"font only", items({"Terminal"}), LectureSco::Tronque, 2, 0},
      {"no page", items({"Terminal", "0#?# 1"}), LectureSco::AucunePage, 2, 0},
      {"too many pages", items({"Terminal", "501"}), LectureSco::HorsLimites, 2, 0},
      {"pages it lacks", items({"Terminal", "3#?# 1", "a.bmp", "0", "b.bmp", "0"}), LectureSco::Tronque, 7, 0},
      {"page up a folder", items({"Terminal", "1#?# 1", "../x.bmp", "0", "0"}), LectureSco::NomRefuse, 3, 1},
      {"page in a folder", items({"Terminal", "2", "a.bmp", "0", "sous/x.bmp", "0", "0"}), LectureSco::NomRefuse, 5,
       2},
      {"marks it lacks", kExemple.substr(0, kExemple.size() - 8), LectureSco::Tronque, 12, 0},
      {"mark count lies", items({"Terminal", "1#?# 1", "a.bmp", "0", "5", "100", "1", "1", ".1", ".2", "0", ".2"}),
       LectureSco::Tronque, 13, 0},
      {"negative mark count", items({"Terminal", "1#?# 1", "a.bmp", "0", "-1"}), LectureSco::Invalide, 5, 0},
      {"too many marks", items({"Terminal", "1#?# 1", "a.bmp", "0", "2001"}), LectureSco::HorsLimites, 5, 0},
      {"unknown zoom", items({"T", "1#?# 1", "a.bmp", "0", "1", "50", "1", "1", ".1", ".2", "0", ".2"}),
       LectureSco::Invalide, 6, 0},
      {"mark beyond the series", items({"T", "1#?# 1", "a.bmp", "0", "1", "100", "2", "1", ".1", ".2", "0", ".2"}),
       LectureSco::Invalide, 7, 0},
      {"infinite fraction", items({"T", "1#?# 1", "a.bmp", "0", "1", "100", "1", "1", "1e39", ".2", "0", ".2"}),
       LectureSco::Invalide, 9, 0},
      {"infinite factor", items({"T", "1#?# 1e39", "a.bmp", "0", "0"}), LectureSco::Invalide, 2, 0},
      {"spacing beyond 32 bits", items({"T", "1#?# 1", "a.bmp", "0", "1", "100", "1", "1", ".1", ".2", "3e9", ".2"}),
       LectureSco::Invalide, 11, 0},
      {"part out of range",
       items({"T", "1", "a.bmp", "0", "1", "4", "4", "1", "1", "5", "1", "2", "3", "4"}), LectureSco::Invalide, 7, 0},
  };
  for (const Cas& c : cas) {
    FichierSco f = temoin();
    const ResultatSco r = lireSco(c.octets, "/d", ZoomQuatre, f);
    EXPECT_EQ(r.raison, c.raison) << c.quoi;
    EXPECT_EQ(r.item, c.item) << c.quoi;
    EXPECT_EQ(r.page, c.page) << c.quoi;
    EXPECT_FALSE(r) << c.quoi;
    EXPECT_EQ(f.PoliceInscriptions, "témoin") << c.quoi;
    EXPECT_EQ(f.pages, temoin().pages) << c.quoi;
  }
}

TEST(ScoFile, EveryCutOfTheExampleIsATruncatedFile) {
  // Up to the last item's closing quote.
  for (size_t n = 0; n < kExemple.size() - 2; ++n) {
    FichierSco f = temoin();
    const ResultatSco r = lireSco(kExemple.substr(0, n), "/d", ZoomLargeur, f);
    EXPECT_EQ(r.raison, LectureSco::Tronque) << n;
    EXPECT_EQ(f.PoliceInscriptions, "témoin") << n;
  }
}

TEST(ScoFile, AScoreOnDiskIsWrittenReadAndItsPicturesChecked) {
  testing_support::TempDir d;
  const FichierSco f = parties(d.path());
  const auto chemin = d.path() / "Valse.sco";

  // The pictures are not there yet.
  ASSERT_TRUE(enregistrerSco(chemin, f, ZoomQuatre));
  // Carries a known content into the failing reads, so that the check after them can tell whether
  // lu was touched.
  FichierSco lu = temoin();
  ResultatSco r = lireFichierSco(chemin, ZoomQuatre, lu);
  EXPECT_EQ(r.raison, LectureSco::ImageManquante);
  // Pages are checked in order and the first missing picture is the one reported; page 2 comes up
  // once page 1 is there.
  EXPECT_EQ(r.page, 1);
  ecrire(d.path() / "Page1.bmp", "BM");
  r = lireFichierSco(chemin, ZoomQuatre, lu);
  EXPECT_EQ(r.raison, LectureSco::ImageManquante);
  EXPECT_EQ(r.page, 2);
  EXPECT_EQ(r.fichier, (d.path() / "Page2.jpg").string());
  EXPECT_EQ(lu.pages, temoin().pages);

  ecrire(d.path() / "Page2.jpg", "\xFF\xD8");
  ASSERT_TRUE(lireFichierSco(chemin, ZoomQuatre, lu));
  EXPECT_EQ(lu.pages, f.pages);
  EXPECT_EQ(lu.Inscriptions, f.Inscriptions);

  // A missing file and a folder are unreadable.
  EXPECT_EQ(lireFichierSco(d.path() / "Absent.sco", ZoomLargeur, lu).raison, LectureSco::Illisible);
  EXPECT_EQ(lireFichierSco(d.path(), ZoomLargeur, lu).raison, LectureSco::Illisible);
  // The score read last with success is still in place after the two failures.
  EXPECT_EQ(lu.pages, f.pages);
}

TEST(ScoFile, AWriteThatFailsIsReportedAndKeepsTheOldFile) {
  testing_support::TempDir d;
  std::error_code ec;
  EXPECT_FALSE(enregistrerSco(d.path() / "absent" / "Valse.sco", exemple(d.path()), ZoomLargeur, &ec));
  EXPECT_TRUE(ec);

  const auto chemin = d.path() / "Valse.sco";
  ASSERT_TRUE(enregistrerSco(chemin, exemple(d.path()), ZoomLargeur));
  FichierSco vide;
  vide.PoliceInscriptions = "Terminal";
  // Cleared so that the error checked next comes from this call and not from the first one.
  ec.clear();
  EXPECT_FALSE(enregistrerSco(chemin, vide, ZoomLargeur, &ec));  // no page
  EXPECT_TRUE(ec);
  FichierSco sansNom = exemple(d.path());
  // A path that ends in a slash has no file name, so there is nothing to write as the page's item.
  sansNom.pages[0].fichier = "/musique/";
  EXPECT_FALSE(enregistrerSco(chemin, sansNom, ZoomLargeur));
  std::ifstream in(chemin, std::ios::binary);
  // Both refused saves must leave the earlier bytes as they were, so the score has to be checked
  // before the file is opened for writing or replaced.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), kExemple);
}

TEST(ScoFile, TextsAreWindows1252AndAQuoteCannotShiftTheItems) {
  FichierSco f = exemple("/d");
  f.PoliceInscriptions = "Garamond é";
  f.Inscriptions[0].TexteInscription = "  12\"b ";
  const std::string octets = ecrireSco(f, ZoomLargeur);
  // Thirteen bytes: the quote, nine for "Garamond " with its space, one for the accented letter,
  // the closing quote and the carriage return. In UTF-8 the letter would take two.
  EXPECT_EQ(octets.substr(0, 13), "\"Garamond \xE9\"\r");
  FichierSco lu;
  ASSERT_TRUE(lireSco(octets, "/d", ZoomLargeur, lu));
  EXPECT_EQ(lu.PoliceInscriptions, "Garamond é");
  // A double quote inside a text would end the item early and shift those after it, so it comes
  // back as an apostrophe. The spaces at both ends are gone too.
  EXPECT_EQ(lu.Inscriptions[0].TexteInscription, "12'b");
  EXPECT_EQ(lu.Inscriptions[0].EchelleInscription, 0.12f);
}
