// The transposition of a zone of the durations table as the user drives it:
// F3, the zone buttons, the threshold list, the question, the interval, then
// note by note or all at once; and the "&" key's unfamiliar clef.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "durations/Transposition.h"
#include "durations/DurationsFixture.h"
#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

// A note row of `n` as the grid labels it.
Ligne note(int n) { return {tl::libelleNote(n, true, false), "240", "240"}; }

// One track: "P", "M", a bar line, the notes, a rest and a closing bar line.
std::vector<Ligne> piste(const std::vector<int>& notes) {
  // The three opening rows put the first note on table row 4, so note k of the list (from 0) sits
  // on row 4 + k. With the eleven notes of kNotes, the notes fill rows 4 to 14, the rest is row 15
  // and the closing bar line row 16. The row numbers used in the tests depend on this layout.
  std::vector<Ligne> v = {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}};
  for (int n : notes) v.push_back(note(n));
  v.push_back({"S", "", "240"});
  v.push_back({"!", "2", ""});
  return v;
}

// The values sit on both sides of the limits under test: 12 and 13 for an octave down (13 - 12 = 1
// is the lowest result), 60 and 61 for the default threshold, 114 and 115 for an octave up (114 +
// 12 = 126 is the highest result). Changing or reordering one shifts the expected lists and the
// row numbers below.
const std::vector<int> kNotes = {1, 12, 13, 30, 60, 61, 100, 114, 115, 126, 127};

// Drives the transposition through the same entry points as the user, key releases and button
// clicks, and reads the result back from the song table, the screen number and the recorded
// dialogs.
class TranspositionTest : public keys_test::KeysTest {
 protected:
  // A reference into the application under test, so the zone and threshold read through it are
  // those the button clicks have just set.
  durations::Transposition& tr = a.portDurees.transposition;

  // The notes of rows 1..NbreLignes (0 for the rows that are not notes).
  std::vector<int> valeurs() const {
    // Row r ends up at index r - 1, so kNotes starts at index 3. ValInt reads the number that
    // leads a label such as "60 - C5"; a bar line or a rest has none and gives 0.
    std::vector<int> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(tl::ValInt(a.song.table.get(r, 1)));
    return v;
  }
  // F3 with the zone `ancre`..`bout` selected, the cursor on `bout`.
  void f3(int32_t ancre, int32_t bout) {
    // `ancre` may be greater than `bout`, for a zone selected upwards. The cursor goes on `bout`
    // because that is the row the transposition must come back to when it ends.
    a.song.LigneCurseur = bout;
    a.grid.selectionner(ancre, bout);
    toucheHaut(vk::F3);
  }
  // From the zone choice to the note-by-note screen: the zone button, the
  // threshold's list position, the answer to the question, the interval.
  void jusquAuxNotes(int bouton, int position, plat::Answer reponse, const std::string& intervalle) {
    // Button 0 keeps the selected zone, button 1 takes the whole track; both lead to the threshold
    // screen.
    a.cmdBoutonClick(bouton);
    // A failed ASSERT leaves this helper but not the test that called it, which is why several
    // tests check the screen again afterwards.
    ASSERT_EQ(a.screen.EcranCourant, app::EcranTranspositionSeuil);
    // The list runs downwards from 127, so position p stands for note 127 - p: 67 is note 60 and
    // 115 is note 12.
    a.form.ctl("lstPiste", 0).listIndex = position;
    // Both replies must be queued before the click, since the question and the interval are asked
    // while the click is being handled. When the answer is Cancel the interval stays unread in its
    // queue.
    t.dialogs.answers.push_back(reponse);
    t.dialogs.inputs.push_back(intervalle);
    a.cmdBoutonClick(0);
  }
  // The grid shows the cursor on table row `r`.
  int32_t ligneMontree() { return tl::ValInt(a.grid.Fg2(0).TextMatrix(a.grid.Fg2(0).Row(), 0)); }
};

