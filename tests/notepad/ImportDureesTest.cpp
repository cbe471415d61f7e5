// The Notepad durations import on the App as it is wired: the *.Dur, then
// the text, merged bar by bar into the durations table; the stops at the
// bar at fault, the correction box and the resume, the end of the import,
// the files it will not read and the text written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/SafeFile.h"
#include "notepad/EssaiDurees.h"
#include "notepad/TexteDurees.h"
#include "support/TestApp.h"

namespace {

const std::string V = ",,,,,,,";

using Essai = testing_support::EssaiDurees;

class ImportDureesTest : public ::testing::Test, public Essai {};

}  // namespace

TEST_F(ImportDureesTest, EachBarRowGivesItsNotesTheirDurations) {
  const std::vector<std::string> blanches = {"480", "480"};
  struct Cas {
    const char* texte;
    std::vector<std::string> mesure1;          // column 2 of rows 4-7
    std::vector<std::string> mesure2;          // column 2 from row 9 on
    std::vector<std::string> suivantes2 = {};  // column 3 from row 9 on, when given
    bool deuxPistes = false;
    std::vector<std::string> piste2 = {};                // column 2 of rows 14-15 of the second track
    std::vector<std::string> suivantes1 = {V, V, V, V};  // column 3 of rows 4-7
  };
  const std::vector<Cas> cas = {
      {"rrrr\r\nbb\r\n", {"240", "240", "240", "240"}, blanches},
      {"c+drrr\nbb\n", {"180", "240", "240", "240"}, blanches},
      {"r-crrr\nbb\n", {"120", "240", "240", "240"}, blanches},
      {"rerrr\nbb\n", {"360", "240", "240", "240"}, blanches},
      {"reerrr\nbb\n", {"420", "240", "240", "240"}, blanches},
      {"qerrr\nbb\n", {"23", "240", "240", "240"}, blanches},
      {"c+grrr\nbb\n", {"140", "240", "240", "240"}, blanches},
      {"c+d+grrr\nbb\n", {"200", "240", "240", "240"}, blanches},
      {"jrrr\nbb\n", {V, "240", "240", "240"}, blanches},
      {"n=160\nnnnn\nbb\n", {"160", "160", "160", "160"}, blanches},
      {"'un commentaire\nrrrr\n'mouvement lent\nbb\n", {"240", "240", "240", "240"}, blanches},
      {"RR RR\nb b\n", {"240", "240", "240", "240"}, blanches},
      // "h": the letter after it is the note's following duration.
      {"rrrr\nrhcr\n", {"240", "240", "240", "240"}, {"240", "240"}, {"120", V}},
      // A dotted quarter and a thirty-second, then the trill over the two:
      // twelve notes of 30 alternating.
      {"rrrr\nretl\n", {"240", "240", "240", "240"}, std::vector<std::string>(12, "30")},
      // The second track: its "p2" row passes the "P" row, the next row
      // fills its bar.
      {"rrrr\nbb\np2\nbb\n", {"240", "240", "240", "240"}, blanches, {}, true, blanches},
      // "f" last: the notes not reached keep no value.
      {"rrf\nbb\n", {"240", "240", V, V}, blanches},
      // Staccato and ";" on the note before them: after a letter, a dot, a sum.
      {"rrr.r\nbb\n", {"240", "240", "120", "240"}, blanches, {}, false, {}, {V, V, "240", V}},
      {"r;rrr\nbb\n", {"180", "240", "240", "240"}, blanches, {}, false, {}, {"240", V, V, V}},
      {"rre.rr\nbb\n", {"240", "120", "240", "240"}, blanches, {}, false, {}, {V, "360", V, V}},
      {"rc+c.rr\nbb\n", {"240", "120", "240", "240"}, blanches, {}, false, {}, {V, "240", V, V}},
  };
  for (const Cas& c : cas) {
    Essai e;
    e.importer(c.texte, "durees.txt", c.deuxPistes ? e.durDeuxPistes() : std::string());
    EXPECT_EQ(e.col2(4, 7), c.mesure1) << c.texte;
    for (size_t i = 0; i < c.suivantes1.size(); ++i)
      EXPECT_EQ(e.cell(4 + static_cast<int32_t>(i), 3), c.suivantes1[i]) << c.texte << " row " << 4 + i;
    const int32_t fin2 = 8 + static_cast<int32_t>(c.mesure2.size());
    EXPECT_EQ(e.col2(9, fin2), c.mesure2) << c.texte;
    if (!c.deuxPistes) {
      EXPECT_EQ(e.a.song.NbreLignes, fin2) << c.texte;
    }
    for (size_t i = 0; i < c.suivantes2.size(); ++i)
      EXPECT_EQ(e.cell(9 + static_cast<int32_t>(i), 3), c.suivantes2[i]) << c.texte << " row " << 9 + i;
    if (c.deuxPistes) {
      EXPECT_EQ(e.cell(11, 1), "P") << c.texte;
      EXPECT_EQ(e.col2(14, 15), c.piste2) << c.texte;
    }
    EXPECT_TRUE(e.montre(622)) << c.texte;
    EXPECT_FALSE(e.a.ModeBlocNotes) << c.texte;
    EXPECT_FALSE(e.a.grid.GrilleOccupee() || e.a.grid.PositionnerBloque() || e.a.TraitementEnCours) << c.texte;
  }
}

