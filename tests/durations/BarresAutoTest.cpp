// Automatic bar lines: "<" then Enter on the durations grid lays the plain
// bar lines of the cursor's track from the times to the next onset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "durations/FichierDurees.h"
#include "grid/KeysFixture.h"
#include "platform/Keys.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

// Column 1 of the notes in these tables, whatever their length: the durations come from columns 2
// and 3, so the same text also stands for notes of 360, 480 or 720.
const std::string n240 = "60 - C5";

class BarresAuto : public keys_test::KeysTest {
 protected:
  // The texts are set here so that the tests can compare the dialogs with them: 843 is a title,
  // 844 the message for missing times and 857 the request for a time signature.
  BarresAuto() {
    a.texts.at(843) = "Insertion des !";
    a.texts.at(844) = "Toutes les durées en colonne 3 n'ont pas été placées.";
    a.texts.at(857) = "Veuillez indiquer la valeur de la mesure (time signature)";
  }

  // "<", then Enter, as the user types them on the grid.
  void chevron() {
    // Key down and key up are both sent, because the "<" only prepares the command; the bar lines
    // are laid by the Enter that follows.
    toucheBas(vk::Oem102);
    toucheHaut(vk::Oem102);
  }
  void entree() {
    toucheBas(vk::Return);
    taper("\r");
    toucheHaut(vk::Return);
  }

  std::vector<std::string> colonne(int c) const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(a.song.table.get(r, c));
    return v;
  }
  // Column 0 is left out, as it holds the row numbers; the result can therefore be compared
  // directly with the rows given to charger().
  std::vector<Ligne> lignes() const {
    std::vector<Ligne> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back({cellule(r, 1), cellule(r, 2), cellule(r, 3)});
    return v;
  }
};

struct Cas {
  const char* nom;
  std::vector<Ligne> table;
  // The row where the laying starts: bar lines above it in the track are kept, and the rows below
  // it are laid anew.
  int32_t curseur;
  std::vector<std::string> col1, col3;  // after the insertion and the numbering
  int32_t curseurApres;
  bool signatureSansLongueur = false;  // text 857 shown
};

// A quarter lasts 240, so a 3/4 bar holds 720 and a 2/4 bar 480. In the second case 240 + 720
// passes the bar line at 480: the note keeps 240 in column 3 and an "S" row takes the other 480,
// which fills the next bar exactly. A bar that is not full gets no closing line, as with the 360
// at the end of track 1 in the case with two tracks.
TEST_F(BarresAuto, BarLinesFromTheTimesToTheNextOnset) {
  const std::vector<Cas> cas = {
      {"six notes of 240 in 3/4, a bar line opened at the cursor",
       {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n240, "240", "240"}, {n240, "240", "240"},
        {n240, "240", "240"}, {"!", "2", ""}, {n240, "720", "720"}, {n240, "240", "240"}, {n240, "240", "240"},
        {n240, "240", "240"}, {n240, "240", "240"}, {n240, "240", "240"}, {n240, "240", "240"}},
       9,
       {"P", "M", "!", n240, n240, n240, "!", n240, "!", n240, n240, n240, "!", n240, n240, n240, "!"},
       {"", "", "", "240", "240", "240", "", "720", "", "240", "240", "240", "", "240", "240", "240", ""},
       1},
      {"in 2/4, 720 after 240 is cut at the bar line and its rest fills the next bar",
       {{"P", "1", ""}, {"M", "2/4", ""}, {n240, "240", "240"}, {n240, "720", "720"}},
       3,
       {"P", "M", "!", n240, n240, "!", "S", "!"},
       {"", "", "", "240", "240", "", "480", ""},
       1},
      {"a bar line before a changed time signature",
       {{"P", "1", ""}, {"M", "3/4", ""}, {n240, "240", "240"}, {n240, "240", "240"}, {"M", "2/4", ""},
        {n240, "480", "480"}},
       3,
       {"P", "M", "!", n240, n240, "!", "M", n240, "!"},
       {"", "", "", "240", "240", "", "", "480", ""},
       1},
      {"\"!!\" (numbered by the count) and \"!?\" stay, the plain bar lines below the cursor are laid anew",
       {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n240, "240", "240"}, {"!!", "", ""},
        {n240, "480", "480"}, {"!", "2", ""}, {n240, "240", "240"}, {"!?", "", ""}, {n240, "240", "240"},
        {"!", "3", ""}, {"!", "4", ""}, {n240, "240", "240"}},
       4,
       {"P", "M", "!", n240, "!!1", n240, "!", n240, "!?", n240, n240, "!"},
       {"", "", "", "240", "", "480", "", "240", "", "240", "240", ""},
       1},
      {"the cursor right after a bar line gets no second one",
       {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {n240, "720", "720"}, {"!", "2", ""},
        {n240, "720", "720"}},
       6,
       {"P", "M", "!", n240, "!", n240, "!"},
       {"", "", "", "720", "", "720", ""},
       1},
      {"the next track: the cursor goes to its \"P\" row",
       {{"P", "1", ""}, {"M", "3/4", ""}, {n240, "720", "720"}, {n240, "360", "360"}, {"P", "2", ""},
        {"M", "3/4", ""}, {n240, "720", "720"}},
       3,
       {"P", "M", "!", n240, "!", n240, "P", "M", "!", n240},
       {"", "", "", "720", "", "360", "", "", "", "720"},
       7},
      {"a bar of length 0: none in its section, the cursor on its \"M\"",
       {{"P", "1", ""}, {"M", "3/4", ""}, {n240, "720", "720"}, {n240, "720", "720"}, {"M", "0/4", ""},
        {n240, "240", "240"}, {n240, "240", "240"}, {"M", "2/4", ""}, {n240, "480", "480"}},
       3,
       {"P", "M", "!", n240, "!", n240, "!", "M", n240, n240, "!", "M", n240, "!"},
       {"", "", "", "720", "", "720", "", "", "240", "240", "", "", "480", ""},
       8,
       true},
      {"an unreadable time signature in force at the cursor",
       {{"P", "1", ""}, {"M", "3", ""}, {n240, "240", "240"}, {n240, "240", "240"}, {n240, "240", "240"},
        {n240, "240", "240"}},
       3,
       {"P", "M", "!", n240, n240, n240, n240},
       {"", "", "", "240", "240", "240", "240"},
       2,
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.table, app::EcranDurees, c.curseur, 2);
    // Cleared after loading, so that only messages from the two keys are counted.
    t.dialogs.shown.clear();
    chevron();
    entree();
    EXPECT_EQ(colonne(1), c.col1);
    EXPECT_EQ(colonne(3), c.col3);
    // Afterwards the cursor is on the next track's "P", on row 1 when there is no next track, or
    // on the "M" whose signature gives no bar length.
    EXPECT_EQ(a.song.LigneCurseur, c.curseurApres);
    EXPECT_TRUE(a.song.Modifie);
    // Exactly one message is expected when a signature gives no bar length, and none otherwise; a
    // case with other, usable signatures still has its remaining sections laid.
    const std::vector<std::string> attendus =
        c.signatureSansLongueur ? std::vector<std::string>{a.texts[857]} : std::vector<std::string>{};
    EXPECT_EQ(t.dialogs.messages(), attendus);
  }
}