// Runs F3 and then the abandon button with the score pane hidden and shown, because the layout
// changes only in the second case.
TEST_F(TranspositionTest, F3ShowsTheZoneButtonsAndMakesRoomOnlyWhenThePaneShows) {
  for (bool pane : {false, true}) {
    SCOPED_TRACE(pane ? "pane shown" : "pane hidden");
    charger(piste(kNotes), app::EcranDurees, 6, 2);
    plat::Form& f = a.form;
    f.ctl("Fg2", 0).r.height = 6000;
    // Run after the height is set to 6000, so that the grid starts from this height before F3 is
    // pressed.
    a.grid.CellEntieresFg2_7800();
    f.ctl("Picture4").visible = pane;
    f.ctl("lblMax").visible = true;
    f3(4, 6);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranTranspositionZone);
    EXPECT_EQ(tr.LigneRetourTransposition, 6);
    EXPECT_EQ(tr.PartitionMasqueeTransposition, pane);
    EXPECT_FALSE(f.ctl("Picture4").visible);
    // The grid grows from 6000 to 7800 only when there was a pane to hide; the control and the
    // grid object must agree on the result.
    EXPECT_EQ(f.ctl("Fg2", 0).r.height, pane ? 7800 : 6000);
    EXPECT_EQ(a.grid.Fg2(0).Height(), pane ? 7800 : 6000);
    EXPECT_EQ(f.ctl("lblMax").visible, !pane);
    struct Attendu {
      int left;
      std::string caption;
      bool visible;
    };
    // Expected left edge, caption and visibility for button indices 0 to 3. The fourth button
    // exists on this screen but stays hidden.
    const Attendu boutons[4] = {{5000, "&OK", true}, {6800, a.texts[96], true}, {8500, a.texts[62], true},
                                {10200, "", false}};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(f.has("cmdBouton", i)) << i;
      const plat::Control& b = *f.find("cmdBouton", i);
      EXPECT_EQ(b.r, (plat::Rect{5000, boutons[i].left, 400, 1500})) << i;
      // The hidden fourth button has no expected caption, so only its place and state are
      // compared.
      if (i < 3) {
        EXPECT_EQ(b.caption, boutons[i].caption) << i;
      }
      EXPECT_EQ(b.visible, boutons[i].visible) << i;
      EXPECT_TRUE(b.enabled) << i;
    }
    EXPECT_EQ(a.texts[96], "Toute la &piste");
    EXPECT_TRUE(f.ctl("lblMessage2").visible);
    EXPECT_EQ(f.ctl("lblMessage2").caption, a.texts[97]);
    EXPECT_EQ(f.ctl("lblLabel", 0).caption, a.texts[98] + a.texts[317]);
    EXPECT_FALSE(a.texts[98].empty());
    for (const char* m : {"mnuOuvrirDur", "mnuSousDur", "mnuMidi", "mnuMidiFile", "mnuEcouterTop", "mnuSynth"})
      EXPECT_FALSE(f.menu(m).enabled) << m;
    // Abandon: the durations screen as it was, the buttons gone.
    a.cmdBoutonClick(2);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    // Button 0 outlives the screen and is merely hidden, while 1 to 3 must no longer exist at all.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.has("cmdBouton", i)) << i;
    EXPECT_FALSE(f.ctl("cmdBouton", 0).visible);
    for (const char* m : {"mnuOuvrirDur", "mnuSousDur", "mnuMidi", "mnuMidiFile", "mnuEcouterTop", "mnuSynth"})
      EXPECT_TRUE(f.menu(m).enabled) << m;
  }
}

TEST_F(TranspositionTest, EscOnTheZoneChoiceOnlyAbandons) {
  charger(piste(kNotes), app::EcranDurees, 6, 2);
  const auto avant = valeurs();
  f3(4, 8);
  a.song.LigneCurseur = 8;
  toucheHaut(vk::Escape);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.LigneCurseur, 8) << "the cursor stays where the selection left it";
  EXPECT_FALSE(a.form.has("cmdBouton", 1));
  EXPECT_FALSE(a.form.ctl("lblMessage2").visible);
  EXPECT_EQ(valeurs(), avant);
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_TRUE(t.dialogs.shown.empty());
}