// A trill grows its bar by the pasted pairs: the letters after it time the
// notes after the trill, and the next bar is the next bar of the grown table.
TEST_F(ImportDureesTest, TheLettersAfterATrillTimeTheNotesAfterIt) {
  using Rangees = std::vector<std::string>;  // "column 1 | column 2"
  // Rows joined in order; a trill is its two notes of 30, six times.
  struct Morceaux {
    Rangees v;
    Morceaux& operator+(const Rangees& r) {
      v.insert(v.end(), r.begin(), r.end());
      return *this;
    }
  };
  auto trille = [](const std::string& principale, const std::string& auxiliaire) {
    Rangees v;
    for (int i = 0; i < 6; ++i) v.insert(v.end(), {principale + " | 30", auxiliaire + " | 30"});
    return v;
  };
  const Rangees mesure1 = {"! | 1 / 1"};
  const Rangees mesure2 = {"! | 2 / 2", "60 - C5 | 240", "62 - D5 | 240", "64 - E5 | 240"};
  struct Cas {
    const char* texte;
    bool deuxiemeMesure;
    Rangees rangees;  // from row 3, the first bar line, on
  };
  const std::vector<Cas> cas = {
      // F5 and G5 trilled from a dotted quarter in thirty-seconds, then A5
      // a quarter plus an eighth less a thirty-second: 360 + 330.
      {"retlr+c-t\n", false, (Morceaux{mesure1} + trille("65 - F5", "67 - G5") + Rangees{"69 - A5 | 330"}).v},
      {"retlr+c-t\nrrr\n", true,
       (Morceaux{mesure1} + trille("65 - F5", "67 - G5") + Rangees{"69 - A5 | 330"} + mesure2).v},
      // The trill on the bar's last two notes, then the next bar.
      {"rretl\nrrr\n", true, (Morceaux{mesure1} + Rangees{"65 - F5 | 240"} + trille("67 - G5", "69 - A5") + mesure2).v},
  };
  for (const Cas& c : cas) {
    Essai e;
    e.importer(c.texte, "durees.txt", e.durTroisQuarts(c.deuxiemeMesure));
    Rangees rangees;
    for (int32_t r = 3; r <= e.a.song.NbreLignes; ++r) rangees.push_back(e.cell(r, 1) + " | " + e.cell(r, 2));
    EXPECT_EQ(rangees, c.rangees) << c.texte;
    EXPECT_TRUE(e.montre(622)) << c.texte << ": " << e.a.blocNotes.MessageBlocNotes;
    EXPECT_FALSE(e.a.ModeBlocNotes) << c.texte;
  }
}

