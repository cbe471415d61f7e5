// The moving, searching and editing keys of the durations grid, released on
// Fg2(0) as the user does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "durations/DurationsFixture.h"
#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

Ligne n(int note, const std::string& d = "240") { return {std::to_string(note) + " - C5", d, d}; }

// Three bars of 3/4; the second holds a pianist's warning when asked.
std::vector<Ligne> troisMesures(bool avertissement = false) {
  std::vector<Ligne> v = {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "", ""}, n(60), n(62), n(64), {"!", "", ""}, n(65)};
  if (avertissement) v.push_back({"@", "", ""});
  v.insert(v.end(), {n(67), n(69), {"!", "", ""}, n(71), n(72), n(74), {"!", "", ""}});
  return v;
}

class GrilleDureesTest : public keys_test::KeysTest {
 protected:
  std::vector<std::string> messages() const {
    std::vector<std::string> v;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "message") v.push_back(m.text);
    return v;
  }
  int questions() const {
    int k = 0;
    for (const auto& m : t.dialogs.shown) k += m.kind == "input";
    return k;
  }
};

TEST_F(GrilleDureesTest, F1GoesToTheNextBarAndStopsOnItsWarning) {
  charger(troisMesures(), app::EcranDurees, 4, 2);
  toucheHaut(vk::F1);
  EXPECT_EQ(a.song.LigneCurseur, 8);  // the first note of bar 2
  // A bar that holds a pianist's warning: the cursor stops on it.
  charger(troisMesures(true), app::EcranDurees, 4, 2);
  toucheHaut(vk::F1);
  EXPECT_EQ(a.song.LigneCurseur, 9);
  EXPECT_EQ(cellule(9, 1), "@");
  // The last bar: the last row.
  charger(troisMesures(), app::EcranDurees, 13, 2);
  toucheHaut(vk::F1);
  EXPECT_EQ(a.song.LigneCurseur, 15);
}

TEST_F(GrilleDureesTest, F2FromTheFirstRowOfABarGoesToThePreviousBarsFirstRow) {
  charger(troisMesures(), app::EcranDurees, 12, 2);
  toucheHaut(vk::F2);
  EXPECT_EQ(a.song.LigneCurseur, 8);
  toucheHaut(vk::F2);
  EXPECT_EQ(a.song.LigneCurseur, 4);
}

TEST_F(GrilleDureesTest, OutOfRangeSearchRemembersItsBound) {
  const std::vector<Ligne> table = {{"P", "1", ""}, {"!", "", ""}, n(40), n(60), n(45), n(60), n(60), {"!", "", ""}};
  charger(table, app::EcranDurees, 7, 2);
  a.texts.at(1111) = "Pas de note hors limites.";
  t.dialogs.inputs.push_back("  -48");
  toucheHaut(vk::F4, vk::ShiftMask);
  EXPECT_EQ(a.song.LigneCurseur, 5);
  toucheHaut(vk::F4, vk::ShiftMask);
  EXPECT_EQ(a.song.LigneCurseur, 3);
  EXPECT_EQ(questions(), 1);
  // Nothing further up: the message, and the next search asks again.
  toucheHaut(vk::F4, vk::ShiftMask);
  EXPECT_EQ(messages(), std::vector<std::string>{a.texts[1111]});
  EXPECT_EQ(a.song.LigneCurseur, 3);
  t.dialogs.inputs.push_back("64");
  toucheHaut(vk::F4, vk::CtrlMask);
  EXPECT_EQ(questions(), 2);
  EXPECT_EQ(a.song.LigneCurseur, 3);  // no note above 64
  // After another key the question comes again.
  t.dialogs.inputs.push_back("-48");
  toucheHaut(vk::F4, vk::ShiftMask);
  EXPECT_EQ(questions(), 3);
  toucheHaut(vk::Down);
  toucheHaut(vk::F4, vk::ShiftMask);
  EXPECT_EQ(questions(), 4);
}

