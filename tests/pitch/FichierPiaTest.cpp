// The piano work file on its own: the layout written line for line, what
// the reader takes from each part, and the files it refuses whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pitch/FichierPia.h"

using namespace pitch;

namespace {

// One item a line, as the file holds them.
std::string lignes(const std::vector<std::string>& v) {
  // Each item gets its own CRLF, the last one included, so cutting a list short gives a file that
  // ends cleanly after a whole line. Texts must be passed with their quotes already on, since none
  // are added here; an empty list gives an empty string.
  std::string s;
  for (const std::string& i : v) s += i + "\r\n";
  return s;
}
// Same line form as lignes, so the two can be joined with + to build files too long to list. A
// count of 0 gives an empty string.
std::string repeter(const std::string& item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item + "\r\n";
  return s;
}

// One track of three notes, no bar line tapped, keyboard 23 to 106.
const std::string kExemple = lignes({"37273728", "\"Sonate\"", "25125169", "23", "106", "2", "60", "-60", "64",
                                     "-64", "67", "-67", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1",
                                     "0", "-282828"});

// The in-memory twin of kExemple. NbrePistes is 2 for one played track because the free track
// counts too: track 1 holds the six codes and track 2 stays empty. No bar mark is set here, yet
// the written form is expected to carry one, bar 1 of track 1.
FichierPia exemple() {
  FichierPia f;
  f.NomPartition = "Sonate";
  f.NoteExtremeBasse = 23;
  f.NoteExtremeHaute = 106;
  f.NbrePistes = 2;
  f.enr.vider();
  for (int16_t c : {60, -60, 64, -64, 67, -67}) f.enr.stocker(1, c);
  return f;
}

// A track the table does not hold gives an empty list instead of an out-of-range read, so tests
// can ask for a track the reader may not have made. Only the upper end is checked: piste must not
// be negative.
std::vector<int16_t> codes(const FichierPia& f, int piste) {
  return piste < static_cast<int>(f.enr.CodesPiste.size()) ? f.enr.CodesPiste[static_cast<size_t>(piste)]
                                                            : std::vector<int16_t>{};
}
// Marks of a track as (bar, PisteBarre) after the count.
std::vector<std::pair<int32_t, int32_t>> marques(const FichierPia& f, int piste) {
  // Entry 0 of a track's bars is the count and the marks start at entry 1. A count of 0 or below
  // gives an empty list.
  std::vector<std::pair<int32_t, int32_t>> v;
  for (int32_t j = 1; j <= f.enr.barre(piste, 0); ++j) v.emplace_back(f.enr.barre(piste, j), f.enr.pisteBarre(piste, j));
  return v;
}

using Marques = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace

// Checks writing and reading separately against the same literal, then writes what was read, so an
// error made the same way in both directions cannot cancel out. In the literal, the first -31200
// closes track 1 and the second closes the empty track 2.
TEST(PiaFile, TheExampleIsWrittenLineForLineAndReadBack) {
  EXPECT_EQ(ecrirePia(exemple()), kExemple);

  FichierPia f;
  ASSERT_EQ(lirePia(kExemple, f), LecturePia::Ok);
  EXPECT_EQ(f.NomPartition, "Sonate");
  EXPECT_TRUE(f.avecNomPartition);
  EXPECT_TRUE(f.avecExtremes);
  EXPECT_EQ(f.NoteExtremeBasse, 23);
  EXPECT_EQ(f.NoteExtremeHaute, 106);
  EXPECT_EQ(f.NbrePistes, 2);
  EXPECT_EQ(codes(f, 1), (std::vector<int16_t>{60, -60, 64, -64, 67, -67}));
  EXPECT_TRUE(codes(f, 2).empty());
  EXPECT_EQ(marques(f, 1), (Marques{{1, 0}}));
  // Recording resumes in the track before the free one: 2 tracks counted, so track 1, at its only
  // mark, which is bar 1.
  EXPECT_EQ(f.PisteCourante, 1);
  EXPECT_EQ(f.IndexBarre, 1);
  EXPECT_EQ(f.NumeroMesure, 1);
  EXPECT_EQ(ecrirePia(f), kExemple);
}

TEST(PiaFile, TwoTracksOfMarksAndTheFreeTracksCodesRoundTrip) {
  FichierPia f = exemple();
  f.NbrePistes = 3;
  for (int16_t c : {62, -62, 6, -6, 6, -6}) f.enr.stocker(2, c);
  f.enr.stocker(3, 50);  // the free track's codes are written like any track's
  // Entry 0 raises the count to 2 and entry 2 gets bar 5; entry 1 is not touched and is expected
  // to come out as bar 1, hence the pairs 1,0 and 5,0 below.
  f.enr.setBarre(1, 0, 2);
  f.enr.setBarre(1, 2, 5);
  f.enr.setBarre(2, 0, 2);
  f.enr.setBarre(2, 1, 1);
  f.enr.setBarre(2, 2, 3);
  f.enr.setPisteBarre(2, 2, 2);  // set with the marking button
  const std::string octets = ecrirePia(f);
  // The searched piece starts at the end of track 2's codes, to pin down the free track's single
  // 50 and both mark lists. Each list is a negative count, a 0, then bar and PisteBarre pairs: -2,
  // 0, then 1,0 and 3,2 for track 2. -272727 stands between the lists and -282828 after the last.
  EXPECT_NE(octets.find("\r\n-31200\r\n50\r\n-31200\r\n-554432\r\n\"\"\r\n"
                        "-2\r\n0\r\n1\r\n0\r\n5\r\n0\r\n-272727\r\n-2\r\n0\r\n1\r\n0\r\n3\r\n2\r\n-282828\r\n"),
            std::string::npos)
      << octets;

  FichierPia lu;
  ASSERT_EQ(lirePia(octets, lu), LecturePia::Ok);
  EXPECT_EQ(codes(lu, 2), (std::vector<int16_t>{62, -62, 6, -6, 6, -6}));
  EXPECT_EQ(codes(lu, 3), (std::vector<int16_t>{50}));
  EXPECT_EQ(marques(lu, 1), (Marques{{1, 0}, {5, 0}}));
  EXPECT_EQ(marques(lu, 2), (Marques{{1, 0}, {3, 2}}));
  EXPECT_EQ(marques(lu, 3), Marques{}) << "the free track gets no marks";
  EXPECT_EQ(ecrirePia(lu), octets);
}

TEST(PiaFile, WhatTheReaderTakesFromEachPart) {
  // The form of the marks is settled by the first count and holds for the tracks after it. A
  // positive count means bare bar numbers, so 2, 1, 4 gives bars 1 and 4 with PisteBarre 0; a
  // negative one means pairs. A first count of 0 is decided by the next line: another 0 means
  // pairs, the track's end means single values. Track 1 gets bar 1 when the file holds no marks at
  // all, but an explicit count of 0 leaves it with none.
  struct Cas {
    const char* nom;
    std::string octets;
    bool nom_, extremes;
    int pistes;
    std::vector<int16_t> piste1;
    Marques marques1, marques2;
  } cas[] = {
      {"no name, no extremes: the track count first", lignes({"2", "60", "-60", "-31200", "-31200", "-554432", "\"\""}),
       false, false, 2, {60, -60}, {{1, 0}}, {}},
      {"extremes without a name", lignes({"25125169", "21", "108", "1", "-31200", "-554432", "\"\""}), false, true,
       1, {}, {{1, 0}}, {}},
      {"zeros in the codes are skipped",
       lignes({"2", "0", "60", "0", "-60", "0", "-31200", "0", "-31200", "-554432", "\"\""}), false, false, 2,
       {60, -60}, {{1, 0}}, {}},
      {"a file ending right after the codes", lignes({"2", "60", "-31200", "-31200", "-554432"}), false, false, 2,
       {60}, {{1, 0}}, {}},
      {"marks as single values (a positive first count)",
       lignes({"3", "60", "-31200", "61", "-31200", "-31200", "-554432", "\"\"", "2", "1", "4", "-272727", "1", "1",
               "-282828"}),
       false, false, 3, {60}, {{1, 0}, {4, 0}}, {{1, 0}}},
      {"a first count 0 followed by 0 reads as pairs",
       lignes({"3", "60", "-31200", "61", "-31200", "-31200", "-554432", "\"\"", "0", "0", "-272727", "-1", "0", "6",
               "3", "-282828"}),
       false, false, 3, {60}, {}, {{6, 3}}},
      {"a first count 0 followed by its track's end reads as single values",
       lignes({"3", "60", "-31200", "61", "-31200", "-31200", "-554432", "\"\"", "0", "-272727", "2", "1", "9",
               "-282828"}),
       false, false, 3, {60}, {}, {{1, 0}, {9, 0}}},
      {"a value after the end of the marks is not read",
       lignes({"2", "60", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1", "0", "-282828", "x"}), false, false,
       2, {60}, {{1, 0}}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FichierPia f;
    // A name is put in beforehand so that a file without one must be seen to clear it, not merely
    // leave it alone.
    f.NomPartition = "avant";
    ASSERT_EQ(lirePia(c.octets, f), LecturePia::Ok);
    EXPECT_EQ(f.avecNomPartition, c.nom_);
    EXPECT_EQ(f.avecExtremes, c.extremes);
    EXPECT_EQ(f.NbrePistes, c.pistes);
    EXPECT_EQ(codes(f, 1), c.piste1);
    EXPECT_EQ(marques(f, 1), c.marques1);
    EXPECT_EQ(marques(f, 2), c.marques2);
    if (!c.nom_) {
      EXPECT_EQ(f.NomPartition, "");
    }
  }
}

TEST(PiaFile, RecordingResumesInTheLastTrackAtItsLastMark) {
  // Three tracks counted, so track 2 is the last recorded one. Its three marks are bars 1, 4 and
  // 7: the index to resume at is 3 and the bar number 7, which differ on purpose so that one
  // cannot be mistaken for the other.
  const std::string octets = lignes({"3", "60", "-31200", "61", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1",
                                     "0", "-272727", "-3", "0", "1", "0", "4", "0", "7", "0", "-282828"});
  FichierPia f;
  ASSERT_EQ(lirePia(octets, f), LecturePia::Ok);
  EXPECT_EQ(f.PisteCourante, 2);
  EXPECT_EQ(f.IndexBarre, 3);
  EXPECT_EQ(f.NumeroMesure, 7);
  // The next bar line tapped in that track is its fourth mark, bar 8.
  EXPECT_EQ(f.enr.barre(2, f.IndexBarre + 1), 0);

  // A last track without marks resumes before its first mark, in bar 1.
  FichierPia g;
  // This file stops after the codes. The bar 1 given by default goes to track 1 only, so track 2
  // has no mark to resume at.
  ASSERT_EQ(lirePia(lignes({"3", "60", "-31200", "61", "-31200", "-31200", "-554432", "\"\""}), g), LecturePia::Ok);
  EXPECT_EQ(g.PisteCourante, 2);
  EXPECT_EQ(g.IndexBarre, 0);
  EXPECT_EQ(g.NumeroMesure, 1);
}

TEST(PiaFile, TheScoreNameIsTakenAsABareName) {
  // Only what follows the last slash or backslash is kept, both separators counting on every
  // platform, and outer spaces go. A name that is nothing but ".." or a separator ends up empty,
  // and the file is still read.
  struct Cas {
    const char* ecrit;
    const char* lu;
  } cas[] = {{"  Sonate  ", "Sonate"},
             {"../../etc/Sonate", "Sonate"},
             {"C:\\Partitions\\Sonate", "Sonate"},
             {"..", ""},
             {"/", ""}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecrit);
    FichierPia f;
    const std::string octets =
        lignes({"37273728", std::string("\"") + c.ecrit + "\"", "1", "-31200", "-554432", "\"\""});
    ASSERT_EQ(lirePia(octets, f), LecturePia::Ok);
    EXPECT_EQ(f.NomPartition, c.lu);
  }
  // A double quote in the name in hand cannot cut the file.
  FichierPia f = exemple();
  // Double quotes delimit texts in the file, so the writer turns those inside the name into single
  // quotes. The name therefore does not come back identical; the codes after it must.
  f.NomPartition = "La \"grande\"";
  FichierPia lu;
  ASSERT_EQ(lirePia(ecrirePia(f), lu), LecturePia::Ok);
  EXPECT_EQ(lu.NomPartition, "La 'grande'");
  EXPECT_EQ(codes(lu, 1), codes(f, 1));
}

TEST(PiaFile, AFileThatIsCutOrHoldsTooMuchIsRefusedWhole) {
  const std::string tete = lignes({"37273728", "\"Sonate\"", "25125169", "23", "106"});
  // Closes one track, ends the codes and adds the empty text, with no mark lists after it.
  const std::string marquesVides = lignes({"-31200", "-554432", "\"\""});
  // The expected results separate a file that stops early (Tronque), a value that cannot be one
  // (Invalide) and a well-formed value too big for the tables (HorsLimites). The binary case
  // passes its length, 10, because its zero bytes would otherwise end the string. A count of
  // -10001 is refused although no marks follow it, while 10001 values are refused although the
  // count says 1. A hundred separators bring the last list to track 101.
  struct Cas {
    const char* nom;
    std::string octets;
    LecturePia attendu;
  } cas[] = {
      {"empty", "", LecturePia::Vide},
      {"cut in the header", lignes({"37273728", "\"Sonate\"", "25125169", "23"}), LecturePia::Tronque},
      {"cut in the codes", tete + lignes({"2", "60", "-60", "-31200"}), LecturePia::Tronque},
      {"cut in the marks", tete + lignes({"2", "60", "-31200", "-31200", "-554432", "\"\"", "-2", "0", "1", "0"}),
       LecturePia::Tronque},
      {"cut inside a pair", tete + lignes({"2", "60", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "1"}),
       LecturePia::Tronque},
      {"not a number", tete + lignes({"2", "60", "abc", "-31200", "-554432"}), LecturePia::Invalide},
      {"a text for the track count", lignes({"\"deux\"", "-31200", "-554432"}), LecturePia::Invalide},
      {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), LecturePia::PasTexte},
      {"a code beyond 16 bits", tete + lignes({"2", "40000", "-31200", "-31200", "-554432"}), LecturePia::Invalide},
      {"no track", tete + lignes({"0", "-554432"}), LecturePia::Invalide},
      {"a negative track count", tete + lignes({"-5", "-554432"}), LecturePia::Invalide},
      {"an extreme note beyond the keys", lignes({"25125169", "23", "300", "1", "-31200", "-554432"}),
       LecturePia::Invalide},
      {"more tracks than the bar tables", tete + lignes({"102"}) + marquesVides, LecturePia::HorsLimites},
      {"a track count without bound", tete + lignes({"2000000000"}) + marquesVides, LecturePia::HorsLimites},
      {"codes beyond the last track", tete + lignes({"1", "60", "-31200", "61", "-31200", "-554432"}),
       LecturePia::HorsLimites},
      {"95,999 codes and one more in a track",
       tete + lignes({"2"}) + repeter("60", EnregistrementPiano::kCodesParPiste + 1) + marquesVides,
       LecturePia::HorsLimites},
      {"a mark count beyond the table",
       tete + lignes({"2", "60", "-31200", "-31200", "-554432", "\"\"", "-10001", "0", "-282828"}),
       LecturePia::HorsLimites},
      {"more marks than the table",
       tete + lignes({"2", "60", "-31200", "-31200", "-554432", "\"\"", "1"}) + repeter("1", 10001) +
           lignes({"-282828"}),
       LecturePia::HorsLimites},
      {"marks for more than 100 tracks",
       tete + lignes({"2", "60", "-31200", "-31200", "-554432", "\"\""}) + repeter("-272727", 100) +
           lignes({"-1", "0", "1", "0", "-282828"}),
       LecturePia::HorsLimites},
      {"a bar number beyond 32 bits",
       tete + lignes({"2", "60", "-31200", "-31200", "-554432", "\"\"", "-1", "0", "99999999999", "0", "-282828"}),
       LecturePia::Invalide},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Rebuilt for each case, with contents unlike those of the files read, so that anything copied
    // before a refusal would show in the bytes written afterwards.
    FichierPia f = exemple();
    f.enr.setBarre(1, 0, 1);
    EXPECT_EQ(lirePia(c.octets, f), c.attendu);
    // What was in hand stays as it was.
    EXPECT_EQ(ecrirePia(f), kExemple);
  }
  // The largest file the tables hold is read.
  FichierPia f;
  // The accepting side of the limit: one code more is refused in the cases above. Two tracks are
  // counted but only one is closed, which the reader accepts.
  EXPECT_EQ(lirePia(tete + lignes({"2"}) + repeter("60", EnregistrementPiano::kCodesParPiste) + marquesVides, f),
            LecturePia::Ok);
  EXPECT_EQ(f.enr.NbreCodesPiste(1), EnregistrementPiano::kCodesParPiste);
}

TEST(PiaFile, TheNameWrittenEndsInPia) {
  // Only the exact ending ".Pia" is kept, case included. Otherwise the file name is cut at its
  // first dot, so a.b.txt becomes a.Pia, while dots in folder names are left alone. The warning is
  // due whenever the name changes.
  struct Cas {
    const char* choisi;
    const char* ecrit;
    bool avertir;
  } cas[] = {
      {"/m/chant.Pia", "/m/chant.Pia", false},  {"/m/chant", "/m/chant.Pia", true},
      {"/m/chant.txt", "/m/chant.Pia", true},   {"/m/chant.pia", "/m/chant.Pia", true},
      {"/my.music/chant", "/my.music/chant.Pia", true}, {"/m/a.b.txt", "/m/a.Pia", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.choisi);
    // Starts as the opposite of the expected value, so cheminPia has to write the flag in both
    // outcomes.
    bool avertir = !c.avertir;
    EXPECT_EQ(cheminPia(c.choisi, &avertir), c.ecrit);
    EXPECT_EQ(avertir, c.avertir);
  }
}

TEST(PiaFile, AWriteThatCannotSucceedLeavesTheOldFile) {
  // Two levels that are expected not to exist: the write must fail and report it rather than
  // create the folders.
  const auto dossier = std::filesystem::temp_directory_path() / "trelludio-pia-absent" / "x";
  std::error_code ec;
  EXPECT_FALSE(enregistrerPia(dossier / "chant.Pia", exemple(), &ec));
  EXPECT_TRUE(ec);
  FichierPia trop = exemple();
  // One track over the limit, in a folder that does exist, so the refusal comes from the contents;
  // no file may be left behind.
  trop.NbrePistes = kMaxPistesPia + 1;
  EXPECT_FALSE(enregistrerPia(std::filesystem::temp_directory_path() / "trelludio-pia-trop.Pia", trop, &ec));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "trelludio-pia-trop.Pia"));
}

TEST(PiaFile, MarksAllTakenBackStayTakenBack) {
  // Counts of 0 and -1 must be written alike, as 0 followed by 0. That second 0 makes the reader
  // take the list as an explicit empty one in pair form, instead of giving track 1 its default bar
  // 1.
  for (int32_t compte : {0, -1}) {
    SCOPED_TRACE(compte);
    FichierPia f = exemple();
    f.enr.setBarre(1, 0, compte);
    const std::string octets = ecrirePia(f);
    // Compares everything from the end of the codes to the end of the file, so a stray mark or
    // separator would fail too.
    EXPECT_EQ(octets.substr(octets.find("-554432")), lignes({"-554432", "\"\"", "0", "0", "-282828"}));
    FichierPia lu;
    ASSERT_EQ(lirePia(octets, lu), LecturePia::Ok);
    EXPECT_EQ(lu.enr.barre(1, 0), 0) << "no mark is given back to track 1";
    EXPECT_EQ(lu.IndexBarre, 0);
    EXPECT_EQ(lu.NumeroMesure, 1);
  }
}
