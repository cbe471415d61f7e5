// The velocity work file on its own: round trips in both forms, a plain
// file of the older kind read item by item, the phrase starts of the route,
// and the files refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "velocities/Brouilleur.h"
#include "velocities/FichierWek.h"

using namespace velocities;

namespace {

std::string lignes(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& i : v) s += i + "\r\n";
  return s;
}
// Items quoted, one a line.
std::string items(const std::vector<std::string>& v) {
  // Nothing is escaped, so an item passed here must not hold a double quote itself.
  std::string s;
  for (const std::string& i : v) s += "\"" + i + "\"\r\n";
  return s;
}

// The first n lines of a file, each with its line end.
std::string premieresLignes(const std::string& octets, int n) {
  // The result of find is used unchecked, so the bytes must hold at least n line ends. Adding 2
  // steps over the line end, which thus belongs to the result; n = 0 gives an empty string.
  size_t fin = 0;
  for (int i = 0; i < n; ++i) fin = octets.find("\r\n", fin) + 2;
  return octets.substr(0, fin);
}

LigneWek ligne(std::array<std::string, 7> c, std::string marque = "") { return LigneWek{std::move(c), std::move(marque)}; }

// A song with something in each part of the file: a route with a sign and a "@12." suffix,
// accents, quotes, marks and empty cells. Its first row is "F1E", so reading adds no bar row and
// the marks keep their numbers.
FichierWek chanson() {
  FichierWek f;
  f.TempoGeneral = 96;
  f.TitreChanson = "Valse à l'été";
  f.Instrumentation = "1 chant - 2 piano";
  f.AuteurChanson = "Léa \"la blonde\"";
  f.NomPartition = "valse";
  f.ListeParcours = {"1", "2", "-3", "2@12."};
  f.ParcoursEtoile = true;
  f.LigneCurseur = 4;
  f.lignes = {
      ligne({"1", "F1E", "", "", "480", "0", "0"}),
      ligne({"1", "FM", "C4", "10", "0", "64", "120"}, "u"),
      ligne({"2", "FA", "E3", "0", "240", ">", ">"}, "pg"),
      ligne({"1", "2", "C4", "0", "0", "0", "0"}, "f"),
      ligne({"0", "0", "0", "0", "240", "0", "0"}),
      ligne({"1", "FR", "", "0", "0", "0", "0"}),
      ligne({"1", "FMes", "", "3", "4", "0", "0"}),
      ligne({"1", "FArm", "", "b2", "0", "0", "0"}, "12!7?x"),
  };
  f.NomsBemols = true;
  return f;
}

// What a round trip gives: an empty cell comes back as "0".
FichierWek relue(FichierWek f) {
  for (LigneWek& l : f.lignes)
    for (std::string& c : l.colonnes)
      if (c.empty()) c = "0";
  f.InstrumentationLue = true;
  // The route is 1, 2, -3, 2@12. The first entry gives 0. Phrase 2 begins at the "FR" in row 6,
  // and both its entries say so. There is no phrase 3, so that entry falls on the last row, 8.
  f.DebutPhrases = {0, 6, 8, 6};
  return f;
}

// Compares field by field, so a failure names the part that differs. The brouille flag is left out
// because it depends on the form written, not on the song; the callers check it.
void attendreEgal(const FichierWek& lu, const FichierWek& attendu) {
  EXPECT_EQ(lu.TempoGeneral, attendu.TempoGeneral);
  EXPECT_EQ(lu.TitreChanson, attendu.TitreChanson);
  EXPECT_EQ(lu.Instrumentation, attendu.Instrumentation);
  EXPECT_EQ(lu.InstrumentationLue, attendu.InstrumentationLue);
  EXPECT_EQ(lu.AuteurChanson, attendu.AuteurChanson);
  EXPECT_EQ(lu.NomPartition, attendu.NomPartition);
  EXPECT_EQ(lu.ListeParcours, attendu.ListeParcours);
  EXPECT_EQ(lu.ParcoursEtoile, attendu.ParcoursEtoile);
  EXPECT_EQ(lu.LigneCurseur, attendu.LigneCurseur);
  EXPECT_EQ(lu.lignes, attendu.lignes);
  EXPECT_EQ(lu.NomsBemols, attendu.NomsBemols);
  EXPECT_EQ(lu.DebutPhrases, attendu.DebutPhrases);
  EXPECT_EQ(lu.ligneBarreAjoutee, attendu.ligneBarreAjoutee);
}

}  // namespace