// Each case reloads the track, selects all of it and moves it with "&Tout". Yes takes the
// threshold and the notes below it, No the threshold and those above; a note whose result would
// fall outside 1 to 126 keeps its value.
TEST_F(TranspositionTest, ThresholdSideAndIntervalChooseTheNotesThatMove) {
  struct Cas {
    const char* nom;
    int position;
    plat::Answer reponse;
    std::string intervalle;
    std::vector<int> attendu;  // kNotes afterwards
  };
  const std::vector<Cas> cas = {
      // Notes 13 to 60 go down an octave; 1 to 12 would leave the keyboard.
      {"defaults", 67, plat::Answer::Yes, "-12", {1, 12, 1, 18, 48, 61, 100, 114, 115, 126, 127}},
      // Notes 60 to 114 go up an octave; 115 to 126 stay; 127 is never a note.
      {"above 60, up an octave", 67, plat::Answer::No, "12", {1, 12, 13, 30, 72, 73, 112, 126, 115, 126, 127}},
      {"leading blanks, rounded", 67, plat::Answer::No, "  2.4", {1, 12, 13, 30, 62, 63, 102, 116, 117, 126, 127}},
      {"below 12", 115, plat::Answer::Yes, "5", {6, 17, 13, 30, 60, 61, 100, 114, 115, 126, 127}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(piste(kNotes), app::EcranDurees, 1, 2);
    const int32_t N = a.song.NbreLignes;
    f3(1, N);
    jusquAuxNotes(0, c.position, c.reponse, c.intervalle);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranTranspositionPas);
    EXPECT_EQ(tr.SeuilTransposition, 127 - c.position);
    // Stops here if a dialog is lacking, since the unsigned size() - 2 would otherwise wrap round.
    ASSERT_GE(t.dialogs.shown.size(), 2u);
    // Dialogs pile up from one case to the next, so they are read from the end: the question is
    // last but one, the interval input last.
    const auto& question = t.dialogs.shown[t.dialogs.shown.size() - 2];
    EXPECT_EQ(question.text, a.texts[56]);
    EXPECT_EQ(question.title, a.texts[57]);
    EXPECT_EQ(question.buttons, plat::Buttons::YesNoCancel);
    EXPECT_EQ(t.dialogs.shown.back().kind, "input");
    EXPECT_EQ(t.dialogs.shown.back().text, a.texts[58]);
    a.cmdBoutonClick(2);  // &Tout
    std::vector<int> apres = valeurs();
    // Skips the "P", "M" and bar line rows, then takes as many values as kNotes holds.
    EXPECT_EQ(std::vector<int>(apres.begin() + 3, apres.begin() + 3 + static_cast<long>(kNotes.size())), c.attendu);
    // Row 8 holds the fifth note, 60. Its label must be rewritten with the new number, while its
    // duration in column 2 stays as it was.
    EXPECT_EQ(a.song.table.get(8, 1).substr(0, 3), tl::libelleNote(c.attendu[4], true, false).substr(0, 3));
    EXPECT_EQ(a.song.table.get(8, 2), "240");
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(a.song.LigneCurseur, N);
    EXPECT_TRUE(a.song.Modifie);
  }
}

TEST_F(TranspositionTest, NoteByNoteMovesSkipsAndEndsOnTheRowOfF3) {
  // Zone rows 4..8 (notes 1, 12, 13, 30, 60), threshold 60 and below, -12:
  // eligible 13, 30 and 60 (rows 6, 7, 8).
  charger(piste(kNotes), app::EcranDurees, 1, 2);
  f3(4, 8);
  a.song.LigneCurseur = 11;  // the cursor moved away after the selection
  jusquAuxNotes(0, 67, plat::Answer::Yes, "-12");
  // The walk starts at the top of the zone, not at row 11 where the cursor had been left.
  EXPECT_EQ(a.song.LigneCurseur, 4);
  a.cmdBoutonClick(0);  // row 4 holds 1: eligible, but cannot go down
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(ligneMontree(), 5);
  // A move refused because 1 - 12 is out of range steps on to the next row but must not mark the
  // song as modified.
  EXPECT_FALSE(a.song.Modifie);
  a.cmdBoutonClick(1);  // leaves 12
  EXPECT_EQ(a.song.LigneCurseur, 6);
  a.cmdBoutonClick(0);  // 13 -> 1
  EXPECT_EQ(a.song.LigneCurseur, 7);
  EXPECT_TRUE(a.song.Modifie);
  a.cmdBoutonClick(1);  // leaves 30
  EXPECT_EQ(a.song.LigneCurseur, 8);
  // Row 8 is the last of the zone, so leaving it ends the walk. The cursor then comes back to row
  // 8 because F3 was pressed there.
  a.cmdBoutonClick(1);  // past the zone
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.LigneCurseur, 8);
  EXPECT_EQ(ligneMontree(), 8);
  const std::vector<int> v = valeurs();
  // Indices 3 to 7 are rows 4 to 8: only 13 has changed, the one note that was both accepted and
  // able to move.
  EXPECT_EQ(std::vector<int>(v.begin() + 3, v.begin() + 8), (std::vector<int>{1, 12, 1, 30, 60}));
  EXPECT_FALSE(a.form.has("cmdBouton", 3));
  EXPECT_FALSE(a.form.ctl("lstPiste", 0).visible);
}