TEST_F(ImportDureesTest, ABarThatDoesNotFitStopsTheMergeThere) {
  struct Cas {
    const char* texte;
    int message;
    int32_t rangee;  // the Notepad row marked red
  };
  const std::vector<Cas> cas = {
      {"rrr\nbb\n", 631, 1},
      {"rrrrr\nbb\n", 621, 1},
      {"rrrr\nb\n", 631, 2},
      {"errr\nbb\n", 632, 1},
      {"+rrr\nbb\n", 635, 1},
      {"hrrr\nbb\n", 727, 1},
      {"rrrh\nbb\n", 728, 1},
      {"rrrk\nbb\n", 620, 1},
      {"rrfr\nbb\n", 637, 1},
      {"rrrr\n", 643, 1},
      {"r+krr\nbb\n", 636, 1},
      {"rrhkr\nbb\n", 730, 1},
      {"/3rrrr\nbb\n", 1077, 1},
      {"rrrr\nbb\nrr\n", 644, 3},
      // A "/" after the first character: refused with a message, no walk
      // back to the signature.
      {"r/3/4rrr\nbb\n", 1077, 1},
      // A signature that gives the bar no length, a value of "n" that no
      // note can take: refused, never cut down or written.
      {"/0/0rrrr\nbb\n", 1077, 1},
      {"/3/rrrr\nbb\n", 1077, 1},
      {"/99999999999/4rrrr\nbb\n", 1077, 1},
      {"n=99999999999\nnnnn\nbb\n", 620, 1},
      {"rrrr\nn=0\nbb\n", 620, 2},
  };
  for (const Cas& c : cas) {
    Essai e;
    app::App& a = e.a;
    e.importer(c.texte);
    EXPECT_EQ(a.blocNotes.MessageBlocNotes, a.texts[c.message]) << c.texte;
    EXPECT_EQ(a.blocNotes.RangeeBlocNotes, c.rangee) << c.texte;
    EXPECT_EQ(a.grid.Fg2(1).cell(c.rangee, 1).back, plat::kRed) << c.texte;
    EXPECT_FALSE(a.grid.GrilleOccupee() || a.grid.PositionnerBloque() || a.TraitementEnCours) << c.texte;
    const bool fin = c.message == 643 || c.message == 644;
    EXPECT_EQ(a.ModeBlocNotes, !fin) << c.texte;
    EXPECT_EQ(a.blocNotes.ImportBlocNotesEnCours, !fin) << c.texte;
    int signatures = 0;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) signatures += a.song.table.get(r, 1) == "M";
    EXPECT_EQ(signatures, 1) << c.texte << ": the file's own signature alone";
  }
}

TEST_F(ImportDureesTest, ATimeSignatureOpensItsBar) {
  importer("/3/4rrr\nbb\n");
  // The bar has four notes: the row stops, but the signature row is in.
  EXPECT_EQ(a.blocNotes.MessageBlocNotes, a.texts[631]);
  a.song.Modifie = false;
  importer("/2/4rrrr\nbb\n");
  ASSERT_EQ(cell(4, 1), "M");
  EXPECT_EQ(cell(4, 2), "2/4");
  EXPECT_EQ(col2(5, 8), (std::vector<std::string>{"240", "240", "240", "240"}));
}

TEST_F(ImportDureesTest, ABarOpeningWithASignaturePassesTheBoxAndIsMerged) {
  importer("/2/4rrr\nbb\n");
  ASSERT_EQ(a.blocNotes.MessageBlocNotes, a.texts[631]);
  EXPECT_EQ(a.form.ctl("txtPalm").caption, "/2/4rrr");
  a.blocNotes.correction.SelStart = 7;
  taper("r");
  touche(plat::vk::Escape);
  EXPECT_FALSE(montre(601));
  EXPECT_EQ(a.blocNotes.durees.textePalm(1), "/2/4rrrr");
  ASSERT_EQ(cell(4, 1), "M");
  EXPECT_EQ(cell(4, 2), "2/4");
  EXPECT_EQ(col2(5, 8), (std::vector<std::string>{"240", "240", "240", "240"}));
  EXPECT_TRUE(montre(622));
  EXPECT_FALSE(a.ModeBlocNotes);
}

