// The searches and jumps of the velocities grid, the velocity relief of F11
// and the switch rows of J, on the App as it is wired.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "grid/GridKeys.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

namespace vk = plat::vk;

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using Rangee = std::array<std::string, 7>;

// The letter after the height is C whatever the number, so note(62) gives "62 C"; what the
// searches under test tell apart is the number, the track and the Fct. The defaults make a track 1
// melody note of 240, with both velocity columns and the tempo at "0".
Rangee note(int hauteur, const std::string& fct = "FM", const std::string& piste = "1", const std::string& duree = "240") {
  return {piste, fct, std::to_string(hauteur) + " C", "0", duree, "0", "0"};
}
// A note-off has no function name: its Fct column holds the row number, counted from 1, of the
// note it closes. noteOff(5, 40, "2") closes the "40 C" of row 5 on track 2. A test that puts such
// a row in a table must therefore keep that number in step with the order of the rows.
Rangee noteOff(int32_t noteOn, int hauteur, const std::string& piste = "1") {
  return {piste, std::to_string(noteOn), std::to_string(hauteur) + " C", "0", "0", "0", "0"};
}
// Velo% is left empty here, not "0" as in the other builders; the label goes in the Note column,
// where the list of F8 finds it.
Rangee barre(const std::string& label) { return {"1", "F1E", label, "", "0", "0", "0"}; }
Rangee fonction(const std::string& fct, const std::string& noteTexte = "", const std::string& piste = "1") {
  return {piste, fct, noteTexte, "0", "0", "0", "0"};
}

// Fixture of the grid's key tests, on a started App. A test loads a table with charger, queues the
// answers the dialogs will give in t.dialogs.inputs, sends keys with touche, then reads the
// cursor, the cells and the dialogs recorded in t.dialogs.shown. Input questions are recorded
// there along with messages, so the counts of shown dialogs include them.
class RechercheVelocitesTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  // Bound to the App held by t, as g is to its grid. Members are initialised in the order they are
  // declared, so t has to stay first.
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;

  RechercheVelocitesTest() { t.startUp(); }

  // The velocity table `rows` on the velocities screen, the cursor on
  // (ligne, colonne).
  void charger(const std::vector<Rangee>& rows, int32_t ligne = 1, int colonne = 6) {
    velo_test::remplirTableVelocites(a, rows);
    a.velocites.ecran.ComposerSigneEgal();
    tl::Song& s = a.song;
    // The cursor is placed before the flags below are reset, so that each case starts with an
    // unmodified work, no armed out-of-range search, no F9 search under way and no recorded beep
    // or dialog. Tests that loop over cases on the one App depend on these resets.
    aller(ligne, colonne);
    s.Modifie = false;
    a.gridKeys.setRechercheHorsLimitesActive(false);
    a.gridKeys.setEtatSaisieVelo(0);
    t.dialogs.beeps = 0;
    t.dialogs.shown.clear();
  }
  void aller(int32_t ligne, int colonne) {
    // The position is written to the song as well as to the grid: curseur() reads the song's row,
    // while the selection and the displayed cell belong to the grid.
    a.song.LigneCurseur = ligne;
    a.song.ColonneCurseur = colonne;
    g.selectionnerLigne(ligne);
    g.Positionner(int32_t(ligne));
    g.placerCol(colonne);
  }
  // Sends the key release straight to SuiteFg2KeyUp. The step that disarms the out-of-range search
  // on another key is tested through Fg2KeyUp instead.
  void touche(int code, int shift = 0) { a.gridKeys.SuiteFg2KeyUp(code, shift); }
  const std::string& cell(int32_t r, int c) { return a.song.table.get(r, c); }
  int32_t curseur() const { return a.song.LigneCurseur; }
  // Rows are numbered from 1 but the vector from 0, so the first element is row 1.
  std::vector<std::string> colonne(int c) {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(cell(r, c));
    return v;
  }
  // The option button `nom` alone chosen in the F9 frame.
  void choisir(const std::string& nom) {
    // Every button is written, so a choice left by an earlier case is cleared. The comparison is
    // one of strings, and a name that is not in the list, such as "", leaves them all off.
    for (const char* o : {"optP", "optS", "optM", "optK", "optFirstNote", "optAcroll", "optPed", "optI", "optNoteOnP1",
                          "optNoteOnP2", "optNoteOnP3"})
      a.form.ctl(o).value = nom == o;
  }
};