TEST_F(BarresAuto, TheBarLinesAreNumberedAndTheCutNoteKeepsItsOwnDuration) {
  charger({{"P", "1", ""}, {"M", "2/4", ""}, {n240, "240", "240"}, {n240, "720", "720"}}, app::EcranDurees, 3, 2);
  chevron();
  entree();
  // Four rows loaded, three bar lines and one rest make eight.
  ASSERT_EQ(a.song.NbreLignes, 8);
  EXPECT_EQ(cellule(3, 2), "1 / 1");
  EXPECT_EQ(cellule(6, 2), "2 / 2");
  EXPECT_EQ(cellule(8, 2), "3 / 3");
  // Only column 3 is cut to the bar; column 2 still holds the full 720, and the added rest has
  // nothing there.
  EXPECT_EQ(cellule(5, 2), "720");
  EXPECT_EQ(cellule(7, 2), "");
  // The insertions shift the rows, so column 0 must be numbered again to match.
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) EXPECT_EQ(cellule(r, 0), std::to_string(r));
}

TEST_F(BarresAuto, AMissingTimeToTheNextOnsetOnlyShowsTheMessage) {
  // Column 3 not given in the cursor's track (rows 4 and 5), or above the
  // cursor in it; another track's placeholders do not count.
  const std::vector<std::pair<std::vector<Ligne>, int32_t>> cas = {
      {keys_test::tableDurees(), 3},
      {keys_test::tableDurees(), 7},
  };
  for (const auto& [table, curseur] : cas) {
    charger(table, app::EcranDurees, curseur, 2);
    // The missing time has to be found before anything is written: the rows and the Modifie flag
    // must both be as they were.
    const std::vector<Ligne> avant = lignes();
    t.dialogs.shown.clear();
    chevron();
    entree();
    EXPECT_EQ(lignes(), avant);
    EXPECT_FALSE(a.song.Modifie);
    // ASSERT, because the next two lines read the first dialog and need it to exist.
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[844]);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[843]);
  }
  // The missing times stay in track 1 while the cursor is in the added track 2. Its 720 fills a
  // 3/4 bar, so a bar line is laid after it as the last row.
  std::vector<Ligne> deux = keys_test::tableDurees();
  deux.push_back({"P", "2", ""});
  deux.push_back({"M", "3/4", ""});
  deux.push_back({n240, "720", "720"});
  charger(deux, app::EcranDurees, 9, 2);
  t.dialogs.shown.clear();
  chevron();
  entree();
  EXPECT_TRUE(t.dialogs.messages().empty());
  EXPECT_EQ(cellule(a.song.NbreLignes, 1), "!");
  EXPECT_EQ(cellule(a.song.NbreLignes - 1, 3), "720");
}