// The box's text is UTF-8 whether the text was stored in UTF-8 or in
// Windows-1252, and a character typed into it too: a refused character is
// named whole, and the caret counts characters.
TEST_F(ImportDureesTest, TheRefusedCharacterIsNamedWhole) {
  struct Cas {
    const char* nom;
    std::string texte;
    int32_t caret;
    int touche;  // typed at the caret
    std::string boite;
  };
  const std::vector<Cas> cas = {
      {"UTF-8 text", "rérr\nbb\n", 2, 'c', "récrr"},
      {"Windows-1252 text", "r\xE9rr\nbb\n", 2, 'c', "récrr"},
      {"typed", "rrr\nbb\n", 1, 0xE9, "rérr"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Essai e;
    e.importer(c.texte);
    e.t.dialogs.shown.clear();
    e.a.blocNotes.correction.SelStart = c.caret;
    e.a.controlKeyPress["txtPalm"](-1, c.touche);
    EXPECT_EQ(e.a.form.ctl("txtPalm").caption, c.boite);
    e.touche(plat::vk::Escape);
    const std::vector<std::string> messages = e.t.dialogs.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), e.a.texts[601] + "é" + e.a.texts[602]);
    EXPECT_TRUE(e.a.ModeBlocNotes);
  }
}

TEST_F(ImportDureesTest, TheUserCorrectsTheLineAndEscResumes) {
  importer("rrr\nbb\n");
  ASSERT_EQ(a.blocNotes.MessageBlocNotes, a.texts[631]);
  EXPECT_TRUE(a.form.ctl("txtPalm").visible);
  EXPECT_EQ(a.form.ctl("txtPalm").caption, "rrr");
  EXPECT_EQ(a.form.ctl("Fg2", 1).visible, true);
  // The caret at the end, one more quarter, Esc.
  a.blocNotes.correction.SelStart = 3;
  taper("r");
  touche(plat::vk::Escape);
  EXPECT_EQ(col2(4, 7), (std::vector<std::string>{"240", "240", "240", "240"}));
  EXPECT_EQ(col2(9, 10), (std::vector<std::string>{"480", "480"}));
  EXPECT_TRUE(montre(622));
  EXPECT_FALSE(a.ModeBlocNotes);
}

TEST_F(ImportDureesTest, ARefusedLineStaysInTheBox) {
  importer("rrr\nbb\n");
  a.blocNotes.correction.SelStart = 3;
  taper("k");
  touche(plat::vk::Escape);
  EXPECT_TRUE(montre(601));
  EXPECT_TRUE(a.ModeBlocNotes);
  EXPECT_EQ(a.blocNotes.durees.textePalm(1), "rrr");
  // The next Esc leaves the line as it was and resumes: the bar stops again.
  touche(plat::vk::Escape);
  EXPECT_EQ(a.blocNotes.MessageBlocNotes, a.texts[631]);
}

TEST_F(ImportDureesTest, TheBoxRenumbersTheBars) {
  importer("rrr\nbb\nbb\nbb\n");
  auto etiquettes = [&] {
    std::vector<std::string> v;
    for (int r = 1; r <= 4; ++r) v.push_back(a.blocNotes.durees.etiquettePalm(r));
    return v;
  };
  a.blocNotes.correction.PositionnerTxtPalm(2);
  taper("?");
  EXPECT_EQ(etiquettes(), (std::vector<std::string>{"1/1", "2/1?", "3/2", "4/3"}));
  taper("?");
  taper("!");
  EXPECT_EQ(etiquettes(), (std::vector<std::string>{"1/1", "2/1!!", "3/2", "4/3"}));
  // F4 above the red line moves the mark with it; F5 of it clears it.
  a.blocNotes.correction.PositionnerTxtPalm(1);
  a.controlKeyUp["txtPalm"](-1, plat::vk::F4, 0);
  EXPECT_EQ(a.blocNotes.RangeeBlocNotes, 2);
  EXPECT_EQ(a.grid.Fg2(1).cell(2, 1).back, plat::kRed);
  EXPECT_EQ(a.grid.NbreLignesBlocNotes(), 5);
  a.blocNotes.correction.PositionnerTxtPalm(2);
  a.controlKeyUp["txtPalm"](-1, plat::vk::F5, 1);
  EXPECT_EQ(a.grid.Fg2(1).cell(2, 1).back, plat::kWhite);
  EXPECT_EQ(a.grid.NbreLignesBlocNotes(), 4);
}