// "&Tout" must carry on from the current row. After two steps row 7 already holds 18; starting
// over from the top would take it down to 6 instead of leaving 18.
TEST_F(TranspositionTest, AllAfterSomeStepsMovesEachRowOnce) {
  struct Cas {
    const char* nom;
    int32_t ancre, bout;
    int pas;  // "Trans&poser" clicks before "&Tout"
  };
  // Rows 6..8 hold 13, 30, 60: each goes down an octave once and stays
  // below the threshold, so a second pass would move it again.
  const std::vector<Cas> cas = {
      {"all at once", 6, 8, 0},
      {"after one step", 6, 8, 1},
      {"after two steps", 6, 8, 2},
      {"zone chosen upwards", 8, 6, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(piste(kNotes), app::EcranDurees, 1, 2);
    f3(c.ancre, c.bout);
    jusquAuxNotes(0, 67, plat::Answer::Yes, "-12");
    // The bounds come out in ascending order even when the zone was selected from row 8 up to row
    // 6.
    EXPECT_EQ(tr.debutZone(), 6);
    EXPECT_EQ(tr.finZone(), 8);
    for (int k = 0; k < c.pas; ++k) a.cmdBoutonClick(0);
    // The zone has three rows and at most two steps are taken, so the walk must still be open for
    // "&Tout".
    ASSERT_EQ(a.screen.EcranCourant, app::EcranTranspositionPas);
    a.cmdBoutonClick(2);
    const std::vector<int> v = valeurs();
    EXPECT_EQ(std::vector<int>(v.begin() + 5, v.begin() + 8), (std::vector<int>{1, 18, 48}));
    // Rows 4 and 9 lie just outside the zone and keep their notes.
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(v[8], 61);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    // For the zone chosen upwards this is row 6, its top, since the return row is where the
    // selection ended.
    EXPECT_EQ(a.song.LigneCurseur, c.bout);
    EXPECT_EQ(ligneMontree(), c.bout);
  }
}

TEST_F(TranspositionTest, WholeTrackTakesTheCursorsTrack) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> lignes;
    int32_t curseur;
    int32_t debut, fin;
  };
  // The first track takes seven rows, 1 to 7, and the second eight, 8 to 15.
  std::vector<Ligne> deux = piste({60, 62});
  for (const Ligne& l : piste({64, 65, 67})) deux.push_back(l);
  // Two notes stand before the first "P" row; from there the zone is those two rows and stops
  // short of the track that begins on row 3.
  std::vector<Ligne> avant = {note(50), note(52)};
  for (const Ligne& l : piste({60})) avant.push_back(l);
  const std::vector<Cas> cas = {
      {"first track", deux, 4, 1, 7},
      {"last track", deux, 10, 8, 15},
      {"on the last row", deux, 15, 8, 15},
      {"above the first track start", avant, 2, 1, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.lignes, app::EcranDurees, 1, 2);
    f3(c.curseur, c.curseur);
    a.cmdBoutonClick(1);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranTranspositionSeuil);
    EXPECT_EQ(tr.debutZone(), c.debut);
    EXPECT_EQ(tr.finZone(), c.fin);
    const plat::Control& liste = a.form.ctl("lstPiste", 0);
    EXPECT_TRUE(liste.visible);
    ASSERT_EQ(liste.items.size(), 127u);
    EXPECT_EQ(liste.items.front().substr(0, 4), "127 ");
    EXPECT_EQ(liste.items.back().substr(0, 2), "1 ");
    EXPECT_EQ(liste.listIndex, 67);
    EXPECT_EQ(liste.items[67].substr(0, 3), "60 ");
    EXPECT_FALSE(a.form.ctl("cmdBouton", 1).visible);
    EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[54]);
    // Everything up a tone: the zone's notes only.
    t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.inputs.push_back("2");
    // Position 126 is note 127 - 126 = 1; with the answer No every note of the zone is then
    // eligible.
    a.form.ctl("lstPiste", 0).listIndex = 126;  // note 1, and above
    a.cmdBoutonClick(0);
    // Taken on the note-by-note screen, before "&Tout" has moved anything, as the base for the
    // comparison.
    const std::vector<int> v0 = valeurs();
    a.cmdBoutonClick(2);
    const std::vector<int> v = valeurs();
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
      const int n0 = v0[static_cast<size_t>(r - 1)];
      // The lower limit leaves out rows that are not notes, which read as 0. The upper one is 126
      // - 2: a note above 124 cannot go up a tone and stays.
      const bool dedans = r >= c.debut && r <= c.fin && n0 >= 1 && n0 <= 124;
      EXPECT_EQ(v[static_cast<size_t>(r - 1)], dedans ? n0 + 2 : n0) << "row " << r;
    }
  }
}