TEST(WekFile, BothFormsRoundTripEveryPartOfTheSong) {
  struct Cas {
    const char* nom;
    // An empty key asks for the plain form, a key of digits for the scrambled one.
    std::string cle;
    bool bemols;
  } cas[] = {{"scrambled, flats", "49576", true}, {"scrambled, sharps", "99999", false},
             {"plain, flats", "", true}, {"plain, sharps", "", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FichierWek f = chanson();
    f.NomsBemols = c.bemols;
    // A plain item cannot hold a double quote: it comes back as an apostrophe.
    if (c.cle.empty()) f.AuteurChanson = "Léa 'la blonde'";
    const std::string octets = ecrireWek(f, c.cle);
    FichierWek lu;
    ASSERT_TRUE(lireWek(octets, lu).ok());
    EXPECT_EQ(lu.brouille, !c.cle.empty());
    attendreEgal(lu, relue(f));
    // The written file is made of items, one a line, and reads the same
    // when written again with the same key.
    EXPECT_EQ(octets.substr(0, 4), "96\r\n");
    // The bytes must match although lu holds "0" where f had empty cells: both are written alike.
    // They also show that the same song and key give the same file each time.
    EXPECT_EQ(ecrireWek(lu, c.cle), octets);
  }
}

TEST(WekFile, TheScrambledFormHidesTheTextAndHoldsOneQuotedItemALine) {
  const std::string octets = ecrireWek(chanson(), "45678");
  // The route's end marker and the score name must not be readable in the bytes.
  EXPECT_EQ(octets.find("FinDePRM"), std::string::npos);
  EXPECT_EQ(octets.find("valse"), std::string::npos);
  size_t lignesLues = 0;
  for (size_t debut = 0; debut < octets.size(); ++lignesLues) {
    const size_t fin = octets.find("\r\n", debut);
    ASSERT_NE(fin, std::string::npos);
    const std::string l = octets.substr(debut, fin - debut);
    // The first line is the tempo, which is written without quotes in both forms.
    if (lignesLues > 0) {
      ASSERT_GE(l.size(), 3u);
      EXPECT_EQ(l.front(), '"');
      EXPECT_EQ(l.back(), '"');
      // The search starts after the opening quote and must stop at the closing one. A quote or
      // line end inside a scrambled item would split it when read.
      EXPECT_EQ(l.find_first_of("\"\r\n", 1), l.size() - 1);
    }
    debut = fin + 2;
  }
  // Tempo, header, author, three score items, four route entries, the end of
  // the route, eight items a row, the trailer.
  EXPECT_EQ(lignesLues, 1u + 2 + 3 + 4 + 1 + 8 * 8 + 8);
}

TEST(WekFile, AnEmptyTitleAndInstrumentationReadBackEmptyWithTheDefaultLeftToTheCaller) {
  FichierWek f;
  f.lignes = {ligne({"1", "F1E", "", "", "0", "0", "0"})};
  FichierWek lu;
  ASSERT_TRUE(lireWek(ecrireWek(f, "55555"), lu).ok());
  EXPECT_TRUE(lu.brouille);
  EXPECT_EQ(lu.TitreChanson, "");
  // The flag tells the caller that no instrumentation was read. The empty score name has no such
  // flag and comes back as "0".
  EXPECT_FALSE(lu.InstrumentationLue);
  EXPECT_EQ(lu.AuteurChanson, "");
  EXPECT_EQ(lu.NomPartition, "0");
  EXPECT_TRUE(lu.ListeParcours.empty());
  EXPECT_EQ(lu.DebutPhrases, std::vector<int32_t>{1});
  EXPECT_EQ(lu.NomsBemols, false);
  EXPECT_EQ(lu.TempoGeneral, 120);
}

// The rows given have no bar row, so one is put on top and row references go up by one: the mark
// "3" becomes "4", "2!1?240-" becomes "3!2?240-" and the note-off "1" becomes "2". A tempo of 0 is
// read as 120, and the star before "FinDePRM" sets ParcoursEtoile.
TEST(WekFile, AnOlderPlainFileIsReadWithItsOldCodesRepaired) {
  const std::string octets = lignes({"0"}) + items({
      "Berceuse", "0", "FichierSco", "berceuse", "FinFichierSco", "  1", "-2", "3", "*FinDePRM@3",
      "MultiPiste", "Rien", "x",
      // row 1: no bar row
      "1", "FM", "C4", "0", "240", "64", "0", "0",
      "1", "FS", "", "0", "0", "0", "0", "3",
      "1", "FA", "E4", "0", "240", "0", "0", "2!1?240-",
      "1", "1", "C4", "0", "0", "0", "0", "0",
      "1", "#2-->FM", "", "0", "0", "0", "0", "0",
      "1", "3", "1", "0", "120", "0", "0", "0",
      "1", "F1E*", "", "0", "0", "0", "0", "0",
      "1", "F.I", "texte", "0", "0", "0", "0", "0",
      "1", "FR", "", "0", "0", "0", "0", "0",
      "4", "4", "4", "4", "4", "4", "4", "4",
  });
  FichierWek f;
  const LectureWek r = lireWek(octets, f);
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.erreur) << " item " << r.item;
  EXPECT_FALSE(f.brouille);
  EXPECT_EQ(f.TempoGeneral, 120);
  EXPECT_EQ(f.TitreChanson, "Berceuse");
  EXPECT_EQ(f.Instrumentation, "");
  EXPECT_TRUE(f.InstrumentationLue);
  EXPECT_EQ(f.AuteurChanson, "");
  EXPECT_EQ(f.NomPartition, "berceuse");
  EXPECT_EQ(f.ListeParcours, (std::vector<std::string>{"1", "-2", "3"}));
  EXPECT_TRUE(f.ParcoursEtoile);
  // The 3 after the "@" is the cursor row, and it stays 3 although a row was added above.
  EXPECT_EQ(f.LigneCurseur, 3);
  EXPECT_EQ(f.NomsBemols, false);
  EXPECT_TRUE(f.ligneBarreAjoutee);
  // Old spellings are replaced: "FS" by "fs", "#2-->FM" by "#2->FM", "F1E*" by "F1E" and "F.I" by
  // "FI". Empty cells stay empty here, since the "0" of a round trip comes from the writing. The
  // placeholder keeps its duration of 120, so no time is lost.
  const std::vector<LigneWek> attendu = {
      ligne({"1", "F1E", "0", "0", "0", "0", "0"}),
      ligne({"1", "FM", "C4", "0", "240", "64", "0"}),
      ligne({"1", "fs", "", "0", "0", "0", "0"}, "4"),
      ligne({"1", "FA", "E4", "0", "240", "0", "0"}, "3!2?240-"),
      ligne({"1", "2", "C4", "0", "0", "0", "0"}),
      ligne({"1", "#2->FM", "", "0", "0", "0", "0"}),
      // A note-off of Note "1" after the first note-off's note-on: a placeholder.
      ligne({"0", "0", "0", "0", "120", "0", "0"}),
      ligne({"1", "F1E", "", "0", "0", "0", "0"}),
      ligne({"1", "FI", "texte", "0", "0", "0", "0"}),
      ligne({"1", "FR", "", "0", "0", "0", "0"}),
  };
  EXPECT_EQ(f.lignes, attendu);
  // Phrase 2 starts at the "FS" row, phrase 3 at the FR row.
  EXPECT_EQ(f.DebutPhrases, (std::vector<int32_t>{0, 3, 10}));
}