TEST_F(ImportDureesTest, ANameThatIsNoTextIsToldAndChangesNothing) {
  importer("rrrr\nbb\n", "durees.doc");
  EXPECT_TRUE(montre(66));
  EXPECT_FALSE(montre(622));
  EXPECT_FALSE(a.ModeBlocNotes);
  EXPECT_FALSE(a.blocNotes.ImportBlocNotesEnCours);
  EXPECT_EQ(col2(4, 7), (std::vector<std::string>{V, V, V, V}));
  EXPECT_FALSE(a.grid.GrilleOccupee() || a.grid.PositionnerBloque() || a.TraitementEnCours || a.voice.ToutMuet);
}

// A text of more rows than the Notepad grid holds was read: it is refused
// as such, not as a file that could not be opened, and the durations stay.
TEST_F(ImportDureesTest, ATextLongerThanTheGridIsToldReadAndRefused) {
  std::string texte;
  for (int i = 0; i <= notepad::kMaxRangeesPalm; ++i) texte += "rrrr\r\n";
  importer(texte, "long.txt");
  const std::string chemin = (t.dir.path() / "long.txt").string();
  ASSERT_FALSE(t.dialogs.messages().empty());
  EXPECT_EQ(t.dialogs.messages().back(), "Le fichier " + chemin +
                                         " a été lu, mais il est refusé : il a plus de 4999 lignes, le plus que la "
                                         "grille du Bloc-notes puisse tenir.");
  EXPECT_EQ(t.dialogs.shown.back().title, a.texts[623]);
  EXPECT_FALSE(montre(66));
  EXPECT_FALSE(a.ModeBlocNotes);
  EXPECT_FALSE(a.blocNotes.ImportBlocNotesEnCours);
  EXPECT_EQ(a.song.NbreLignes, 10);
  EXPECT_EQ(col2(4, 7), (std::vector<std::string>{V, V, V, V}));
}

TEST_F(ImportDureesTest, CancellingTheTextLeavesTheDurLoaded) {
  t.dialogs.openSaveAnswers.push_back(dur());
  t.dialogs.openSaveAnswers.push_back("");
  a.menuClick("mnuOuvrirDurPalm");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.NbreLignes, 10);
  EXPECT_FALSE(a.ModeBlocNotes);
  EXPECT_FALSE(a.grid.GrilleOccupee() || a.grid.PositionnerBloque() || a.voice.ToutMuet);
}

TEST_F(ImportDureesTest, AWrittenTextResumesWhereTheMergeStopped) {
  importer("'entete\nrrrr\nbbb\n'mouvement lent\n");
  ASSERT_EQ(a.blocNotes.MessageBlocNotes, a.texts[621]);
  const std::string chemin = (t.dir.path() / "repris.txt").string();
  t.dialogs.openSaveAnswers.push_back(chemin);
  a.menuClick("mnuSousDurPalm");
  auto octets = tl::readWholeFile(chemin);
  ASSERT_TRUE(octets);
  const notepad::LectureDurees lu = notepad::lireTexteDurees(*octets, a.texts[726]);
  EXPECT_TRUE(lu.texte.avecPositions);
  EXPECT_EQ(lu.texte.LigneRepriseBlocNotes, 2);
  ASSERT_EQ(lu.texte.rangees.size(), 3u);
  EXPECT_EQ(lu.texte.rangees[2].texte, "'mouvement lent");

  // Corrected by hand, read again: the merge starts at the bar it stopped at.
  std::string texte = *octets;
  texte.replace(texte.find("\"bbbu"), 5, "\"bbu");
  a.song.Modifie = false;
  importer(texte, "repris.txt");
  EXPECT_EQ(col2(9, 10), (std::vector<std::string>{"480", "480"}));
  EXPECT_TRUE(montre(622));
}

TEST_F(ImportDureesTest, AFailedWriteIsToldAndTheTextOnDiskStays) {
  importer("rrr\nbb\n");
  const std::filesystem::path dossier = t.dir.path() / "texte.txt";
  std::filesystem::create_directories(dossier / "dedans");
  t.dialogs.openSaveAnswers.push_back(dossier.string());
  a.menuClick("mnuSousDurPalm");
  EXPECT_TRUE(montre(66));
  EXPECT_TRUE(std::filesystem::is_directory(dossier / "dedans"));
}