// With the cursor on "P", the opening bar line goes directly below it, ahead of the "M".
TEST_F(BarresAuto, EachEnterTakesTheNextTrackUntilTheLast) {
  charger({{"P", "1", ""}, {"M", "3/4", ""}, {n240, "720", "720"}, {"P", "2", ""}, {"M", "3/4", ""},
           {n240, "720", "720"}},
          app::EcranDurees, 1, 2);
  chevron();
  entree();
  EXPECT_EQ(colonne(1), (std::vector<std::string>{"P", "!", "M", n240, "!", "P", "M", "!", n240}));
  // Track 1 has grown to five rows, so the "P" of track 2 is now row 6. ChevronEnCours stays set,
  // which lets the next Enter work without another "<".
  EXPECT_EQ(a.song.LigneCurseur, 6);
  EXPECT_TRUE(a.gridKeys.drapeaux().ChevronEnCours);
  entree();
  // The bar line that stood between the "M" and the note of track 2 is a plain one below the
  // cursor, so it is removed and replaced by the one below "P".
  EXPECT_EQ(colonne(1), (std::vector<std::string>{"P", "!", "M", n240, "!", "P", "!", "M", n240, "!"}));
  EXPECT_EQ(a.song.LigneCurseur, 1);
  EXPECT_TRUE(t.dialogs.messages().empty());
}

TEST_F(BarresAuto, GoingBackBringsTheTableBack) {
  const std::vector<Ligne> table = {{"P", "1", ""}, {"M", "2/4", ""}, {"!", "1", ""}, {n240, "240", "240"},
                                    {n240, "720", "720"}, {"!", "2", ""}};
  charger(table, app::EcranDurees, 4, 2);
  chevron();
  entree();
  // Makes sure that the keys did change the table; otherwise the comparison after going back would
  // prove nothing.
  ASSERT_NE(lignes(), table);
  // One step back must undo the whole command: the bar lines, the rest row and the shortened time
  // in column 3.
  a.grid.mnuArriere_Click();
  EXPECT_EQ(lignes(), table);
  EXPECT_EQ(a.song.NbreLignes, 6);
}

// A time signature of 3/0 read from a file (the grid refuses it when typed).
TEST(BarresAutoFichier, ATimeSignatureWithoutBarLengthFromAFile) {
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  a.texts.at(857) = "Veuillez indiquer la valeur de la mesure (time signature)";
  a.cmdBoutonClick(0);
  a.midiOut.MidiOutPret = true;
  a.cmdBoutonClick(7);
  tl::Song s;
  const std::vector<Ligne> rows = {{"P", "1", ""}, {"M", "3/0", ""}, {"!", "1", ""}, {n240, "240", "240"},
                                   {n240, "240", "240"}, {n240, "240", "240"}, {n240, "240", "240"}};
  for (size_t i = 0; i < rows.size(); ++i)
    for (int c = 0; c < 3; ++c) s.table.set(static_cast<int>(i) + 1, c + 1, rows[i][static_cast<size_t>(c)]);
  s.NbreLignes = static_cast<int>(rows.size());
  const std::filesystem::path chemin = t.dir.path() / "home" / "trois_zero.Dur";
  // The stream is a temporary, so the file is closed at the end of this statement and complete
  // before the menu opens it.
  std::ofstream(chemin, std::ios::binary) << durations::ecrireDurees(s, {});
  // The answer must be waiting before the menu click, which asks for the file name.
  t.dialogs.openSaveAnswers.push_back(chemin.string());
  a.menuClick("mnuOuvrirDur");
  // These two checks confirm that loading kept the "3/0" and added no rows, so what follows tests
  // the keys and not the reading of the file.
  ASSERT_EQ(a.song.NbreLignes, 7);
  ASSERT_EQ(a.song.table.get(2, 2), "3/0");
  a.song.LigneCurseur = 4;
  a.grid.selectionnerLigne(4);
  a.grid.Positionner(int32_t(4));
  t.dialogs.shown.clear();
  a.gridKeys.Fg2KeyDown(0, vk::Oem102, 0);
  a.gridKeys.Fg2KeyUp(0, vk::Oem102, 0);
  a.gridKeys.Fg2KeyPress(0, vk::Return);
  // A signature without a bar length leaves column 1 and the number of rows as they were. The
  // cursor goes to the "M" in row 2, and the message asks for a usable value.
  for (int32_t r = 1; r <= 7; ++r)
    EXPECT_EQ(a.song.table.get(r, 1), rows[static_cast<size_t>(r - 1)][0]) << r;
  EXPECT_EQ(a.song.NbreLignes, 7);
  EXPECT_EQ(a.song.LigneCurseur, 2);
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{a.texts[857]});
}

}  // namespace