// --- Notes outside the bound ---------------------------------------------------------------

// Row 1 (30) and the last row (90) lie outside every bound but are never
// reported; the bar line, the pedal row and the key signature are no notes.
const std::vector<Rangee> kHorsBorne = {
    note(30),           note(60),  barre("1 / 1"),  fonction("Ped", "1"), note(40, "FA", "2"),
    noteOff(5, 40, "2"), note(80, "FA", "2"), noteOff(7, 80, "2"), fonction("FArm", ""), note(90)};

// The sign of the bound gives its side: "-48" looks for heights under 48 and "72" for heights over
// 72. In kHorsBorne, going down from row 1, "-48" stops on the 40 of row 5 and on its note-off in
// row 6, and " 72", its leading space ignored, on the 80 of rows 7 and 8. "-20" matches nothing,
// so its first press already ends in the message.
TEST_F(RechercheVelocitesTest, OutOfRangeSearchStepsWithinTheBound) {
  struct Cas {
    const char* borne;
    int32_t depart;
    bool versLeHaut;
    std::vector<int32_t> arrets;  // rows reached press after press; then "none"
  };
  const std::vector<Cas> cas = {
      {"-48", 1, false, {5, 6}},
      {" 72", 1, false, {7, 8}},
      {"-48", 10, true, {6, 5}},
      {"72", 10, true, {8, 7}},
      {"-20", 1, false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.borne) + (c.versLeHaut ? " up" : " down"));
    charger(kHorsBorne, c.depart, 3);
    // One answer serves all the presses of a case: the bound is asked by the press that arms the
    // search, and the following ones go on with it.
    t.dialogs.inputs = {c.borne};
    const int shift = c.versLeHaut ? vk::ShiftMask : vk::CtrlMask;
    for (int32_t arret : c.arrets) {
      touche(vk::F4, shift);
      EXPECT_EQ(curseur(), arret);
      EXPECT_TRUE(a.gridKeys.RechercheHorsLimitesActive());
    }
    // One press beyond the last match leaves the cursor where it is, shows the message and disarms
    // the search.
    const int32_t avant = curseur();
    touche(vk::F4, shift);
    EXPECT_EQ(curseur(), avant);
    // Stops the test here if nothing was shown, as back() and front() below need at least one
    // dialog.
    ASSERT_FALSE(t.dialogs.shown.empty());
    EXPECT_EQ(t.dialogs.shown.back().text, a.texts[1111]);
    EXPECT_EQ(t.dialogs.shown.back().title, a.texts[1110]);
    EXPECT_FALSE(a.gridKeys.RechercheHorsLimitesActive());
    EXPECT_EQ(t.dialogs.shown.front().kind, "input");
  }
}

TEST_F(RechercheVelocitesTest, OutOfRangeEmptyAnswerAsksAgainZeroDoesNothing) {
  charger(kHorsBorne, 1, 3);
  // The empty answer leaves the search disarmed, so the second press asks again and uses "-48",
  // which leads to row 5. The two questions are the only dialogs.
  t.dialogs.inputs = {"", "-48"};
  touche(vk::F4, vk::CtrlMask);
  EXPECT_FALSE(a.gridKeys.RechercheHorsLimitesActive());
  touche(vk::F4, vk::CtrlMask);
  EXPECT_EQ(curseur(), 5);
  EXPECT_EQ(t.dialogs.shown.size(), 2u);

  charger(kHorsBorne, 1, 3);
  // Zero does arm the search, unlike an empty answer, but gives no bound to look for. The Shift
  // press that follows finds it armed and neither asks nor moves, which shows that both directions
  // share one state.
  t.dialogs.inputs = {"0"};
  touche(vk::F4, vk::CtrlMask);
  touche(vk::F4, vk::ShiftMask);
  EXPECT_EQ(curseur(), 1);
  EXPECT_EQ(t.dialogs.shown.size(), 1u);  // asked once, nothing more
  EXPECT_TRUE(a.gridKeys.RechercheHorsLimitesActive());
  a.gridKeys.Fg2KeyUp(0, vk::Down, 0);  // another key disarms it
  EXPECT_FALSE(a.gridKeys.RechercheHorsLimitesActive());
}