TEST_F(TranspositionTest, CancelOrNoIntervalAbandonsBackOnTheRowOfF3) {
  struct Cas {
    const char* nom;
    plat::Answer reponse;
    std::string intervalle;
    bool interrogee;  // the interval was asked
  };
  const std::vector<Cas> cas = {
      {"Cancel", plat::Answer::Cancel, "-12", false},
      {"empty interval", plat::Answer::Yes, "", true},
      {"blank interval", plat::Answer::Yes, "   ", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(piste(kNotes), app::EcranDurees, 1, 2);
    const auto avant = valeurs();
    a.form.ctl("Picture4").visible = true;
    f3(4, 9);
    // Moved off row 9 so that the return to the row of F3 can be told from a cursor that simply
    // stayed put.
    a.song.LigneCurseur = 5;
    t.dialogs.shown.clear();
    // The Cancel case leaves its "-12" unread; without this it could answer the next case's
    // interval input, which is meant to be empty.
    t.dialogs.inputs.clear();
    jusquAuxNotes(0, 67, c.reponse, c.intervalle);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    // One dialog is the question alone; two are the question followed by the interval.
    EXPECT_EQ(t.dialogs.shown.size(), c.interrogee ? 2u : 1u);
    EXPECT_EQ(a.song.LigneCurseur, 9);
    EXPECT_EQ(ligneMontree(), 9);
    EXPECT_TRUE(a.form.ctl("Picture4").visible) << "the pane F3 hid comes back";
    EXPECT_FALSE(tr.PartitionMasqueeTransposition);
    EXPECT_EQ(valeurs(), avant);
    EXPECT_FALSE(a.song.Modifie);
  }
  // Abandon on the threshold screen too.
  charger(piste(kNotes), app::EcranDurees, 1, 2);
  f3(4, 9);
  a.cmdBoutonClick(0);
  a.cmdBoutonClick(2);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.LigneCurseur, 9);
  EXPECT_FALSE(a.form.ctl("lstPiste", 0).visible);
}

TEST_F(TranspositionTest, UndoBringsTheTableBack) {
  charger(piste(kNotes), app::EcranDurees, 1, 2);
  const auto avant = valeurs();
  f3(1, a.song.NbreLignes);
  jusquAuxNotes(0, 67, plat::Answer::Yes, "-12");
  a.cmdBoutonClick(2);
  // Makes sure notes did move, or the comparison after the undo would prove nothing.
  ASSERT_NE(valeurs(), avant);
  ASSERT_TRUE(a.form.menu("mnuArriere").enabled);
  // A single undo must restore all the rows moved by one "&Tout", here 13, 30 and 60.
  a.menuClick("mnuArriere");
  EXPECT_EQ(valeurs(), avant);
}

TEST_F(TranspositionTest, AmpersandAsksFirstAndTheDigitOneAsksNothing) {
  // Gives the question a known text, by which the loop below recognises it among the recorded
  // dialogs.
  a.texts.at(689) = "clef de sol ?";
  struct Cas {
    const char* nom;
    int caractere;              // the key press before the release
    plat::Answer reponse;
    size_t questions, dialogues;
  };
  const std::vector<Cas> cas = {
      {"digit 1", '1', plat::Answer::Yes, 0, 0},
      {"& then No", '&', plat::Answer::No, 1, 0},
      {"& then Yes", '&', plat::Answer::Yes, 1, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(piste({74, 76}), app::EcranDurees, 4, 1);
    t.dialogs.shown.clear();
    t.dialogs.trackModels.clear();
    // The digit case asks nothing and leaves its answer in the queue, so it is emptied for the
    // next case.
    t.dialogs.answers.clear();
    t.dialogs.answers.push_back(c.reponse);
    a.gridKeys.setToucheTraitee(c.caractere == '1');  // what the key press of the digit leaves
    // Both characters release the same key code, '1'. What tells them apart is the flag left by
    // the key press, and the Shift mask that goes with the digit.
    toucheHaut('1', c.caractere == '1' ? vk::ShiftMask : 0);
    // The release clears the flag in each case, so it cannot affect the next key.
    EXPECT_FALSE(a.gridKeys.ToucheTraitee());
    size_t questions = 0;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "message" && m.text == a.texts[689]) {
        ++questions;
        EXPECT_EQ(m.title, a.texts[690]);
        EXPECT_EQ(m.buttons, plat::Buttons::YesNo);
      }
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(t.dialogs.trackModels.size(), c.dialogues);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  }
}