TEST_F(GrilleDureesTest, ZeroBoundDoesNothingUntilAnotherKey) {
  charger(troisMesures(), app::EcranDurees, 4, 2);
  t.dialogs.inputs.push_back("0");
  toucheHaut(vk::F4, vk::CtrlMask);
  toucheHaut(vk::F4, vk::CtrlMask);
  EXPECT_EQ(questions(), 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(a.song.LigneCurseur, 4);
}

TEST_F(GrilleDureesTest, GotoWarnsOutsideTheTable) {
  struct Cas {
    std::string reponse;
    int32_t ligne;
    int texte;  // 0: no warning
  };
  charger(troisMesures(), app::EcranDurees, 4, 2);
  const int32_t N = a.song.NbreLignes;
  const std::vector<Cas> cas = {{"0", 4, 91}, {std::to_string(N + 1), 4, 92}, {" 9", 9, 0}, {"", 9, 0}, {"-3", 9, 91}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.reponse);
    t.dialogs.shown.clear();
    t.dialogs.inputs.push_back(c.reponse);
    toucheHaut(vk::F12);
    EXPECT_EQ(a.song.LigneCurseur, c.ligne);
    if (c.texte) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0], a.texts[c.texte]);
      EXPECT_EQ(t.dialogs.shown.back().title, "Goto");
    } else {
      EXPECT_TRUE(messages().empty());
    }
  }
}

TEST_F(GrilleDureesTest, F5AsksWithTheRowsAndDeletesThem) {
  struct Cas {
    int32_t ancre, bout;
    std::string question;
    plat::Answer reponse;
    int nbre;
    std::string c1;  // column 1 of the first deleted row afterwards
  };
  const std::vector<Cas> cas = {
      {5, 5, a.texts[99] + a.texts[723] + "5", plat::Answer::OK, 14, "64 - C5"},
      {5, 5, a.texts[99] + a.texts[723] + "5", plat::Answer::Cancel, 15, "62 - C5"},
      {4, 6, a.texts[99] + a.texts[724] + "4" + a.texts[725] + "6", plat::Answer::OK, 12, "!"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.question);
    charger(troisMesures(), app::EcranDurees, c.ancre, 2);
    a.grid.selectionner(c.ancre, c.bout);
    t.dialogs.shown.clear();
    t.dialogs.answers.push_back(c.reponse);
    toucheHaut(vk::F5);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0], c.question);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[100]);
    EXPECT_EQ(a.song.NbreLignes, c.nbre);
    EXPECT_EQ(cellule(c.ancre, 1), c.c1);
  }
  // One row: the cursor stays on that row number, on the next row's content.
  charger(troisMesures(), app::EcranDurees, 5, 2);
  toucheHaut(vk::F5);
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(cellule(5, 1), "64 - C5");
  EXPECT_EQ(cellule(15, 1), "");
  EXPECT_TRUE(a.song.Modifie);
}

// F5 on a note and its undo, as the user does them: the bar count after
// each F5 reads only the rows it changed, and the table comes back whole.
TEST_F(GrilleDureesTest, F5OnANoteAndItsUndoCountBarsWithoutReadingTheTable) {
  std::vector<Ligne> lignes;
  for (const grid_fixture::Ligne& l : grid_fixture::morceau(60, 2)) lignes.push_back({l.c1, l.c2, l.c3});
  charger(lignes, app::EcranDurees, 1, 2);
  // The labels as the count writes them, kept by the undo at the next move;
  // the reference track as the count line chooses it.
  a.song.PisteReference = 1;
  a.grid.ports().durations->Comptage();
  int32_t ligne = 3;
  a.grid.Positionner(ligne);
  const auto avant = dur_test::lignes(a.song);
  const int64_t complets = a.durees.mesures.comptagesComplets();
  const int32_t note = grid_fixture::barre(30) + 2;
  ASSERT_EQ(cellule(note, 1), "62 - C5");
  for (int k = 0; k < 3; ++k) {
    a.song.LigneCurseur = note;
    a.grid.selectionnerLigne(note);
    t.dialogs.answers.push_back(plat::Answer::OK);
    toucheHaut(vk::F5);
    ASSERT_EQ(a.song.NbreLignes, static_cast<int32_t>(avant.size()) - 1);
    EXPECT_EQ(cellule(note, 1), "64 - C5");
    a.menuClick("mnuArriere");
    ASSERT_EQ(dur_test::lignes(a.song), avant);
  }
  EXPECT_EQ(a.durees.mesures.comptagesComplets(), complets);
}