TEST(WekFile, PhraseStartsTakeTheNumberWithoutItsSignFromTheFirstEntryOnAndStopOnlyAtTheLastRow) {
  // Counting from 1, the rows that begin a new phrase are 3, 5, 7 and 9: "FR", "fs" and "FS" count
  // alike. Phrase n begins at the (n - 1)th of them, so phrase 4 is at row 7, and phrase 9, which
  // does not exist, goes to the last row, 10.
  std::vector<LigneWek> table;
  for (const char* fct : {"F1E", "FM", "FR", "FM", "fs", "FM", "FS", "FM", "FR", "FM"})
    table.push_back(ligne({"1", fct, "", "0", "0", "0", "0"}));
  struct Cas {
    const char* nom;
    std::vector<std::string> parcours;
    std::vector<int32_t> debuts;
  } cas[] = {
      {"no route", {}, {1}},
      {"one entry of phrase 1", {"1"}, {1}},
      {"one entry of a later phrase", {"3"}, {5}},
      {"plain entries", {"1", "2", "3"}, {0, 3, 5}},
      {"a phrase number beyond the entry count", {"1", "4", "5"}, {0, 7, 9}},
      {"a sign before the number", {"1", "-2", " -4@12."}, {0, 3, 7}},
      {"a route beginning with a later phrase", {"2", "1", "9"}, {3, 1, 10}},
  };
  // A first entry of phrase 1 gives 0 when other entries follow, but 1 when it stands alone.
  // Phrase 1 later in the route gives 1.
  for (const Cas& c : cas) EXPECT_EQ(debutsPhrases(c.parcours, table), c.debuts) << c.nom;
}