// --- F12 and Ctrl+M ---------------------------------------------------------------------

TEST_F(RechercheVelocitesTest, GotoRowByNumber) {
  // The table has six rows. "7" is past the end and gets text 92; "0", "-3" and "abc" get text 91;
  // an empty answer is dropped without a message. In all of these the cursor stays on row 1. " 6"
  // shows that a leading space is accepted.
  struct Cas {
    const char* reponse;
    int32_t ligne;
    int texte;  // the message shown, 0 for none
  };
  const std::vector<Cas> cas = {{"4", 4, 0}, {" 6", 6, 0}, {"7", 1, 92}, {"0", 1, 91},
                                {"-3", 1, 91}, {"abc", 1, 91}, {"", 1, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string("answer '") + c.reponse + "'");
    charger({note(60), note(62), note(64), note(65), note(67), note(69)}, 1, 6);
    t.dialogs.inputs = {c.reponse};
    touche(vk::F12);
    EXPECT_EQ(curseur(), c.ligne);
    // The question itself counts as one dialog, so a message makes two. This is an ASSERT because
    // shown[1] is read below.
    ASSERT_EQ(t.dialogs.shown.size(), c.texte ? 2u : 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[90]);
    if (c.texte) {
      EXPECT_EQ(t.dialogs.shown[1].text, a.texts[c.texte]);
      EXPECT_EQ(t.dialogs.shown[1].title, "Goto");
      EXPECT_TRUE(a.form.ctl("lblLabel", 0).visible);  // the key help drawn again
    }
  }
}

TEST_F(RechercheVelocitesTest, CtrlMGoesToTheLastZeroRowBelow) {
  // Fct and Note are both "0" here, where a note-off has a row number in Fct and a bar line has
  // its label in Note.
  const Rangee vide = {"1", "0", "0", "0", "240", "0", "0"};  // a filler row
  struct Cas {
    int32_t depart, arrivee;
  };
  // Fillers on rows 2, 4 and 6; the note-off (row 5) and the bar line never qualify.
  const std::vector<Rangee> table = {note(60),      vide, barre("2 / 1"), vide, noteOff(1, 60), vide,
                                     note(62)};
  // From row 1 the cursor goes to row 6, passing the fillers of rows 2 and 4: the last one is
  // wanted, not the next. From row 6 it stays, and from row 7, with no filler below, it stays too.
  for (const Cas& c : std::vector<Cas>{{1, 6}, {3, 6}, {6, 6}, {7, 7}}) {
    SCOPED_TRACE(c.depart);
    charger(table, c.depart, 6);
    touche('M', vk::CtrlMask);
    EXPECT_EQ(curseur(), c.arrivee);
  }
}

// --- F9 ---------------------------------------------------------------------------------

const std::vector<Rangee> kGenres = {
    fonction("FMes", "", "1"),   // 1
    note(60, "FM", "1"),         // 2
    note(48, "FA", "2"),         // 3
    barre("1 / 1"),              // 4
    fonction("FMes", "", "1"),   // 5
    note(62, "FM+", "1"),        // 6
    fonction("Ped", "1", "1"),   // 7
    note(50, "FA-", "3"),        // 8
    fonction("fs"),              // 9
    fonction("FMes", "", "1"),   // 10
    note(64, "FA", "1"),         // 11
};

