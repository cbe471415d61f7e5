/*
 * Checks the durations file format from both ends: writing a song to bytes, reading bytes into a
 * FichierDurees, and installing that into a tl::Song. The early tests work in memory through
 * lireDurees, installe and ecrireDurees, comparing cells, settings and often the exact bytes of a
 * second write. Refused input is checked along with the item, row or byte where reading stopped.
 * The last tests go through Durees on a temporary folder, where a failed open must leave the song
 * in hand alone and a failed save must keep it marked as changed. Listening values travel apart
 * from the rest: a song shows the file's values only after appliquer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/SafeFile.h"
#include "durations/FichierDurees.h"
#include "durations/DurationsFixture.h"
#include "durations/Durees.h"
#include "support/TestApp.h"

using namespace durations;
using dur_test::Ligne;

namespace {

// A cell of seven commas, used as a value for column 2 or 3; it must come back unchanged like any
// other text.
const std::string V = ",,,,,,,";

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. If the
// fixture cannot be read, the failure is recorded and the caller goes on with an empty string.
std::string golden() {
  auto octets = tl::readWholeFile(std::filesystem::path(TRELLUDIO_FIXTURES_DIR) / "durees.Dur");
  EXPECT_TRUE(octets.has_value());
  return octets.value_or("");
}

// The items of a file as one quoted item a line.
std::string items(const std::vector<std::string>& v) {
  std::string s;
  // Nothing is escaped here, so an item that held a double quote would break the item sequence.
  // Lines end in CR LF because several tests compare or search for exact bytes.
  for (const std::string& i : v) s += "\"" + i + "\"\r\n";
  return s;
}

// A header with every block, then `lignes`.
std::string fichier(const std::vector<std::string>& lignes, const std::string& premier = "0") {
  // Twenty items come before the rows: the tempo, the error list (2-3), the staccato block with
  // its nine values (4-13), then the listening, score and local tempo blocks, all left empty. The
  // first row therefore starts at item 21. The number after "Staccato@" is the cursor row.
  std::vector<std::string> v = {premier,      "WegNomErrorKey",
                                "",           "Staccato@1",
                                "120",        "120",
                                "120",        "60",
                                "40",         "30",
                                "20",         "15",
                                "8",          "Ecouter",
                                "FinEcouter", "FichierSco",
                                "",           "FinFichierSco",
                                "TempoLocal", "FinTempoLocal"};
  v.insert(v.end(), lignes.begin(), lignes.end());
  return items(v);
}

// The file is passed by non-const reference, so installing may change it. Tests that need the
// listening values as they were read copy them, or hand them to EcouteLue, before calling this.
tl::Song installe(FichierDurees& f) {
  tl::Song s;
  installerDurees(f, s);
  return s;
}

// A song of three tracks with everything a file keeps.
struct Chanson {
  // The writing options below point into `trille` of this same object, so a copied Chanson would
  // still refer to the original's vector. The tests build it in place and keep it alive while
  // writing.
  tl::Song s;
  std::vector<std::string> trille;
  EcritureDurees e;
  Chanson() {
    dur_test::remplir(s, {{"P", "1"},
                          {"M", "3/4"},
                          {"K#1"},
                          {"!", "1 / 1", "Mes?"},
                          {"60 - C5", "240", V},
                          {"64 - E5", "480", ""},
                          {"67 - G5", V, V},
                          {"S", "", "240"},
                          {"!", "2 / 2"},
                          {"@", "", ""},
                          {"61 - C#5", "720", V},
                          {"P", "2"},
                          {"M", "3/4"},
                          {"!", "1 / 1"},
                          {"48 - C4", "720", V},
                          {"!", "2 / 2"},
                          {"48 - C4", "120", "720"},
                          {"P", "3"},
                          {"M", "3/4"},
                          {"!", "1 / 1"},
                          {"S", "", "720"},
                          {"!", "2 / 2"},
                          {"S", "", "720"}});
    s.ValeursDurees[3][4] = 45;
    s.ValeursDurees[3][9] = 7;
    s.PisteCourante = 3;
    // Settings are indexed by track number, so three tracks need four entries and entry 0 is
    // unused.
    s.ReglagesEcoute.assign(4, tl::ReglagesEcoutePiste{});
    s.ReglagesEcoute[1] = {2, 5, -12, 41, false};
    s.ReglagesEcoute[2] = {3, -7, 0, 1, true};
    s.ReglagesEcoute[3] = {10, 0, 7, 128, false};
    // Slot 0 is unused here too, and the final entry with bar 0 marks the end of the list.
    s.TempoLocal = {{}, {1, 120, 0}, {9, 96, 0}, {12, 80, -1500}, {}};
    s.LigneCurseur = 15;
    // One entry per row plus an unused entry 0, so the index is the row number: 5 is the first
    // note of track 1 and 17 the last note of track 2.
    trille.assign(static_cast<size_t>(s.NbreLignes) + 1, "");
    // The blanks are deliberate: the entry must come back as "T".
    trille[5] = " T ";
    trille[17] = "S1";
    e.FichierErreursBlo = "/home/moi/Sonate.blo";
    e.TrilleStaccato = &trille;
    e.NomPartition = "Sonate é";
    e.NomsBemols = true;
  }
};

}  // namespace

TEST(DurFile, RoundTripOfEverythingTheFileKeeps) {
  Chanson c;
  const std::string octets = ecrireDurees(c.s, c.e);
  FichierDurees f;
  ASSERT_EQ(lireDurees(octets, f), LectureDurees::Ok);
  EXPECT_EQ(f.TempoGeneral, 0);
  EXPECT_EQ(f.FichierErreursBlo, "/home/moi/Sonate.blo");
  EXPECT_EQ(f.LigneLue, 15);
  ASSERT_TRUE(f.avecTrilleStaccato);
  EXPECT_EQ(f.TrilleStaccato.size(), c.trille.size());
  EXPECT_EQ(f.TrilleStaccato[5], "T");
  EXPECT_EQ(f.TrilleStaccato[17], "S1");
  // Five numbers a track, in the order of the settings structure, with the mute flag written as -1
  // for true and 0 for false. Track 2's {3, -7, 0, 1, true} thus becomes 3, -7, 0, 1, -1.
  EXPECT_EQ(f.ValeursEcoute, (std::vector<int32_t>{2, 5, -12, 41, 0, 3, -7, 0, 1, -1, 10, 0, 7, 128, 0}));
  EXPECT_EQ(f.NomPartition, "Sonate é");
  EXPECT_EQ(f.NomsBemols, std::optional<bool>(true));

  EcouteLue ecoute;
  // The listening values are taken from the file before it is installed. They stay pending in
  // `ecoute` until appliquer puts them into the song.
  ecoute.lu(f);
  tl::Song s = installe(f);
  std::vector<std::vector<std::string>> attendu = dur_test::lignes(c.s);
  // Index 3 is row 4, the first bar line, and index 2 is column 3.
  attendu[3][2] = "";  // "Mes?" is not kept
  EXPECT_EQ(dur_test::lignes(s), attendu);
  EXPECT_EQ(s.table.get(11, 0), "11");
  EXPECT_EQ(s.ValeursDurees, c.s.ValeursDurees);
  // The installed table has its full size whatever the file holds: 10000 usable slots and the
  // unused slot 0. The three tempi read fill slots 1 to 3, and bar 0 in slot 4 ends them.
  ASSERT_EQ(s.TempoLocal.size(), 10001u);
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.TempoLocal[i].mesure, c.s.TempoLocal[i].mesure);
    EXPECT_EQ(s.TempoLocal[i].tempo, c.s.TempoLocal[i].tempo);
    EXPECT_EQ(s.TempoLocal[i].rampe, c.s.TempoLocal[i].rampe);
  }
  EXPECT_EQ(s.TempoLocal[4].mesure, 0);
  EXPECT_EQ(s.LigneCurseur, 15);
  EXPECT_EQ(s.ColonneCurseur, 2);
  EXPECT_FALSE(s.Modifie);
  EXPECT_EQ(s.PisteCourante, 3);
  ASSERT_TRUE(ecoute.enAttente());
  ecoute.appliquer(s);
  for (size_t p = 1; p <= 3; ++p) {
    EXPECT_EQ(s.ReglagesEcoute[p].canal, c.s.ReglagesEcoute[p].canal) << p;
    EXPECT_EQ(s.ReglagesEcoute[p].veloOffset, c.s.ReglagesEcoute[p].veloOffset) << p;
    EXPECT_EQ(s.ReglagesEcoute[p].transposition, c.s.ReglagesEcoute[p].transposition) << p;
    EXPECT_EQ(s.ReglagesEcoute[p].programme, c.s.ReglagesEcoute[p].programme) << p;
    EXPECT_EQ(s.ReglagesEcoute[p].muet, c.s.ReglagesEcoute[p].muet) << p;
  }

  // Written again, the file is the same.
  EcritureDurees e = c.e;
  // The first write was given " T " and this one gets "T" as read back. Equal bytes show that both
  // spellings are written alike, just as the lost "Mes?" makes no difference to the output.
  std::vector<std::string> trilleLue = f.TrilleStaccato;
  e.TrilleStaccato = &trilleLue;
  EXPECT_EQ(ecrireDurees(s, e), octets);
}

TEST(DurFile, AWrongBarIsSavedWithAnEmptyColumn3) {
  Chanson c;
  const std::string octets = ecrireDurees(c.s, c.e);
  // Searching for four consecutive items shows that the third cell is still written, as an empty
  // item. Leaving it out would shift the cells that follow, since a row is three items.
  EXPECT_NE(octets.find(items({"!", "1 / 1", "", "60 - C5"})), std::string::npos);
  EXPECT_EQ(octets.find("Mes?"), std::string::npos);
}

TEST(DurFile, TheGoldenFileReadsAndWritesBackByteForByte) {
  const std::string octets = golden();
  FichierDurees f;
  ASSERT_EQ(lireDurees(octets, f), LectureDurees::Ok);
  EXPECT_EQ(f.NomPartition, "Menuet é");
  EXPECT_EQ(f.NomsBemols, std::optional<bool>(false));
  EXPECT_EQ(f.nbreLignes(), 17);
  EcritureDurees e;
  e.FichierErreursBlo = f.FichierErreursBlo;
  e.NomPartition = f.NomPartition;
  e.NomsBemols = false;
  // Copied before installing, because installing does not put these values into the song's
  // settings. Without handing them to the writer, the listening block could not be expected to
  // match the fixture.
  const std::vector<int32_t> ecoute = f.ValeursEcoute;
  e.ValeursEcouteLues = &ecoute;
  tl::Song s = installe(f);
  EXPECT_EQ(s.PisteCourante, 2);
  EXPECT_EQ(ecrireDurees(s, e), octets);

  // Line feeds alone read the same.
  std::string lf;
  for (char ch : octets)
    if (ch != '\r') lf += ch;
  FichierDurees g;
  ASSERT_EQ(lireDurees(lf, g), LectureDurees::Ok);
  // Reads `f` again, as it has been installed in the meantime; both structures are then compared
  // in their freshly read state.
  lireDurees(octets, f);
  EXPECT_EQ(g.cellules, f.cellules);
  EXPECT_EQ(g.NomPartition, f.NomPartition);
}

TEST(DurFile, ItemOneGivesTheGeneralTempoNegated) {
  struct Cas {
    std::string premier;
    int32_t tempo;
  } cas[] = {{"0", 0}, {"96", -96}, {"-96", -96}, {" 120 ", -120}, {"99999999999", -2147483647}};
  // The result is minus the magnitude, so "96" and "-96" both give -96. A number too large for 32
  // bits is held at 2147483647 before the sign is applied, giving -2147483647.
  for (const Cas& c : cas) {
    FichierDurees f;
    ASSERT_EQ(lireDurees(fichier({"P", "1", ""}, c.premier), f), LectureDurees::Ok) << c.premier;
    EXPECT_EQ(f.TempoGeneral, c.tempo) << c.premier;
    EXPECT_EQ(installe(f).TempoGeneral, c.tempo);
  }
}

// Each case covers one rule applied to rows on reading. A row whose first cell starts with 127
// after its leading blanks is dropped with all three of its items, while 126 stays. A time
// signature split as "3", "4" is joined into "3/4" with an empty third cell, but "6" with nothing
// after it is left alone. A closing row of 2, 2, 2 means flats and 4, 4, 4 sharps; neither counts
// as a row, and without one the choice stays unset.
TEST(DurFile, RowsAsRead) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    std::vector<std::vector<std::string>> attendu;
    std::optional<bool> bemols;
  } cas[] = {
      {"bound rows, whatever their language",
       {"127 Borne", "", "", "60 - C5", "240", V, "127 Grens", "1", "2", "  127 Bound", "", "", "126 - F#10", "", ""},
       {{"60 - C5", "240", V}, {"126 - F#10", "", ""}},
       std::nullopt},
      {"leading blanks removed", {"  60 - C5", " 240", " ,,,,,,,"}, {{"60 - C5", "240", V}}, std::nullopt},
      {"a time signature of the older form",
       {"M", "3", "4", "M", "6/8", "", "M", "6", ""},
       {{"M", "3/4", ""}, {"M", "6/8", ""}, {"M", "6", ""}},
       std::nullopt},
      {"flats", {"P", "1", "", "2", "2", "2"}, {{"P", "1", ""}}, true},
      {"sharps", {"P", "1", "", "4", "4", "4"}, {{"P", "1", ""}}, false},
      {"no trailer: every row counts",
       {"P", "1", "", "60 - C5", "240", V},
       {{"P", "1", ""}, {"60 - C5", "240", V}},
       std::nullopt},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FichierDurees f;
    ASSERT_EQ(lireDurees(fichier(c.lignes), f), LectureDurees::Ok);
    EXPECT_EQ(f.NomsBemols, c.bemols);
    EXPECT_EQ(dur_test::lignes(installe(f)), c.attendu);
  }
}

TEST(DurFile, TheTrillColumnStaysWithItsRowsWhenABoundRowIsDropped) {
  // A bound row is written like any row but not read back: the trill and
  // staccato entries of the rows after it must move up with their rows.
  tl::Song s;
  dur_test::remplir(s, {{"P", "1", ""},
                        {"60 - C5", "240", "240"},
                        {"127 Borne", "", ""},
                        {"62 - D5", "240", "240"},
                        {"127 Borne", "", ""},
                        {"64 - E5", "480", "480"}});
  // Six rows, so seven entries. Rows 3 and 5 are dropped on reading: the mark of row 4 moves up by
  // one to 3 and that of row 6 by two to 4, while row 2 keeps its place. Four rows remain, hence
  // the size of 5 checked below.
  std::vector<std::string> trille(7, "");
  trille[2] = "T";
  trille[4] = "S1";
  trille[6] = "S2";
  EcritureDurees e;
  e.TrilleStaccato = &trille;
  FichierDurees f;
  ASSERT_EQ(lireDurees(ecrireDurees(s, e), f), LectureDurees::Ok);
  const tl::Song lue = installe(f);
  ASSERT_EQ(lue.NbreLignes, 4);
  ASSERT_EQ(f.TrilleStaccato.size(), 5u);
  EXPECT_EQ(lue.table.get(2, 1), "60 - C5");
  EXPECT_EQ(f.TrilleStaccato[2], "T");
  EXPECT_EQ(lue.table.get(3, 1), "62 - D5");
  EXPECT_EQ(f.TrilleStaccato[3], "S1");
  EXPECT_EQ(lue.table.get(4, 1), "64 - E5");
  EXPECT_EQ(f.TrilleStaccato[4], "S2");
}

TEST(DurFile, MissingBlocksArePassedOver) {
  // No error list, no listening block, no score, no local tempi.
  FichierDurees f;
  // Only the tempo, the staccato block and the rows are present. The nine staccato values land at
  // indices 0 to 8, the cursor row comes from "Staccato@2", and the closing 4, 4, 4 is not counted
  // as a row.
  ASSERT_EQ(lireDurees(items({"0", "Staccato@2", "1", "2", "3", "4", "5", "6", "7", "8",
                              "9", "P",          "1", "",  "P", "2", "",  "4", "4", "4"}),
                       f),
            LectureDurees::Ok);
  EXPECT_FALSE(f.avecEcoute);
  EXPECT_FALSE(f.avecTempoLocal);
  EXPECT_EQ(f.Staccato[8], 9);
  EcouteLue ecoute;
  ecoute.lu(f);
  EXPECT_FALSE(ecoute.enAttente());
  tl::Song s = installe(f);
  EXPECT_EQ(s.NbreLignes, 2);
  EXPECT_EQ(s.LigneCurseur, 2);
  // Every track gets the default listening settings.
  EXPECT_EQ(s.PisteCourante, 2);
  // Two tracks plus the unused entry 0.
  ASSERT_EQ(s.ReglagesEcoute.size(), 3u);
  for (size_t p = 1; p <= 2; ++p) {
    EXPECT_EQ(s.ReglagesEcoute[p].canal, 1);
    EXPECT_EQ(s.ReglagesEcoute[p].veloOffset, 0);
    EXPECT_EQ(s.ReglagesEcoute[p].transposition, 0);
    EXPECT_EQ(s.ReglagesEcoute[p].programme, 1);
    EXPECT_FALSE(s.ReglagesEcoute[p].muet);
  }
  EXPECT_EQ(s.TempoLocal[1].mesure, 0);
}

// The name is trimmed and cut down to what follows the last separator, with slash and backslash
// both counting. Where that leaves nothing, or only "..", the name becomes empty, so a path in the
// file cannot lead to another folder. The inputs also show that a file with a closing row but no
// music rows is accepted.
TEST(DurFile, TheScoreNameIsABareName) {
  struct Cas {
    std::string lu, garde;
  } cas[] = {{"Sonate", "Sonate"},
             {"  Sonate  ", "Sonate"},
             {"../../etc/passwd", "passwd"},
             {"C:\\Partitions\\Sonate", "Sonate"},
             {"..", ""},
             {"dossier/", ""},
             {"/", ""}};
  for (const Cas& c : cas) {
    FichierDurees f;
    std::string octets =
        items({"0", "FichierSco", c.lu, "FinFichierSco", "TempoLocal", "FinTempoLocal", "4", "4", "4"});
    ASSERT_EQ(lireDurees(octets, f), LectureDurees::Ok) << c.lu;
    EXPECT_EQ(f.NomPartition, c.garde) << c.lu;
  }
}

TEST(DurFile, TenThousandLocalTempiReadAndWriteWhole) {
  tl::Song s;
  dur_test::remplir(s, {{"P", "1"}});
  s.PisteCourante = 1;
  s.TempoLocal.assign(10001, {});
  // Fills every usable slot, so no entry with bar 0 marks the end and the writer has to stop at
  // the end of the table. The last field cycles through 0, 1 and -1 to cover both signs.
  for (int i = 1; i <= 10000; ++i) s.TempoLocal[static_cast<size_t>(i)] = {i, 60 + i % 100, i % 3 - 1};
  const std::string octets = ecrireDurees(s, {});
  FichierDurees f;
  ASSERT_EQ(lireDurees(octets, f), LectureDurees::Ok);
  ASSERT_EQ(f.TempoLocal.size(), 10000u);
  // The list as read counts from 0 while the song's table counts from 1, so index 9999 here
  // corresponds to slot 10000 there.
  EXPECT_EQ(f.TempoLocal[9999].mesure, 10000);
  EXPECT_EQ(ecrireDurees(installe(f), {}), octets);
}

TEST(DurFile, ACutOrHostileFileIsRefused) {
  const std::string g = golden();
  // Cuts the golden file just after the given text. The text must occur in the file, since a
  // failed find would make the length meaningless.
  auto jusqua = [&](const std::string& fin) { return g.substr(0, g.find(fin) + fin.size()); };
  std::string tempi = items({"0", "TempoLocal"});
  // One tempo more than the table holds. Items 1 and 2 come first and 10000 tempi of three items
  // run up to item 30002, so the refusal falls on item 30003, where the extra one begins.
  for (int i = 0; i <= 10000; ++i) tempi += items({"1", "120", "0"});
  tempi += items({"FinTempoLocal"});
  // What was wrong, and where: the item the reading stopped at (for a file
  // cut short, the one missing), the row of the file, the byte.
  struct Cas {
    const char* nom;
    std::string octets;
    LectureDurees attendu;
    EndroitDurees ou;
  } cas[] = {
      {"empty", "", LectureDurees::Vide, {}},
      {"blanks only", "  \r\n\r\n", LectureDurees::Vide, {}},
      {"not a durations file", "Bonjour\r\n", LectureDurees::Invalide, {1, 0, 0}},
      {"an open quote", "\"0", LectureDurees::Tronque, {1, 0, 0}},
      {"no row, not even the trailer", items({"0", "TempoLocal", "FinTempoLocal"}), LectureDurees::Tronque, {4, 1, 0}},
      {"no error-list path", jusqua("\"WegNomErrorKey\"\r\n"), LectureDurees::Tronque, {3, 0, 0}},
      {"in the staccato settings", jusqua("\"Staccato@5\"\r\n\"120\"\r\n"), LectureDurees::Tronque, {6, 0, 0}},
      {"in the listening block", jusqua("\"Ecouter\"\r\n\"1\"\r\n"), LectureDurees::Tronque, {16, 0, 0}},
      {"in the score name", jusqua("\"FichierSco\"\r\n"), LectureDurees::Tronque, {27, 0, 0}},
      {"in a local tempo", jusqua("\"TempoLocal\"\r\n\"1\"\r\n\"120\"\r\n"), LectureDurees::Tronque, {32, 0, 0}},
      {"before the end of the local tempi", jusqua("\"TempoLocal\"\r\n\"1\"\r\n\"120\"\r\n\"0\"\r\n"),
       LectureDurees::Tronque, {33, 0, 0}},
      {"in a row", jusqua("\"P\"\r\n\"1\"\r\n"), LectureDurees::Tronque, {39, 1, 0}},
      {"inside an item", jusqua("\"P\"\r\n\"1"), LectureDurees::Tronque, {38, 1, 0}},
      {"inside the last item", g.substr(0, g.size() - 3), LectureDurees::Tronque, {90, 18, 0}},
      {"a local tempo cut short", items({"0", "TempoLocal", "1", "120", "FinTempoLocal"}), LectureDurees::Invalide,
       {5, 0, 0}},
      {"more local tempi than the table holds", tempi, LectureDurees::HorsLimites, {30003, 0, 0}},
      {"bytes of another kind", std::string("\0\xff\x01\"", 4), LectureDurees::PasTexte, {0, 0, 0}},
      {"a nul further on", jusqua("\"FichierSco\"\r\n") + std::string("\"\0\"", 3), LectureDurees::PasTexte,
       {0, 0, jusqua("\"FichierSco\"\r\n").size() + 1}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FichierDurees f;
    EndroitDurees ou;
    EXPECT_EQ(lireDurees(c.octets, f, &ou), c.attendu);
    // A refused file must not leave rows behind, even when the error comes after many rows were
    // read.
    EXPECT_EQ(f.nbreLignes(), 0);
    // For an empty file no place is checked. For bytes that are not text the item and row stay 0
    // and only the byte offset tells where.
    if (c.ou.item > 0 || c.attendu == LectureDurees::PasTexte) {
      EXPECT_EQ(ou.item, c.ou.item);
      EXPECT_EQ(ou.ligne, c.ou.ligne);
      EXPECT_EQ(ou.octet, c.ou.octet);
    }
  }
}

// Every cut of a file is either refused or reads the rows before the cut.
TEST(DurFile, EveryCutOfTheGoldenFile) {
  const std::string g = golden();
  FichierDurees entier;
  ASSERT_EQ(lireDurees(g, entier), LectureDurees::Ok);
  // 15 is the length of the marker with its two quotes, so this is the offset just after the
  // closing quote. The 2 added in the loop covers CR LF; a prefix up to there holds no row item
  // and must be refused.
  const size_t debutLignes = g.find("\"FinTempoLocal\"") + 15;
  for (size_t n = 0; n < g.size(); ++n) {
    FichierDurees f;
    const LectureDurees r = lireDurees(std::string_view(g).substr(0, n), f);
    if (n <= debutLignes + 2) {  // up to the rows: cut
      EXPECT_NE(r, LectureDurees::Ok) << n;
      continue;
    }
    // Past the header a cut between two rows can still read as a complete file, because the
    // closing row is optional. Such a result must agree with the full reading cell by cell; the
    // bound allows for one extra row of three cells.
    if (r != LectureDurees::Ok) continue;
    ASSERT_LE(f.cellules.size(), entier.cellules.size() + 3) << n;
    for (size_t i = 0; i < f.cellules.size() && i < entier.cellules.size(); ++i)
      EXPECT_EQ(f.cellules[i], entier.cellules[i]) << n;
  }
}

// A double quote delimits items, so one inside a cell would end its item early and displace
// everything after it. The cell comes back with single quotes, and the note row behind it still
// has its own three cells.
TEST(DurFile, AQuoteInACellCannotShiftTheItems) {
  tl::Song s;
  dur_test::remplir(s, {{"P", "1"}, {"@ \"attention\"", "", ""}, {"60 - C5", "240", V}});
  FichierDurees f;
  ASSERT_EQ(lireDurees(ecrireDurees(s, {}), f), LectureDurees::Ok);
  EXPECT_EQ(dur_test::lignes(installe(f)),
            (std::vector<std::vector<std::string>>{{"P", "1", ""}, {"@ 'attention'", "", ""}, {"60 - C5", "240", V}}));
}

// The extension is replaced from the first dot of the file name, so "Sonate.en.cours" becomes
// "Sonate.Dur", while the dot in the folder "v1.2" is left alone. The warning flag is set whenever
// the path changed, even if only the case of the extension did.
TEST(DurFile, PathsOfDurationsFiles) {
  struct Cas {
    std::string choisi, ecrit;
    bool avertir;
  } cas[] = {
      {"/m/Sonate.Dur", "/m/Sonate.Dur", false}, {"/m/Sonate.txt", "/m/Sonate.Dur", true},
      {"/m/Sonate", "/m/Sonate.Dur", true},      {"/m/v1.2/Sonate", "/m/v1.2/Sonate.Dur", true},
      {"/m/Sonate.dur", "/m/Sonate.Dur", true},  {"Sonate.en.cours", "Sonate.Dur", true},
  };
  for (const Cas& c : cas) {
    // Starts from the opposite of the expected value, so a call that failed to set the flag would
    // be caught.
    bool avertir = !c.avertir;
    EXPECT_EQ(cheminDur(c.choisi, &avertir), c.ecrit) << c.choisi;
    EXPECT_EQ(avertir, c.avertir) << c.choisi;
  }
  // Recognising the extension ignores case, unlike cheminDur, which rewrites ".dur" to ".Dur" and
  // warns. "ur" and the empty string cover names shorter than the extension.
  for (const char* oui : {"a/b.Dur", "a/b.dur", "a/b.DUR", "x.dUr"}) EXPECT_TRUE(estCheminDur(oui)) << oui;
  for (const char* non : {"a/b.txt", "a/b.Du", "ur", ""}) EXPECT_FALSE(estCheminDur(non)) << non;
}

namespace {
struct Fichiers : ::testing::Test {
  testing_support::TempDir dossier;
  std::filesystem::path chemin(const std::string& nom) const { return dossier.path() / nom; }
  void ecrire(const std::string& nom, const std::string& octets) const {
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // method returns. Binary mode keeps CR LF as given on every platform.
    std::ofstream(chemin(nom), std::ios::binary) << octets;
  }
};
}  // namespace

TEST_F(Fichiers, ReadingErrorsOfTheFileSystem) {
  FichierDurees f;
  EXPECT_EQ(lireFichierDurees(chemin("absent.Dur"), f), LectureDurees::Introuvable);
  // A folder at the path exists but cannot be read as a file, so it must be told apart from a path
  // where nothing exists.
  std::filesystem::create_directory(chemin("dossier.Dur"));
  EXPECT_EQ(lireFichierDurees(chemin("dossier.Dur"), f), LectureDurees::ErreurFichier);
  ecrire("bon.Dur", golden());
  EXPECT_EQ(lireFichierDurees(chemin("bon.Dur"), f), LectureDurees::Ok);
}

TEST_F(Fichiers, OpeningSwapsTheSongInOnlyWhenTheWholeFileWasRead) {
  Durees d;
  tl::Song enMain;
  dur_test::remplir(enMain, grid_fixture::morceau(2));
  enMain.Modifie = true;
  enMain.PisteReference = 1;
  d.mesures.Comptage(enMain, Contexte{});
  const auto lignesAvant = dur_test::lignes(enMain);
  const auto nomsAvant = d.mesures.NomsMesuresPartition;
  const std::string g = golden();
  // Three ways to fail: cut halfway, not a durations file at all, and damaged only in the last
  // item. The last one shows that nothing is swapped in before the end has been checked.
  for (const std::string& mauvais : {g.substr(0, g.size() / 2), std::string("x"), g.substr(0, g.size() - 3)}) {
    ecrire("mauvais.Dur", mauvais);
    FichierDurees lu;
    GrillePort grille;
    EXPECT_NE(d.ouvrir(chemin("mauvais.Dur"), enMain, lu, Contexte{}, grille), LectureDurees::Ok);
    EXPECT_EQ(dur_test::lignes(enMain), lignesAvant);
    EXPECT_TRUE(enMain.Modifie);
    EXPECT_EQ(enMain.PisteReference, 1);
    EXPECT_EQ(d.mesures.NomsMesuresPartition, nomsAvant);
    EXPECT_FALSE(d.ecoute.enAttente());
  }

  // A good file: swapped in, numbered (track 2 gets its first bar line),
  // the cursor on the row it was written on, nothing to save.
  std::vector<std::string> lignes = {"P", "1", "", "M", "3/4", "", "!",       "",    "", "60 - C5", "240", V,
                                     "P", "2", "", "M", "3/4", "", "48 - C4", "720", V,  "4",       "4",   "4"};
  std::string octets = fichier(lignes);
  // Puts the cursor on row 7 of the file, the "48 - C4" of track 2. Numbering inserts a bar line
  // before it, so the cursor has to end up on row 8 to stay on the same note.
  octets.replace(octets.find("Staccato@1"), 10, "Staccato@7");
  ecrire("bon.Dur", octets);
  FichierDurees lu;
  GrillePort grille;
  ASSERT_EQ(d.ouvrir(chemin("bon.Dur"), enMain, lu, Contexte{}, grille), LectureDurees::Ok);
  EXPECT_EQ(dur_test::colonne(enMain, 1),
            (std::vector<std::string>{"P", "M", "!", "60 - C5", "P", "M", "!", "48 - C4"}));
  EXPECT_EQ(dur_test::colonne(enMain, 2),
            (std::vector<std::string>{"1", "3/4", "1 / 1", "240", "2", "3/4", "1 / 1", "720"}));
  EXPECT_EQ(enMain.LigneCurseur, 8);
  EXPECT_EQ(enMain.table.get(enMain.LigneCurseur, 1), "48 - C4");
  EXPECT_FALSE(enMain.Modifie);
  EXPECT_EQ(d.mesures.NbreMesures(enMain, app::EcranDurees), "1 / 1");
  EXPECT_EQ(enMain.PisteReference, 1);
}

TEST_F(Fichiers, ASaveWritesTheFilesListeningValuesUntilListeningAppliesThem) {
  Durees d;
  tl::Song s;
  ecrire("menuet.Dur", golden());
  FichierDurees lu;
  GrillePort grille;
  ASSERT_EQ(d.ouvrir(chemin("menuet.Dur"), s, lu, Contexte{}, grille), LectureDurees::Ok);
  // 1 is the default program; the file's 41 is still pending in d.ecoute.
  EXPECT_EQ(s.ReglagesEcoute[2].programme, 1) << "not applied yet";

  EcritureDurees e;
  e.FichierErreursBlo = lu.FichierErreursBlo;
  e.NomPartition = lu.NomPartition;
  e.NomsBemols = lu.NomsBemols.value_or(false);
  s.Modifie = true;
  ASSERT_TRUE(d.enregistrer(chemin("copie.Dur"), s, e));
  EXPECT_FALSE(s.Modifie);
  // Saving now must write the pending values. Writing the song's defaults instead would lose the
  // file's listening settings merely by opening and saving it.
  EXPECT_EQ(tl::readWholeFile(chemin("copie.Dur")), golden());

  // Once applied, the song's settings are the ones written.
  d.ecoute.appliquer(s);
  EXPECT_EQ(s.ReglagesEcoute[2].programme, 41);
  s.ReglagesEcoute[2].programme = 5;
  ASSERT_TRUE(d.enregistrer(chemin("copie.Dur"), s, e));
  FichierDurees relu;
  ASSERT_EQ(lireFichierDurees(chemin("copie.Dur"), relu), LectureDurees::Ok);
  // The second track's fourth number is now the edited program, 5, and its other four values are
  // those of the file. After appliquer, a save follows the song.
  EXPECT_EQ(relu.ValeursEcoute, (std::vector<int32_t>{1, 0, 0, 1, 0, 2, 10, -12, 5, -1}));
}

TEST_F(Fichiers, AFailedSaveKeepsTheWorkChangedAndTheTargetAsItWas) {
  Durees d;
  Chanson c;
  c.s.Modifie = true;
  // A folder already standing under the target's name makes the save fail, whatever the rights of
  // the user running the tests.
  std::filesystem::create_directory(chemin("cible.Dur"));
  std::error_code ec;
  EXPECT_FALSE(d.enregistrer(chemin("cible.Dur"), c.s, c.e, &ec));
  EXPECT_TRUE(ec);
  EXPECT_TRUE(c.s.Modifie);
  EXPECT_TRUE(std::filesystem::is_directory(chemin("cible.Dur")));
  // The second failure has another cause, a parent folder that does not exist, and is called
  // without an error code, which is optional.
  EXPECT_FALSE(d.enregistrer(chemin("absent") / "x.Dur", c.s, c.e));
  EXPECT_TRUE(c.s.Modifie);
  // Nothing is left beside the target.
  size_t fichiers = 0;
  for ([[maybe_unused]] const auto& entree : std::filesystem::directory_iterator(dossier.path())) ++fichiers;
  // The one entry is the folder "cible.Dur" itself. A temporary file left by either attempt, or a
  // newly created "absent" folder, would raise the count.
  EXPECT_EQ(fichiers, 1u);
}