// The program as wired, every port its own: the track dialog lists its notes
// through the pitch entry's port.
TEST(TranspositionClef, AmpersandTransposesTheBarsChosenInTheTrackDialog) {
  // Builds its own application instead of using the fixture, so the screen, grid and song are set
  // up by hand below.
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  a.screen.set(app::EcranDurees);
  a.form.ctl("Fg2", 0).r = {0, 0, 7800, 5000};
  a.grid.miseEnPlaceDepart();
  a.grid.preparerGrille(4);
  std::vector<grid_fixture::Ligne> lignes;
  for (const Ligne& l : piste({74, 76, 81})) lignes.push_back({l[0], l[1], l[2]});
  dur_test::remplir(a.song, lignes);
  a.song.LigneCurseur = 5;
  a.grid.Positionner(int32_t(5));
  // Reset after the table is filled, so that the check at the end reflects the transposition
  // alone.
  a.song.Modifie = false;
  t.dialogs.answers.push_back(plat::Answer::Yes);
  std::string dollar;
  std::vector<int> ecrans;
  // The script runs while the dialog is open, inside the key release below. It notes the screen
  // before the first OK and after each of the next two, and leaves the last OK to close the
  // dialog.
  t.dialogs.trackScripts.push_back([&](plat::TrackDialogSession& s) {
    dollar = a.grid.SelectionDollar();
    ecrans.push_back(a.screen.EcranCourant);
    s.clef(1);  // F clef: key 74 preselected
    s.ok();
    ecrans.push_back(a.screen.EcranCourant);
    s.clef(0);  // G clef: key 67
    s.ok();
    ecrans.push_back(a.screen.EcranCourant);
    // Field 1 is the first bar and field 2 the last, so only bar 1 is transposed.
    s.type(1, "1");
    s.type(2, "1");
    s.ok();
  });
  a.gridKeys.Fg2KeyUp(0, '1', 0);
  EXPECT_EQ(dollar, "Touche&");
  EXPECT_EQ(ecrans, (std::vector<int>{app::EcranClefInconnue, app::EcranClefConnue, app::EcranMesuresTransposition}));
  auto note = [&](int32_t r) { return tl::ValInt(a.song.table.get(r, 1)); };
  // The three notes drop by the same 21: 74 to 53, 76 to 55 and 81 to 60.
  EXPECT_EQ(note(4), 53);
  EXPECT_EQ(note(5), 55);
  EXPECT_EQ(note(6), 60);
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.LigneCurseur, 3) << "on the first row the dialog transposed";
}

TEST_F(TranspositionTest, DollarOnTheZoneChoiceSelectsWholeBars) {
  std::vector<Ligne> lignes;
  for (const auto& l : grid_fixture::morceau(4)) lignes.push_back({l.c1, l.c2, l.c3});
  charger(lignes, app::EcranDurees, 4, 2);
  // A one-row zone, so the whole bars found afterwards can only come from the dialog.
  f3(4, 4);
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& s) {
    s.type(1, "2");
    s.type(2, "3");
    s.ok();
  });
  toucheHaut(vk::Oem1);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranTranspositionZone);
  EXPECT_EQ(a.grid.AncreSelection(), grid_fixture::barre(2));
  // Bars 2 and 3 were typed: the selection runs from the bar line of bar 2 to the row just before
  // that of bar 4.
  EXPECT_EQ(a.grid.BoutSelection(), grid_fixture::barre(4) - 1);
  // The OK button must take the selection the dialog has made, not the single row chosen at F3.
  a.cmdBoutonClick(0);
  EXPECT_EQ(tr.debutZone(), grid_fixture::barre(2));
  EXPECT_EQ(tr.finZone(), grid_fixture::barre(4) - 1);
}

}  // namespace
