/*
 * Checks the *.Key text file of a keyboard entry, first as bytes in memory with ecrireKey and
 * lireKey, then on disk with enregistrerKey and lireFichierKey. Two builders feed the tests:
 * unePiste matches the golden file byte for byte, and longue makes entries up to and beyond the
 * row limit. Reads are judged by the LectureKey they return, and memeFichier compares the entries
 * item by item. One rule runs through the tests: a refused read leaves the entry in hand as it
 * was, and a refused write leaves the string or the old file as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "common/SafeFile.h"
#include "pitch/FichierKey.h"
#include "support/TestApp.h"

using namespace pitch;

namespace {

// Returns an empty string when the fixture cannot be read; the EXPECT then fails, as ASSERT cannot
// be used in a function that returns a value.
std::string golden() {
  auto octets = tl::readWholeFile(std::filesystem::path(TRELLUDIO_FIXTURES_DIR) / "une_piste.Key");
  EXPECT_TRUE(octets.has_value());
  return octets.value_or("");
}

// One item a line, as the file holds them.
std::string lignes(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& i : v) s += i + "\r\n";
  return s;
}

using Ligne = EntreesKeyPC::Ligne;

// The rows an entry holds: the screens' entry arrays run to row 33000.
constexpr int32_t kRangeesMax = 33000;

// Rows count from 1: the counter goes up before the row is placed, so the first call fills row 1.
void ajouter(FichierKey& f, const Ligne& l) {
  f.entrees.poserLigne(++f.NbreLignes, l);
}

// Rebuilds the rows from the six parallel arrays, in the order of Ligne. at() throws if an array
// is shorter than NbreLignes says, so a half-filled entry cannot pass.
std::vector<Ligne> rangees(const FichierKey& f) {
  std::vector<Ligne> v;
  const EntreesKeyPC& e = f.entrees;
  for (int32_t r = 1; r <= f.NbreLignes; ++r) {
    const auto i = static_cast<size_t>(r);
    v.push_back({e.HauteurEvenement.at(i), e.VelociteEvenement.at(i), e.AlterationsNotesPage.at(i),
                 e.ArmaturesNotesPage.at(i), e.LignesKeyPC.at(i), e.MesuresKeyPC.at(i)});
  }
  return v;
}

// Everything a file keeps, compared item by item.
void memeFichier(const FichierKey& a, const FichierKey& b, const std::string& cas = "") {
  // The two avec flags are left out: they tell what a read found in the file, and an entry built
  // by hand has not been read.
  EXPECT_EQ(a.NbrePistes, b.NbrePistes) << cas;
  EXPECT_EQ(a.NumeroMesure, b.NumeroMesure) << cas;
  EXPECT_EQ(a.LigneCourante, b.LigneCourante) << cas;
  EXPECT_EQ(a.NbreLignes, b.NbreLignes) << cas;
  EXPECT_EQ(rangees(a), rangees(b)) << cas;
  EXPECT_EQ(a.OctaveKeyPC, b.OctaveKeyPC) << cas;
  EXPECT_EQ(a.NomPartition, b.NomPartition) << cas;
}

// One track: its start, a key signature of one sharp, F (sharpened), G and a
// bar line.
FichierKey unePiste() {
  // OctaveKeyPC keeps its default, which the file holds as 0; the cut tests find the end of the
  // rows by that 0 in front of the FichierSco word.
  FichierKey f;
  f.NbrePistes = 1;
  f.NumeroMesure = 2;
  f.LigneCourante = 5;
  for (const Ligne& l : {Ligne{-11, 0, 0, 0, 1, 1}, Ligne{-44, 1, 0, 0, 0, 0}, Ligne{66, 0, 0, 0, 0, 0},
                         Ligne{67, 0, 0, 0, 0, 0}, Ligne{-22, 0, 0, 0, 2, 1}})
    ajouter(f, l);
  f.NomPartition = "Menuet é";
  return f;
}

// A long entry of every kind of row and value, `n` rows.
FichierKey longue(int32_t n) {
  FichierKey f;
  f.NbrePistes = 4;
  f.NumeroMesure = 31999;
  f.LigneCourante = n;
  f.OctaveKeyPC = n - 7;
  f.NomPartition = "Sonate";
  const int32_t codes[] = {-11, -22, -33, -44, -544};
  const int32_t marques[] = {0, -55, -66, -77, -88, -99};
  for (int32_t r = 1; r <= n; ++r) {
    // Every ninth row is a code row, and its second value can differ from 0 only with -44, within
    // -7 to 7: row 18 gives -44, -4, bar 18, track 3. The others are notes from 1 to 127: row 10
    // gives 11, -88, 4002, 0.
    if (r % 9 == 0)
      ajouter(f, {codes[r % 5], r % 5 == 3 ? r % 15 - 7 : 0, 0, 0, r % 32000, r % 4 + 1});
    else
      ajouter(f, {1 + r % 127, marques[r % 6], (r % 6) * 1000 + r % 4, r % 7 - 3, 0, 0});
  }
  return f;
}

}  // namespace

TEST(KeyFile, TheOneTrackEntryWritesByteForByteAndReadsBack) {
  const std::string g = golden();
  std::string ecrit;
  ASSERT_TRUE(ecrireKey(unePiste(), ecrit));
  EXPECT_EQ(ecrit, g);

  FichierKey lu;
  ASSERT_EQ(lireKey(g, lu), LectureKey::Ok);
  memeFichier(lu, unePiste());
  EXPECT_TRUE(lu.avecOctaveKeyPC);
  EXPECT_TRUE(lu.avecNomPartition);

  // Line feeds alone read the same.
  std::string lf;
  for (char c : g)
    if (c != '\r') lf += c;
  FichierKey luLf;
  ASSERT_EQ(lireKey(lf, luLf), LectureKey::Ok);
  memeFichier(luLf, unePiste());
}

// The row octave entry resumes at and the score block may be missing: the
// values in hand stay.
TEST(KeyFile, TheLastItemsMayBeMissing) {
  // Track 1, bar 2, row in hand 3, one row, then the six values of that row: the shortest whole
  // file with a row in it.
  const std::string lignesSeules = lignes({"1", "2", "3", "1", "60", "0", "0", "0", "0", "0"});
  struct Cas {
    const char* nom;
    std::string octets;
    bool avecOctave, avecNom;
    int32_t octave;
    std::string partition;
  } cas[] = {
      {"the rows alone", lignesSeules, false, false, 7, "Ancien"},
      {"the octave row, no score block", lignesSeules + lignes({"4"}), true, false, 4, "Ancien"},
      {"another word after the octave row", lignesSeules + lignes({"4", "\"Autre\""}), true, false, 4, "Ancien"},
      {"an empty score name", lignesSeules + lignes({"4", "\"FichierSco\"", "\"\"", "\"FinFichierSco\""}), true, true, 4,
       ""},
      {"every item", lignesSeules + lignes({"4", "\" FichierSco \"", "\" Etude \"", "\"\""}), true, true, 4, "Etude"},
  };
  // A word other than FichierSco after the octave row is not an error: the score block counts as
  // missing and the read still succeeds.
  for (const Cas& c : cas) {
    FichierKey f;
    f.OctaveKeyPC = 7;
    f.NomPartition = "Ancien";
    ASSERT_EQ(lireKey(c.octets, f), LectureKey::Ok) << c.nom;
    EXPECT_EQ(f.NbreLignes, 1) << c.nom;
    EXPECT_EQ(f.entrees.HauteurEvenement.at(1), 60) << c.nom;
    EXPECT_EQ(f.LigneCourante, 3) << c.nom;
    EXPECT_EQ(f.avecOctaveKeyPC, c.avecOctave) << c.nom;
    EXPECT_EQ(f.avecNomPartition, c.avecNom) << c.nom;
    EXPECT_EQ(f.OctaveKeyPC, c.octave) << c.nom;
    EXPECT_EQ(f.NomPartition, c.partition) << c.nom;
  }
}

TEST(KeyFile, TheScoreNameIsTakenAsABareName) {
  // Blanks round the name go, and so does what stands before the last slash or backslash; a name
  // of ".." leaves nothing.
  struct Cas {
    std::string ecrit, lu;
  } cas[] = {{"Menuet", "Menuet"},
             {"  Menuet  ", "Menuet"},
             {"../../etc/passwd", "passwd"},
             {"/home/autre/Menuet", "Menuet"},
             {"C:\\Partitions\\Menuet", "Menuet"},
             {"..", ""}};
  for (const Cas& c : cas) {
    FichierKey f;
    ASSERT_EQ(lireKey(lignes({"1", "1", "1", "0", "0", "\"FichierSco\"", "\"" + c.ecrit + "\"", "\"FinFichierSco\""}), f),
              LectureKey::Ok)
        << c.ecrit;
    EXPECT_EQ(f.NomPartition, c.lu) << c.ecrit;
  }
  // A quote in the name cannot shift the items after it.
  FichierKey f = unePiste();
  f.NomPartition = "Le \"petit\" menuet";
  std::string octets;
  ASSERT_TRUE(ecrireKey(f, octets));
  FichierKey lu;
  ASSERT_EQ(lireKey(octets, lu), LectureKey::Ok);
  EXPECT_EQ(lu.NomPartition, "Le 'petit' menuet");
}

TEST(KeyFile, ACutOrHostileFileIsRefusedAndTheEntryInHandStays) {
  const std::string g = golden();
  const std::string entete = lignes({"1", "2", "3"});
  auto uneLigne = [&](const std::string& valeur) {
    return entete + lignes({"1", valeur, "0", "0", "0", "0", "0"});
  };
  // Tronque means the items stop too early, Invalide that one is there but not acceptable: 33000
  // rows announced with one value is Tronque, while 33001 is Invalide though its rows are missing
  // as well. The last case gives its length because its first byte is zero, which would otherwise
  // end the string.
  struct Cas {
    const char* nom;
    std::string octets;
    LectureKey attendu;
  } cas[] = {
      {"empty", "", LectureKey::Vide},
      {"blanks only", " \r\n\r\n", LectureKey::Vide},
      {"not a *.Key", "Bonjour\r\n", LectureKey::Invalide},
      {"the header cut", lignes({"1", "2"}), LectureKey::Tronque},
      {"no row count", entete, LectureKey::Tronque},
      {"a row cut", entete + lignes({"2", "60", "0", "0", "0", "0", "0", "62"}), LectureKey::Tronque},
      {"more rows announced than the file holds", entete + lignes({"33000", "60"}), LectureKey::Tronque},
      {"a negative row count", entete + lignes({"-1"}), LectureKey::Invalide},
      {"more rows than an entry holds", entete + lignes({"33001"}), LectureKey::Invalide},
      {"a row count past 32 bits", entete + lignes({"99999999999"}), LectureKey::Invalide},
      {"a value past 16 bits", uneLigne("32768"), LectureKey::Invalide},
      {"a value below 16 bits", uneLigne("-32769"), LectureKey::Invalide},
      {"a fraction", uneLigne("1.5"), LectureKey::Invalide},
      {"a word for a number", uneLigne("\"P\""), LectureKey::Invalide},
      {"two signs", uneLigne("+-5"), LectureKey::Invalide},
      {"a header past 32 bits", lignes({"2147483648", "2", "3", "0"}), LectureKey::Invalide},
      // The header holds what no screen holds.
      {"track 0", lignes({"0", "2", "3", "0"}), LectureKey::Invalide},
      {"a negative track", lignes({"-5", "2", "3", "0"}), LectureKey::Invalide},
      {"a track past 16 bits", lignes({"32768", "2", "3", "0"}), LectureKey::Invalide},
      {"the largest 32-bit track", lignes({"2147483647", "2", "3", "0"}), LectureKey::Invalide},
      {"a bar past 16 bits", lignes({"1", "32768", "3", "0"}), LectureKey::Invalide},
      {"an octave row below 0", lignes({"1", "2", "3", "0", "-1"}), LectureKey::Invalide},
      {"a word for the octave row", g.substr(0, g.find("0\r\n\"FichierSco")) + "\"x\"\r\n", LectureKey::Invalide},
      {"the score name missing", g.substr(0, g.find("\"Menuet")), LectureKey::Tronque},
      {"the closing word missing", g.substr(0, g.find("\"FinFichierSco")), LectureKey::Tronque},
      {"the score name never closed", g.substr(0, g.find("\"Menuet") + 4), LectureKey::Tronque},
      {"bytes of another kind", std::string("\0\xff\x01\"", 4), LectureKey::PasTexte},
  };
  for (const Cas& c : cas) {
    FichierKey f = unePiste();
    // 9 differs from the octave row 0 in the golden file, so a read that copied part of a cut file
    // would show.
    f.OctaveKeyPC = 9;
    EXPECT_EQ(lireKey(c.octets, f), c.attendu) << c.nom;
    FichierKey attendu = unePiste();
    attendu.OctaveKeyPC = 9;
    memeFichier(f, attendu, c.nom);
  }
}

// The header's values at the ends of what the screens may hold are read.
TEST(KeyFile, TheHeaderReadsWithinWhatTheScreensHold) {
  struct Cas {
    const char* nom;
    std::vector<std::string> entete;  // track, bar, row in hand, rows (none), octave row
  } cas[] = {
      {"the highest track and bar, no octave row yet", {"32767", "32767", "0", "0", "0"}},
      {"the lowest bar, rows in hand and octave past the rows", {"1", "-32768", "-3", "0", "33001"}},
  };
  for (const Cas& c : cas) {
    FichierKey f;
    ASSERT_EQ(lireKey(lignes(c.entete), f), LectureKey::Ok) << c.nom;
    EXPECT_EQ(f.NbrePistes, std::stoi(c.entete[0])) << c.nom;
    EXPECT_EQ(f.NumeroMesure, std::stoi(c.entete[1])) << c.nom;
    EXPECT_EQ(f.LigneCourante, std::stoi(c.entete[2])) << c.nom;
    // 33001 is accepted with no rows in the file: the octave row may stand one past the last row
    // an entry can hold.
    EXPECT_EQ(f.OctaveKeyPC, std::stoi(c.entete[4])) << c.nom;
  }
}

// Every cut of the file is refused, or, past the rows, reads every row.
TEST(KeyFile, EveryCutOfTheOneTrackFile) {
  const std::string g = golden();
  const size_t finLignes = g.find("0\r\n\"FichierSco");
  for (size_t n = 0; n < g.size(); ++n) {
    FichierKey f;
    const LectureKey r = lireKey(std::string_view(g).substr(0, n), f);
    if (r != LectureKey::Ok) {
      // Losing just the last two bytes, or one of them, must not get the file refused.
      EXPECT_LT(n, g.size() - 2) << n;
      continue;
    }
    // The 2 allows a cut just before the line end of the last row: its final value, the single
    // digit 1, is already whole. Further on, a cut after the octave row reads, while one that
    // leaves the score block unfinished is refused.
    EXPECT_GE(n, finLignes - 2) << n;
    EXPECT_EQ(rangees(f), rangees(unePiste())) << n;
  }
}

TEST(KeyFile, TheMostRowsAnEntryHoldsReadBackWhole) {
  const FichierKey f = longue(kRangeesMax);
  std::string octets;
  ASSERT_TRUE(ecrireKey(f, octets));
  FichierKey lu;
  ASSERT_EQ(lireKey(octets, lu), LectureKey::Ok);
  memeFichier(lu, f);
  std::string encore;
  ASSERT_TRUE(ecrireKey(lu, encore));
  EXPECT_EQ(encore, octets);
}

// An entry holds rows 1 to 33000 (the arrays of the screens): a file of
// more rows, every one of them whole, is refused as damaged at its row
// count, and no such file is written.
TEST(KeyFile, MoreRowsThanAnEntryHoldsAreNeitherReadNorWritten) {
  for (const int32_t n : {kRangeesMax + 1, 40000, 200000}) {
    const std::string cas = std::to_string(n) + " rows";
    std::string octets = lignes({"1", "1", "1", std::to_string(n)});
    for (int32_t r = 1; r <= n; ++r) octets += "60\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    octets += lignes({"0", "\"FichierSco\"", "\"\"", "\"FinFichierSco\""});
    FichierKey f = unePiste();
    EndroitKey ou;
    EXPECT_EQ(lireKey(octets, f, &ou), LectureKey::Invalide) << cas;
    // Item 4 is the row count, after track, bar and row in hand; ligne is 0 because no row has
    // been reached.
    EXPECT_EQ(ou.item, 4) << cas;
    EXPECT_EQ(ou.ligne, 0) << cas;
    memeFichier(f, unePiste(), cas);

    FichierKey trop = longue(n);
    // longue would put it at n - 7, which for 40000 rows is past the octave limit and would be a
    // second reason to refuse.
    trop.OctaveKeyPC = 0;
    std::string ecrit = "avant";
    EXPECT_FALSE(ecrireKey(trop, ecrit)) << cas;
    EXPECT_EQ(ecrit, "avant") << cas;
  }
}

TEST(KeyFile, AValueOutsideSixteenBitsIsRefusedNotWrapped) {
  struct Cas {
    size_t tableau;
    int32_t valeur;
  } cas[] = {{0, 32768}, {1, -32769}, {2, 40000}, {3, -40000}, {4, 32768}, {5, 65536}};
  for (const Cas& c : cas) {
    FichierKey f = unePiste();
    Ligne l{60, 0, 0, 0, 0, 0};
    // One case for each of the six arrays. Cut to 16 bits, 65536 would become 0 and 40000 would
    // become -25536, both of which would read back as valid numbers.
    l[c.tableau] = c.valeur;
    ajouter(f, l);
    std::string octets = "avant";
    EXPECT_FALSE(ecrireKey(f, octets)) << c.tableau << " " << c.valeur;
    EXPECT_EQ(octets, "avant");
  }
  // An octave row past any entry's rows, or below 0: the file would not
  // read back.
  for (const int32_t octave : {kRangeesMax + 2, -1}) {
    FichierKey f = unePiste();
    f.OctaveKeyPC = octave;
    std::string octets = "avant";
    EXPECT_FALSE(ecrireKey(f, octets)) << octave;
    EXPECT_EQ(octets, "avant");
  }
  // The limits themselves and numbers of the header past 16 bits are written.
  FichierKey f = unePiste();
  // The row in hand and the octave row, 33001, are both above 32767: the 16-bit limit of the row
  // values does not hold for them.
  f.LigneCourante = 80000;
  f.OctaveKeyPC = kRangeesMax + 1;
  ajouter(f, {32767, -32768, 0, 0, 32767, -32768});
  std::string octets;
  ASSERT_TRUE(ecrireKey(f, octets));
  FichierKey lu;
  ASSERT_EQ(lireKey(octets, lu), LectureKey::Ok);
  memeFichier(lu, f);
}

// The name is cut at its first dot and given .Key, so Sonate.en.cours and Sonate.Key.old both
// become Sonate.Key. A dot that starts the name does not count, nor do dots in folders. The
// warning is raised when the result differs from the choice, even by case alone.
TEST(KeyFile, PathsOfAKeySave) {
  struct Cas {
    std::string choisi, ecrit;
    bool avertir;
  } cas[] = {
      {"/m/Sonate.Key", "/m/Sonate.Key", false},
      {"/m/Sonate", "/m/Sonate.Key", true},
      {"/m/Sonate.key", "/m/Sonate.Key", true},
      {"/m/Sonate.en.cours", "/m/Sonate.Key", true},
      {"/m/Sonate.Key.old", "/m/Sonate.Key", true},
      {"/m/my.music/Sonate", "/m/my.music/Sonate.Key", true},
      {"/m/my.music/Sonate.Key", "/m/my.music/Sonate.Key", false},
      {"/m/x.Key/Sonate", "/m/x.Key/Sonate.Key", true},
      {"/m/.brouillon", "/m/.brouillon.Key", true},
      {"Sonate", "Sonate.Key", true},
  };
  for (const Cas& c : cas) {
    bool avertir = !c.avertir;
    EXPECT_EQ(cheminKey(c.choisi, &avertir), c.ecrit) << c.choisi;
    EXPECT_EQ(avertir, c.avertir) << c.choisi;
  }
}

namespace {
struct FichiersKey : ::testing::Test {
  testing_support::TempDir dossier;
};
}  // namespace

TEST_F(FichiersKey, ASaveInAFolderWithADotReadsBack) {
  const std::filesystem::path musique = dossier.path() / "my.music";
  std::filesystem::create_directory(musique);
  bool avertir = false;
  const std::string chemin = cheminKey((musique / "Sonate").string(), &avertir);
  EXPECT_TRUE(avertir);
  ASSERT_EQ(enregistrerKey(chemin, unePiste()), EcritureKey::Ok);
  EXPECT_TRUE(std::filesystem::is_regular_file(musique / "Sonate.Key"));
  FichierKey lu;
  ASSERT_EQ(lireFichierKey(chemin, lu), LectureKey::Ok);
  memeFichier(lu, unePiste());
}

TEST_F(FichiersKey, TheMostRowsAnEntryHoldsOnDisk) {
  const FichierKey f = longue(kRangeesMax);
  const auto chemin = dossier.path() / "long.Key";
  ASSERT_EQ(enregistrerKey(chemin, f), EcritureKey::Ok);
  FichierKey lu;
  ASSERT_EQ(lireFichierKey(chemin, lu), LectureKey::Ok);
  memeFichier(lu, f);
}

TEST_F(FichiersKey, AFailedSaveIsReportedAndTheOldFileStays) {
  const auto chemin = dossier.path() / "Sonate.Key";
  ASSERT_EQ(enregistrerKey(chemin, unePiste()), EcritureKey::Ok);
  FichierKey trop = unePiste();
  // 40000 goes in the fifth value, past 16 bits, so the save is refused for its contents; ec is
  // set then too.
  ajouter(trop, {60, 0, 0, 0, 40000, 0});
  std::error_code ec;
  EXPECT_EQ(enregistrerKey(chemin, trop, &ec), EcritureKey::HorsLimites);
  EXPECT_TRUE(ec);
  EXPECT_EQ(tl::readWholeFile(chemin), golden());
  trop = longue(kRangeesMax + 1);
  trop.OctaveKeyPC = 0;
  EXPECT_EQ(enregistrerKey(chemin, trop), EcritureKey::HorsLimites);
  EXPECT_EQ(tl::readWholeFile(chemin), golden());
  // The folder is missing and is not created: a good entry that cannot be written is
  // ErreurFichier, not HorsLimites.
  EXPECT_EQ(enregistrerKey(dossier.path() / "absent" / "Sonate.Key", unePiste()), EcritureKey::ErreurFichier);
}

TEST_F(FichiersKey, AFileThatCannotBeReadLeavesTheEntry) {
  // A folder with a fitting name fails like a missing file, with ec set and Illisible rather than
  // a verdict on contents.
  std::filesystem::create_directory(dossier.path() / "dossier.Key");
  for (const auto& chemin : {dossier.path() / "absent.Key", dossier.path() / "dossier.Key"}) {
    FichierKey f = unePiste();
    std::error_code ec;
    EXPECT_EQ(lireFichierKey(chemin, f, &ec), LectureKey::Illisible) << chemin;
    EXPECT_TRUE(ec) << chemin;
    memeFichier(f, unePiste(), chemin.string());
  }
}