TEST(WekFile, RowReferencesFollowTheBarRowPutAtTheTop) {
  FichierWek f;
  f.TitreChanson = "Etude";
  f.lignes = {
      ligne({"1", "FM", "C4", "0", "240", "0", "0"}, "x"),
      ligne({"1", "1", "C4", "0", "0", "0", "0"}, "1!1?240-uh"),
      ligne({"1", "FR", "", "0", "0", "0", "0"}),
  };
  f.ListeParcours = {"1", "2"};
  // 99 lies past the table on purpose: the reading must bring it down to the last row, 4 once the
  // bar row is added.
  f.LigneCurseur = 99;
  FichierWek lu;
  ASSERT_TRUE(lireWek(ecrireWek(f, "66666"), lu).ok());
  ASSERT_EQ(lu.NbreLignes(), 4);
  EXPECT_TRUE(lu.ligneBarreAjoutee);
  EXPECT_EQ(lu.lignes[0], ligne({"1", "F1E", "0", "0", "0", "0", "0"}));
  // col counts from 1, so this is the function cell. The reference moves from 1 to 2 with the
  // note-on it names, and both numbers of the mark move too, while its 240 stays.
  EXPECT_EQ(lu.lignes[2].col(2), "2");
  EXPECT_EQ(lu.lignes[2].marque, "2!2?240-uh");
  EXPECT_EQ(lu.lignes[1].marque, "x");
  // Phrase starts are looked up after the bar row is added: the "FR" written as row 3 is found at
  // row 4.
  EXPECT_EQ(lu.DebutPhrases, (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(lu.LigneCurseur, 4);  // kept within the table
}

TEST(WekFile, ABrokenFileIsRefusedAndTheObjectInHandKept) {
  const std::string complet = ecrireWek(chanson(), "45678");
  const std::string clair = ecrireWek(chanson(), "");
  // This file has a score block but no end of the route, so filling the route to its limit gives
  // SansFinRoute. The same length without a score block gives AutreVersion, because nothing in it
  // belongs to this format.
  std::string sansFin = lignes({"120"}) + items({"Titre", "0", "FichierSco", "valse", "FinFichierSco"});
  for (int i = 0; i < kMaxItemsParcours; ++i) sansFin += "\"1\"\r\n";
  // Neither the score block nor the end of the route, up to the route's
  // item limit: not a file this program wrote (a file scrambled otherwise
  // reads so).
  std::string etranger = lignes({"120"}) + items({"Titre", "0"});
  for (int i = 0; i < kMaxItemsParcours; ++i) etranger += "\"x1\"\r\n";
  // The zero byte in one literal is why its length, 9, is passed: without it the string would end
  // there. Cutting four bytes off the end takes the last item's closing quote and line end, so the
  // item is left open.
  struct Cas {
    const char* nom;
    std::string octets;
    ErreurWek erreur;
  } cas[] = {
      {"nothing", "", ErreurWek::Vide},
      {"the tempo alone", "120\r\n", ErreurWek::Tronque},
      {"bytes of another kind", std::string("120\r\n\"\x01\0\"\r\n", 9), ErreurWek::PasTexte},
      {"cut in the header", complet.substr(0, 10), ErreurWek::Tronque},
      {"cut in the route", complet.substr(0, complet.find("\r\n", 60)), ErreurWek::Tronque},
      // Eleven lines before the rows, then three rows and three items.
      {"cut inside a row", premieresLignes(complet, 11 + 8 * 3 + 3), ErreurWek::Tronque},
      {"cut inside the last item", complet.substr(0, complet.size() - 4), ErreurWek::Tronque},
      {"one item short", complet.substr(0, complet.size() - 5), ErreurWek::Tronque},
      {"plain, cut inside a row", premieresLignes(clair, 11 + 8 * 5 + 1), ErreurWek::Tronque},
      {"no end of the route", sansFin, ErreurWek::SansFinRoute},
      {"plain, cut in the route after the score block", premieresLignes(clair, 8), ErreurWek::Tronque},
      {"plain, neither score block nor end of route", lignes({"120"}) + items({"Titre", "0", "1", "2"}),
       ErreurWek::AutreVersion},
      {"plain, nothing of this format up to the route's item limit", etranger, ErreurWek::AutreVersion},
  };
  for (const Cas& c : cas) {
    // The reading starts from a full song under another title. A reader that filled its target as
    // it went would change the title or the eight rows before meeting the error.
    FichierWek f = chanson();
    f.TitreChanson = "en main";
    const LectureWek r = lireWek(c.octets, f);
    EXPECT_EQ(r.erreur, c.erreur) << c.nom;
    EXPECT_EQ(f.TitreChanson, "en main") << c.nom;
    EXPECT_EQ(f.NbreLignes(), 8) << c.nom;
  }
  // A row cut short says where.
  FichierWek f;
  const LectureWek r = lireWek(premieresLignes(complet, 11 + 8 * 3 + 3), f);
  // 38 lines are kept: eleven, three full rows of eight items, and three items of the fourth row.
  // So the error is in row 4, and item 39 is the first one missing.
  EXPECT_EQ(r.ligne, 4);
  EXPECT_EQ(r.item, 11 + 8 * 3 + 4);  // the first missing
}

TEST(WekFile, WritingGoesThroughATemporaryFileAndFailuresAreReported) {
  testing_support::TempDir d;
  const auto chemin = d.path() / "valse.Wek";
  // No key is given here, and the file still comes back as scrambled.
  ASSERT_TRUE(enregistrerWek(chemin, chanson()));
  FichierWek lu;
  ASSERT_TRUE(lireFichierWek(chemin, lu).ok());
  EXPECT_TRUE(lu.brouille);
  attendreEgal(lu, relue(chanson()));
  // One entry in the folder means that the temporary file is gone once the save is done.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 1);

  std::error_code ec;
  EXPECT_FALSE(enregistrerWek(d.path() / "absent" / "valse.Wek", chanson(), &ec));
  EXPECT_TRUE(ec);
  EXPECT_EQ(lireFichierWek(d.path() / "absent.Wek", lu).erreur, ErreurWek::Introuvable);
  // A folder exists but cannot be read as a file, so it gives another error than a missing path.
  // After both failures lu still holds the song read before.
  EXPECT_EQ(lireFichierWek(d.path(), lu).erreur, ErreurWek::ErreurFichier);
  EXPECT_EQ(lu.TitreChanson, chanson().TitreChanson);
}

TEST(WekFile, TheSavedNameGetsTheWekExtension) {
  // The extension must match in its letter case too: ".wek" is rewritten and reported. In the last
  // path the dot belongs to a folder name, so it must not be taken for an extension.
  struct Cas {
    std::string choisi, ecrit;
    bool avertir;
  } cas[] = {{"/home/u/valse.Wek", "/home/u/valse.Wek", false},
             {"/home/u/valse", "/home/u/valse.Wek", true},
             {"/home/u/valse.wek", "/home/u/valse.Wek", true},
             {"/home/u/v1.2/valse", "/home/u/v1.2/valse.Wek", true}};
  for (const Cas& c : cas) {
    // The flag starts as the opposite of the expected value, so the check fails unless cheminWek
    // sets it in both cases.
    bool avertir = !c.avertir;
    EXPECT_EQ(cheminWek(c.choisi, &avertir), c.ecrit);
    EXPECT_EQ(avertir, c.avertir) << c.choisi;
  }
}

TEST(WekFile, AScoreBlockAmongTheRouteItemsIsNeverARouteEntry) {
  const std::string octets = lignes({"120"}) + items({"Titre", "0", "FichierSco", "a", "FinFichierSco", "FichierSco",
                                                      "b", "FinFichierSco", "1", "FinDePRM@1", "1", "F1E", "", "0",
                                                      "0", "0", "0", "0"});
  FichierWek f;
  ASSERT_TRUE(lireWek(octets, f).ok());
  // When two score blocks follow each other, the later name wins.
  EXPECT_EQ(f.NomPartition, "b");
  EXPECT_EQ(f.ListeParcours, std::vector<std::string>{"1"});
  EXPECT_EQ(f.NbreLignes(), 1);
  // The file ends after its single row, without a trailer, so the kind of note names stays unset
  // instead of false.
  EXPECT_FALSE(f.NomsBemols.has_value());
  EXPECT_FALSE(f.ligneBarreAjoutee);
}

// Rows for insertion have no place in a song yet, so references are not shifted and no bar row or
// phrase starts are made. Marks that are just a number, "12" and "0", are dropped while "pg"
// stays. "FS" still becomes "fs", but "F1E*" is kept.
TEST(WekFile, RowsReadForInsertionStandAsTheyAreInBothForms) {
  FichierWek f;
  f.TitreChanson = "Bloc";
  f.ListeParcours = {"1", "2"};
  f.lignes = {
      ligne({"1", "FM", "C4", "0", "240", ">", "0"}, "12"),
      ligne({"1", "1", "1", "0", "0", "0", "0"}, "pg"),
      ligne({"1", "FS", "", "0", "0", "0", "0"}, "0"),
      ligne({"1", "F1E*", "", "0", "0", "0", "0"}),
  };
  const std::vector<LigneWek> attendu = {
      ligne({"1", "FM", "C4", "0", "240", ">", "0"}),
      ligne({"1", "1", "1", "0", "0", "0", "0"}, "pg"),
      ligne({"1", "fs", "0", "0", "0", "0", "0"}),
      ligne({"1", "F1E*", "0", "0", "0", "0", "0"}),
  };
  for (const char* cle : {"78945", ""}) {
    FichierWek lu;
    ASSERT_TRUE(lireWek(ecrireWek(f, cle), lu, UsageWek::Insertion).ok()) << cle;
    EXPECT_EQ(lu.lignes, attendu) << cle;
    EXPECT_FALSE(lu.ligneBarreAjoutee);
    EXPECT_TRUE(lu.DebutPhrases.empty());
  }
  // A trailer is one whatever its Fct.
  const std::string octets = lignes({"120"}) + items({"Bloc", "0", "FinDePRM@1", "1", "FM", "C4", "0", "240", "0",
                                                      "0", "0", "2", "x", "2", "2", "2", "2", "2", "0"});
  FichierWek lu;
  ASSERT_TRUE(lireWek(octets, lu, UsageWek::Insertion).ok());
  // The second group of eight items is the trailer even with "x" as its function, so it must set
  // the note names and not count as a row.
  EXPECT_EQ(lu.NbreLignes(), 1);
  EXPECT_EQ(lu.NomsBemols, true);
}