// With the cursor in the Fct column, the first F9 only opens the frame: the cursor keeps its row
// and the pending answer is "YesNo". The search state is already 1, so the next press runs the
// search.
TEST_F(RechercheVelocitesTest, F9FirstPressOpensTheChoiceFrame) {
  charger(kGenres, 3, 2);
  touche(vk::F9);
  EXPECT_EQ(curseur(), 3);
  EXPECT_TRUE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.form.ctl("Frame1").caption, a.texts[80]);
  EXPECT_EQ(a.form.ctl("optNoteOnP2").caption, a.texts[775] + "2");
  EXPECT_EQ(a.form.ctl("optAcroll").caption, "FLon");
  EXPECT_EQ(a.gridKeys.Reponse(), "YesNo");
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 1);
}

TEST_F(RechercheVelocitesTest, F9NextAndPreviousItemOfAKind) {
  struct Cas {
    const char* option;
    int32_t depart;
    bool precedent;
    std::vector<int32_t> arrets;
  };
  // The stops follow from the rows numbered in kGenres. optM takes "FM" and "FM+" alike, hence
  // rows 2 and 6, before ending on the last row, 11. optNoteOnP3 going up finds the "FA-" of row
  // 8, then ends on row 1. For optPed and optS one press is enough, the table having a single row
  // of each kind.
  const std::vector<Cas> cas = {
      {"optK", 3, false, {5, 10, 11}},   // no match left: the last row
      {"optK", 11, true, {10, 5, 1}},
      {"optM", 1, false, {2, 6, 11}},
      {"optPed", 1, false, {7}},
      {"optS", 1, false, {9}},
      {"optNoteOnP2", 1, false, {3, 11}},
      {"optNoteOnP3", 11, true, {8, 1}},  // no match above: row 1
      {"optNoteOnP1", 5, true, {2, 1}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.option) + (c.precedent ? " previous" : " next"));
    charger(kGenres, c.depart, 2);
    a.gridKeys.setEtatSaisieVelo(0);
    const int shift = c.precedent ? vk::ShiftMask : 0;
    touche(vk::F9, shift);  // the frame
    // The button has to be chosen between the two presses: the first one shows the frame, and the
    // second reads the choice and moves.
    choisir(c.option);
    for (int32_t arret : c.arrets) {
      touche(vk::F9, shift);
      EXPECT_EQ(curseur(), arret);
      EXPECT_FALSE(a.form.ctl("Frame1").visible);
      // The state keeps the direction of the search: 1 for the next item, 2 for the previous one.
      EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), c.precedent ? 2 : 1);
    }
  }
}

TEST_F(RechercheVelocitesTest, F9NoneChosenSearchesTrackThreeShiftF9UnmutesNames) {
  charger(kGenres, 1, 2);
  touche(vk::F9);
  // With every button off, the second press falls back on the notes of track 3, and the first of
  // these below row 1 is the "FA-" of row 8.
  choisir("");
  touche(vk::F9);
  EXPECT_EQ(a.gridKeys.Reponse(), "NoteOnP3");
  EXPECT_EQ(curseur(), 8);
  // Muted here by hand, so that the Shift+F9 below has something to undo.
  g.voix().ToutMuet = true;
  touche(vk::F9, vk::ShiftMask);
  EXPECT_FALSE(g.voix().ToutMuet);
}

// The cell editor's F9: a Velo% value typed during an item search writes it
// and goes on to the next row of the kind.
TEST_F(RechercheVelocitesTest, F9FromTheCellEditorGoesToTheNextItem) {
  charger(kGenres, 1, 2);
  touche(vk::F9);
  choisir("optM");
  touche(vk::F9);
  // The editor below writes to row 2, so the test stops if the search did not land there.
  ASSERT_EQ(curseur(), 2);
  // The cursor moves to the Velo% column, but the search for melody notes stays in force. Row 6 is
  // the next of them; its own Velo% is "0", so a search for values would not have stopped there.
  aller(2, 4);
  a.gridKeys.ouvrirEditeur("12");
  a.gridKeys.txtEditKeyUp(vk::F9, 0);
  EXPECT_EQ(cell(2, 4), "12");
  EXPECT_EQ(curseur(), 6);
}