TEST_F(GrilleDureesTest, F5OntoABarLineMovesOnToTheNextDuration) {
  charger(troisMesures(), app::EcranDurees, 4, 2);
  a.grid.selectionner(4, 6);
  toucheHaut(vk::F5);
  EXPECT_EQ(cellule(4, 1), "!");
  EXPECT_EQ(cellule(5, 1), "65 - C5");
  EXPECT_EQ(a.song.LigneCurseur, 5);
  // A selection past the last row beeps and deletes nothing.
  charger(troisMesures(), app::EcranDurees, 4, 2);
  a.grid.selectionner(20, 22);
  t.dialogs.beeps = 0;
  toucheHaut(vk::F5);
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(a.song.NbreLignes, 15);
}

TEST_F(GrilleDureesTest, F5WithTheCallersRowsAsksNothing) {
  charger(troisMesures(), app::EcranDurees, 12, 2);
  a.grid.selectionnerLigne(12);
  a.gridKeys.choisirLignes(4, 5);
  a.gridKeys.setValeurRelais(-3322);
  t.dialogs.shown.clear();
  EXPECT_EQ(toucheHaut(vk::F5), vk::F5);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(a.song.NbreLignes, 13);
  EXPECT_EQ(cellule(4, 1), "64 - C5");
  EXPECT_EQ(cellule(5, 1), "!");
  EXPECT_EQ(cellule(10, 1), "71 - C5");
}

TEST_F(GrilleDureesTest, F4InsertsAnEmptyRowAtTheCursor) {
  charger(troisMesures(), app::EcranDurees, 5, 2);
  toucheHaut(vk::F4);
  EXPECT_EQ(a.song.NbreLignes, 16);
  EXPECT_EQ(cellule(5, 1), "");
  EXPECT_EQ(cellule(6, 1), "62 - C5");
  EXPECT_EQ(cellule(16, 0), "16");
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.form.ctl("lblMax").caption.rfind("Max = 16", 0), 0u);
}

TEST_F(GrilleDureesTest, AltCMarksACadenceAndMarksTheWorkChanged) {
  charger(troisMesures(), app::EcranDurees, 7, 2);
  a.song.table.set(7, 3, "Mes?");
  auto altC = [&] {
    toucheBas('C', vk::AltMask);
    toucheHaut('C', vk::AltMask);
  };
  altC();
  EXPECT_EQ(cellule(7, 1), "!<>");
  EXPECT_EQ(cellule(7, 3), "");
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_FALSE(a.gridKeys.drapeaux().ToucheRepetee);
  aller(7, 2);
  a.song.Modifie = false;
  altC();
  EXPECT_EQ(cellule(7, 1), "!");
  EXPECT_TRUE(a.song.Modifie);
  // On a note row no cell changes; the cursor moves on.
  aller(8, 2);
  a.song.Modifie = false;
  altC();
  EXPECT_EQ(cellule(8, 1), "65 - C5");
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(GrilleDureesTest, DeleteEmptiesACellButNotABarLine) {
  charger(troisMesures(), app::EcranDurees, 5, 2);
  toucheHaut(vk::Delete);
  EXPECT_EQ(cellule(5, 2), "");
  EXPECT_TRUE(a.song.Modifie);
  aller(7, 1);
  t.dialogs.beeps = 0;
  toucheHaut(vk::Delete);
  EXPECT_EQ(cellule(7, 1), "!");
  EXPECT_EQ(t.dialogs.beeps, 1);
}

TEST_F(GrilleDureesTest, F7TwiceGivesBackTheLabels) {
  charger({{"P", "1", ""}, {"!", "", ""}, {"61 - C#5", "240", "240"}, {"70 - A#5", "240", "240"}, {"M", "3/4", ""}},
          app::EcranDurees, 3, 2);
  toucheHaut(vk::F7);
  EXPECT_TRUE(a.grid.NomsBemols());
  EXPECT_EQ(cellule(3, 1), "61 - Db5");
  EXPECT_EQ(cellule(4, 1), "70 - Bb5");
  toucheHaut(vk::F7);
  EXPECT_FALSE(a.grid.NomsBemols());
  EXPECT_EQ(cellule(3, 1), "61 - C#5");
  // On a time signature F7 is another command.
  aller(5, 2);
  toucheHaut(vk::F7);
  EXPECT_FALSE(a.grid.NomsBemols());
}

TEST_F(GrilleDureesTest, F9FindsTheNextRowOfTheKindChosen) {
  std::vector<Ligne> table = troisMesures();
  table.insert(table.begin() + 10, {"M", "2/4", ""});  // row 11
  charger(table, app::EcranDurees, 12, 2);
  toucheHaut(vk::F9);
  EXPECT_TRUE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.gridKeys.Reponse(), "YesNo");
  a.form.ctl("optM").value = true;
  toucheHaut(vk::F9);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.song.LigneCurseur, 2);  // past the last one: from the top
  toucheHaut(vk::F9);
  EXPECT_EQ(a.song.LigneCurseur, 11);
  // Esc ends the search; the next F9 opens the frame again.
  toucheHaut(vk::Escape);
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 0);
  EXPECT_EQ(a.grid.LigneRetourEsc(), 11);  // Esc comes back here from now on
  toucheHaut(vk::F9);
  EXPECT_TRUE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.song.LigneCurseur, 11);
  // Esc closes a frame left open.
  toucheHaut(vk::Escape);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_TRUE(a.form.ctl("lblMax").visible);
}