TEST_F(RechercheVelocitesTest, F9ValueSearchOfTheColumn) {
  struct Cas {
    int colonne;
    int32_t depart;
    bool precedent;
    int32_t arrivee;
  };
  // Velo% 5 on the FMes row 2 is passed; Velo 70 on row 3 only.
  const std::vector<Rangee> table = {note(60), {"1", "FMes", "", "5", "4", "0", "0"}, {"1", "FM", "62 D", "0", "0", "70", "0"},
                                     {"1", "FM", "64 E", "8", "0", "0", "0"}, note(65, "FM", "1", "0")};
  // Column 4 finds the 8 of row 4 from either side. Column 6 finds the 70 of row 3 and, unlike
  // columns 4 and 5, does not run to the last row when nothing follows. Column 5 from row 2 meets
  // only zeros and ends on row 5; going up from row 5 it passes the 4 of the FMes row and reaches
  // row 1, whose duration is 240.
  const std::vector<Cas> cas = {
      {4, 1, false, 4}, {4, 5, true, 4},  {4, 4, false, 5},  // nothing below: the last row
      {6, 1, false, 3}, {6, 3, false, 3},                    // no later value: stays
      {6, 5, true, 3},  {5, 2, false, 5}, {5, 5, true, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE("column " + std::to_string(c.colonne) + " from " + std::to_string(c.depart));
    charger(table, c.depart, c.colonne);
    touche(vk::F9, c.precedent ? vk::ShiftMask : 0);
    EXPECT_EQ(curseur(), c.arrivee);
    // In these columns F9 searches at once, without the choice frame, and Reponse takes the
    // direction instead of a kind.
    EXPECT_FALSE(a.form.ctl("Frame1").visible);
    EXPECT_EQ(a.gridKeys.Reponse(), c.precedent ? "Arrière" : "Avant");
  }
}

// --- F8 ---------------------------------------------------------------------------------

TEST_F(RechercheVelocitesTest, F8ListsTheBarsAndEnterGoesThere) {
  // The bar lines are rows 2, 4 and 6. From row 5 the bar in progress is the one of row 4, second
  // in the list, hence index 1. The label of row 2 has leading spaces, which the list drops.
  charger({fonction("FMes"), barre("  1 / 1"), note(60), barre("2 / 1"), note(62), barre("3 / 1"), note(64)}, 5, 6);
  touche(vk::F8);
  const plat::Control& lst = a.form.ctl("lstFct");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranListeMesuresVelocites);
  EXPECT_TRUE(lst.visible);
  EXPECT_EQ(lst.items, (std::vector<std::string>{"1 / 1", "2 / 1", "3 / 1"}));
  EXPECT_EQ(lst.listIndex, 1);
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, a.texts[721]);
  // Index 2 is the third bar, whose line is row 6. Enter takes the cursor there and brings the
  // velocities screen back.
  a.form.ctl("lstFct").listIndex = 2;
  a.gridKeys.lstFctKeyPress(vk::Return);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(curseur(), 6);

  charger({fonction("FMes"), barre("1 / 1"), note(60)}, 1, 6);  // above the first bar: the first one
  touche(vk::F8);
  EXPECT_EQ(a.form.ctl("lstFct").listIndex, 0);

  charger({note(60), note(62)}, 2, 6);  // no bar line: "1/1" chosen in an empty list
  touche(vk::F8);
  // With no item to select, the index of the list stays at -1.
  EXPECT_TRUE(a.form.ctl("lstFct").items.empty());
  EXPECT_EQ(a.form.ctl("lstFct").listIndex, -1);
}

// --- F11 --------------------------------------------------------------------------------

// Row 1 a time signature; a four-note chord (rows 2-5) whose melody note is
// on track 1; then a single melody note.
const std::vector<Rangee> kAccord = {
    fonction("FMes"),
    note(48, "FA", "2", "0"),
    note(52, "FA", "3", "0"),
    {"4", "FA", "55 G", ">", "0", "0", "0"},
    note(72, "FM", "1", "240"),
    note(74, "FM", "1", "240"),
};

// The cursor is on row 3, inside the chord of rows 2 to 5. The offset of 10 goes to its three
// accompaniment notes, replacing the ">" of row 4 as well as the zeros, while row 5, the track 1
// melody note, keeps "0". Row 6 belongs to another slice and is not touched.
TEST_F(RechercheVelocitesTest, F11OnAChordSparesTheMelodyNote) {
  charger(kAccord, 3, 6);
  t.dialogs.inputs = {"10"};
  touche(vk::F11);
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", "10", "10", "10", "0", "0"}));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);  // no track question
  EXPECT_EQ(t.dialogs.shown[0].text, a.texts[87]);
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.song.ColonneCurseur, 6);

  // A melody note alone in its slice: nothing changes, the work is modified.
  charger(kAccord, 6, 6);
  t.dialogs.inputs = {"-5"};
  touche(vk::F11, vk::ShiftMask);
  EXPECT_EQ(cell(6, 4), "0");
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(RechercheVelocitesTest, F11OverASelection) {
  struct Cas {
    std::vector<std::string> reponses;
    std::vector<std::string> velo;  // Velo% of rows 1..6 afterwards
    int beeps;
  };
  const std::vector<std::string> inchange = {"0", "0", "0", ">", "0", "0"};
  // With a selection, two questions are asked: the track, then the offset. A letter or "0" stands
  // for all tracks, and the melody note of row 5 is then changed like the others, whereas F11 on a
  // chord spares it. A blank track, an offset that is no number and a zero offset each beep and
  // leave the table as it was.
  const std::vector<Cas> cas = {
      {{"x", "-3"}, {"0", "-3", "-3", "-3", "-3", "0"}, 0},  // a letter: all tracks
      {{"0", "7"}, {"0", "7", "7", "7", "7", "0"}, 0},
      {{" "}, inchange, 1},                                     // no track: beep
      {{"2", "abc"}, inchange, 1},                              // no offset: beep
      {{"2", "0"}, inchange, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.reponses[0]);
    charger(kAccord, 2, 6);
    g.selectionner(2, 5);
    t.dialogs.inputs = {c.reponses.begin(), c.reponses.end()};
    touche(vk::F11);
    EXPECT_EQ(colonne(4), c.velo);
    EXPECT_EQ(t.dialogs.beeps, c.beeps);
    // Holds for the refused answers that name track 2 as well: the mode that writes note by note
    // starts only with a usable offset.
    EXPECT_FALSE(a.gridKeys.ModeVeloParNote());
  }
}

TEST_F(RechercheVelocitesTest, F11OnOneTrackHandsOverToTheKeys) {
  // A known text is put in place, as the prompt is expected to be this text followed by the number
  // of the track.
  a.texts.at(89) = "Enter / Espace / Esc / \"/\" : piste ";
  charger(kAccord, 2, 6);
  g.selectionner(2, 5);
  t.dialogs.inputs = {"3", "10"};
  touche(vk::F11);
  // Naming one track writes nothing yet, even on the selected row of track 3: the offset is kept
  // for the keys that follow.
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", "0", "0", ">", "0", "0"}));
  EXPECT_TRUE(a.gridKeys.ModeVeloParNote());
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, a.texts[89] + "3");
  // Row 3 is the track 3 note of the chord. Enter writes the 10 there and leaves the track 2 note
  // of row 2 alone.
  aller(3, 4);
  a.gridKeys.Fg2KeyPress(0, vk::Return);
  EXPECT_EQ(cell(3, 4), "10");
  EXPECT_EQ(cell(2, 4), "0");
}