TEST_F(GrilleDureesTest, F9ForANoteNeedsAPitchUnderTheCursor) {
  charger(troisMesures(), app::EcranDurees, 7, 2);
  toucheHaut(vk::F9);
  a.form.ctl("optPed").value = true;
  t.dialogs.shown.clear();
  toucheHaut(vk::F9);
  EXPECT_EQ(messages(), std::vector<std::string>{a.texts[789]});
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 0);
  // On a note: the next row of that pitch.
  std::vector<Ligne> table = troisMesures();
  table[12] = n(60);  // row 13
  charger(table, app::EcranDurees, 4, 2);
  a.gridKeys.setReponse("");
  toucheHaut(vk::F9);
  a.form.ctl("optPed").value = true;
  toucheHaut(vk::F9);
  EXPECT_EQ(a.song.LigneCurseur, 13);
}

TEST_F(GrilleDureesTest, CtrlF1AndCtrlF2FindRestartsAndBarsNotCounted) {
  std::vector<Ligne> table = troisMesures();
  table[6] = {"!?", "", ""};   // row 7
  table[10] = {"!!", "", ""};  // row 11
  charger(table, app::EcranDurees, 4, 2);
  toucheHaut(vk::F1, vk::CtrlMask);
  EXPECT_EQ(a.song.LigneCurseur, 8);  // past the bar line, on the bar's first note
  toucheHaut(vk::F1, vk::CtrlMask);
  EXPECT_EQ(a.song.LigneCurseur, 12);
  toucheHaut(vk::F2, vk::CtrlMask);
  EXPECT_EQ(a.song.LigneCurseur, 11);
  toucheHaut(vk::F2, vk::CtrlMask);
  EXPECT_EQ(a.song.LigneCurseur, 7);
  toucheHaut(vk::F2, vk::CtrlMask);
  EXPECT_EQ(a.song.LigneCurseur, 1);
  t.dialogs.beeps = 0;
  toucheHaut(vk::F2, vk::CtrlMask);
  EXPECT_EQ(t.dialogs.beeps, 1);
}

TEST_F(GrilleDureesTest, CtrlLessThanSelectsTheBarUpToTheCursor) {
  charger(troisMesures(), app::EcranDurees, 10, 2);
  toucheHaut(vk::Oem102, vk::CtrlMask);
  EXPECT_EQ(a.grid.AncreSelection(), 8);
  EXPECT_EQ(a.grid.BoutSelection(), 10);
}

}  // namespace