TEST_F(RechercheVelocitesTest, F11InsideAnArpeggioAccentsItsMarkedNotes) {
  charger({fonction("FMes"), note(40, "FA", "2", "0"), note(48, "FA", "2", "120"), note(52, "FA", "2", "120"),
           note(55, "FA", "2", "120"), note(60, "FM", "1", "240")},
          3, 6);
  // The marks are set after charger, which empties them all. With the cursor on row 3, the offset
  // goes to rows 3, 4 and 5, marked "pg", "so" and "k"; row 2, marked "u", keeps "0", as do rows 1
  // and 6, which have no mark.
  a.song.MarquesLigne[2] = "u";
  a.song.MarquesLigne[3] = "pg";
  a.song.MarquesLigne[4] = "so";
  a.song.MarquesLigne[5] = "k";
  t.dialogs.inputs = {"4"};
  touche(vk::F11);
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", "0", "4", "4", "4", "0"}));
}

// --- J ----------------------------------------------------------------------------------

// Tracks 1 and 2, every note closed before row 5.
const std::vector<Rangee> kPistes = {note(60, "FM", "1"), noteOff(1, 60), note(48, "FA", "2"), noteOff(3, 48, "2"),
                                     note(62, "FM", "1"), noteOff(5, 62), note(50, "FA", "2"), noteOff(7, 50, "2")};

// The two rows go in at the cursor, so the note of row 5 moves to row 7 and its note-off from row
// 6 to row 8. The reference held by that note-off has to become 7 too, or it would name the first
// inserted row. The cursor ends on the second one, the track switch.
TEST_F(RechercheVelocitesTest, JInsertsTwoSwitchRowsAndCyclesTheKeyboards) {
  charger(kPistes, 5, 2);
  touche('J');
  EXPECT_EQ(a.song.NbreLignes, 10);
  EXPECT_EQ(cell(5, 2), "#1=FM");
  EXPECT_EQ(cell(6, 2), "#1->2");
  EXPECT_EQ(cell(7, 2), "FM");
  EXPECT_EQ(cell(8, 2), "7");  // its note-off follows it
  EXPECT_EQ(curseur(), 6);
  EXPECT_TRUE(a.song.Modifie);

  // On a keyboard switch row, J with Shift changes the row in place. The order is #1=FM, #1=FA,
  // #2=FM, #2=FA, so the fourth press is back at the start, and the table keeps its ten rows.
  aller(5, 2);
  std::vector<std::string> cycle;
  for (int i = 0; i < 4; ++i) {
    // Cleared before each press, so that each one has to mark the work as modified by itself.
    a.song.Modifie = false;
    touche('J', vk::ShiftMask);
    EXPECT_TRUE(a.song.Modifie);
    cycle.push_back(cell(5, 2));
  }
  EXPECT_EQ(cycle, (std::vector<std::string>{"#1=FA", "#2=FM", "#2=FA", "#1=FM"}));
  EXPECT_EQ(a.song.NbreLignes, 10);
}

// Inserting the two rows keeps the marks and the route's phrase starts on
// their rows, as a row insertion does.
TEST_F(RechercheVelocitesTest, JInsertionKeepsMarksAndRouteStarts) {
  charger(kPistes, 5, 2);
  tl::Song& s = a.song;
  // The marks move down with their rows, and the row number inside them is adjusted separately.
  // Row 6 with "7pg" becomes row 8 with "9pg"; row 3 stays in place but its "6u" becomes "8u". A
  // reference to row 5 itself is kept as 5, whereas a phrase start on row 5 moves to 7 with its
  // note.
  s.MarquesLigne[6] = "7pg";        // a reference below: follows
  s.MarquesLigne[7] = "5so";        // the insertion row itself: stays
  s.MarquesLigne[8] = "dh!7?k";     // the bracketed form
  s.MarquesLigne[3] = "6u";         // a mark above that names a row below: follows
  s.NbreParcours = 2;
  // Four entries for a route of two: index 0 is not used, and the last one shows that the
  // adjustment stops at NbreParcours.
  s.DebutPhrases.assign(4, 0);
  s.DebutPhrases[1] = 3;
  s.DebutPhrases[2] = 5;
  s.DebutPhrases[3] = 6;  // beyond NbreParcours: untouched
  touche('J');
  EXPECT_EQ(s.MarquesLigne[8], "9pg");
  EXPECT_EQ(s.MarquesLigne[9], "5so");
  EXPECT_EQ(s.MarquesLigne[10], "dh!9?k");
  EXPECT_EQ(s.MarquesLigne[3], "8u");
  EXPECT_EQ(s.DebutPhrases, (std::vector<int32_t>{0, 3, 7, 6}));
}

TEST_F(RechercheVelocitesTest, JOnATrackSwitchRowAsksThePair) {
  a.texts.at(1116) = "Le nombre ";
  a.texts.at(1117) = " n'est pas une piste";
  struct Cas {
    const char* reponse;
    std::string fct;
    const char* refuse;  // the number the message names, nullptr for none
  };
  // "2/3" gives both tracks; "2" alone leaves the second at 0. A refused number is named in the
  // message: 9 for "9/1", and 0 for "abc", which holds no number. An empty answer changes nothing
  // and shows no message.
  const std::vector<Cas> cas = {
      {"2/3", "#2->3", nullptr}, {"2", "#2->0", nullptr},  {" 1/1", "#1->1", nullptr},
      {"9/1", "#1->2", "9"},     {"abc", "#1->2", "0"},    {"", "#1->2", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.reponse);
    charger(kPistes, 5, 2);
    // The note of row 5 is turned into a track switch, so that J edits this row; on a note it
    // would insert two rows.
    a.song.table.set(5, 2, "#1->2");
    t.dialogs.inputs = {c.reponse};
    touche('J');
    EXPECT_EQ(cell(5, 2), c.fct);
    EXPECT_EQ(a.song.Modifie, c.fct != "#1->2");
    ASSERT_EQ(t.dialogs.shown.size(), c.refuse ? 2u : 1u);
    if (c.refuse) {
      EXPECT_EQ(t.dialogs.shown[1].text, a.texts[1116] + c.refuse + a.texts[1117]);
    }
  }
}

TEST_F(RechercheVelocitesTest, AltJGoesToTheNextKeyboardSwitchRow) {
  std::vector<Rangee> table = kPistes;
  // Index 2 is row 3, a track switch, and index 4 is row 5, a keyboard switch. The first Alt+J
  // passes row 3 and stops on row 5, so the two kinds are told apart.
  table[2] = fonction("#1->2", "", "");
  table[4] = fonction("#2=FA", "", "");
  charger(table, 1, 2);
  touche('J', vk::AltMask);
  EXPECT_EQ(curseur(), 5);
  touche('J', vk::AltMask);  // none below: the last row
  EXPECT_EQ(curseur(), 8);
}

TEST_F(RechercheVelocitesTest, HelpKeysShowTwoMessages) {
  struct Cas {
    int code, shift;
    std::array<int, 2> textes;
    int titre;
  };
  // Both messages of a key have the same title: Ctrl+J shows texts 1103 and 1105 under 1104,
  // Alt+F9 shows 891 and 776 under 777. Neither key moves the cursor or marks the work as
  // modified.
  for (const Cas& c : {Cas{'J', vk::CtrlMask, {1103, 1105}, 1104}, Cas{vk::F9, vk::AltMask, {891, 776}, 777}}) {
    charger(kPistes, 3, 2);
    touche(c.code, c.shift);
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(t.dialogs.shown[i].text, a.texts[c.textes[i]]);
      EXPECT_EQ(t.dialogs.shown[i].title, a.texts[c.titre]);
    }
    EXPECT_EQ(curseur(), 3);
    EXPECT_FALSE(a.song.Modifie);
  }
}

}  // namespace
