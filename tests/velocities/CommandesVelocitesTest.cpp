// The key-up commands of the velocities grid on the App as it is wired:
// row insertion and deletion with the references they keep, Delete with its
// ramps, F1/F2 and the sharp or flat note names of F7.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/NoteNames.h"
#include "grid/GridKeys.h"
#include "app/Traduire.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

namespace vk = plat::vk;

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using Rangee = std::array<std::string, 7>;

// A note row of 240 ticks at 0 percent, labelled with its sharp name; the last argument of
// libelleNote switches to flats.
Rangee note(int hauteur, const std::string& fct = "FM") {
  return {"1", fct, tl::libelleNote(hauteur, true, false), "0", "240", "0", "0"};
}
// A note-off carries the row number of its note-on in the Fct column, which is what insertion and
// deletion must keep up to date. Its duration is 0.
Rangee noteOff(int noteOn, int hauteur) {
  return {"1", std::to_string(noteOn), tl::libelleNote(hauteur, true, false), "0", "0", "0", "0"};
}
// Rows that are no notes: bars, signatures, pedals. Columns 3 and 4 mean something else on them
// than on a note row, so they are given as text.
Rangee ligne(const std::string& fct, const std::string& col3 = "0", const std::string& col4 = "0") {
  return {"1", fct, col3, col4, "0", "0", "0"};
}

// Drives the wired App through its key handler instead of calling the commands directly. a, g and
// s refer into t, so t must be declared before them.
class CommandesVelocitesTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;
  tl::Song& s = a.song;
  int sablierAvant = 0;  // the hourglass depth before the command

  CommandesVelocitesTest() { t.startUp(); }

  // The velocity table `rows` on the velocities screen, the cursor on
  // (ligne, colonne).
  void charger(const std::vector<Rangee>& rows, int32_t ligneCurseur = 1, int colonne = 6) {
    velo_test::remplirTableVelocites(a, rows);
    aller(ligneCurseur, colonne);
    // Loading and placing the cursor come first, then the traces are wiped, so that Modifie, the
    // beeps and the dialogs seen by a test come from its command alone. The hourglass depth is
    // noted to check that the command puts it back.
    s.Modifie = false;
    t.dialogs.beeps = 0;
    t.dialogs.shown.clear();
    sablierAvant = t.dialogs.busyDepth;
  }
  // `n` note rows.
  void chargerNotes(int n, int32_t ligneCurseur = 1, int colonne = 6) {
    std::vector<Rangee> rows;
    // The pitches run from 48 to 71 and start again after 24 rows.
    for (int i = 0; i < n; ++i) rows.push_back(note(48 + i % 24));
    charger(rows, ligneCurseur, colonne);
  }
  void aller(int32_t ligneCurseur, int colonne) {
    // The column is set before the row is selected, so the selection is made with the cursor
    // already in its final column.
    s.ColonneCurseur = colonne;
    g.selectionnerLigne(ligneCurseur);
    g.Positionner(int32_t(ligneCurseur));
  }
  void route(const std::vector<int32_t>& debuts) {
    s.NbreParcours = static_cast<int>(debuts.size());
    // Both lists are numbered from 1 and slot 0 stays unused, hence one slot more than there are
    // phrases.
    s.DebutPhrases.assign(debuts.size() + 1, 0);
    s.ListeParcours.assign(debuts.size() + 1, "");
    for (size_t i = 0; i < debuts.size(); ++i) {
      s.DebutPhrases[i + 1] = debuts[i];
      s.ListeParcours[i + 1] = "1";
    }
  }
  void touche(int code, int shift = 0) { a.gridKeys.Fg2KeyUp(0, code, shift); }

  const std::string& cell(int32_t r, int c) { return s.table.get(r, c); }
  // The length follows NbreLignes, so comparing a column also checks the row count. Row r sits at
  // index r - 1.
  std::vector<std::string> colonne(int c) {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back(cell(r, c));
    return v;
  }
  // at() makes a row outside the marks fail the test instead of reading past the vector.
  std::string marque(int32_t r) { return s.MarquesLigne.at(static_cast<size_t>(r)); }
};

// --- The row numbers held in marks ------------------------------------------------------

TEST(DecalerReferencesMarque, MovesOnlyTheNumbersAboveTheThreshold) {
  // Two places in a mark hold row numbers: the digits at its start and those between "!" and "?".
  // They move only if strictly above the threshold: with 5 and +1, 7 becomes 8 and 5 stays. The
  // 240 after the "?" is above 5 too but is no reference, and "!7" without its "?" is left alone.
  struct Cas {
    std::string marque;
    int32_t seuil, delta;
    std::string attendu;
  };
  const std::vector<Cas> cas = {
      {"7dh", 5, 1, "8dh"},           {"5dh", 5, 1, "5dh"},          {"dh!7?240-", 5, 1, "dh!8?240-"},
      {"12fh!20?0-", 12, -3, "12fh!17?0-"}, {"15uh!30?", 12, -3, "12uh!27?"}, {"pg", 5, 1, "pg"},
      {"!x?", 0, 1, "!x?"},           {"!7", 0, 1, "!7"},            {"", 0, 1, ""},
      {"9f!9?!9?", 8, 1, "10f!10?!10?"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.marque);
    EXPECT_EQ(velocities::decalerReferencesMarque(c.marque, c.seuil, c.delta), c.attendu);
  }
}

// --- F4: insertion ----------------------------------------------------------------------

TEST_F(CommandesVelocitesTest, InsertingAtFiveKeepsEveryReference) {
  // Row 8 is the note-off of row 7, row 9 that of row 5.
  charger({note(60), note(62), note(64), note(65), note(67), note(69), note(71), noteOff(7, 71), noteOff(5, 67),
           note(72)},
          5, 6);
  s.MarquesLigne[2] = "!7?";
  s.MarquesLigne[3] = "!5?";
  s.MarquesLigne[8] = "7fh";
  s.MarquesLigne[9] = "4dh";
  route({3, 5, 9});
  touche(vk::F4);

  ASSERT_EQ(s.NbreLignes, 11);
  // The old row 5 is now row 6, so its note-off says 6, and the off of row 7 says 8. The new row
  // has an empty Fct.
  EXPECT_EQ(colonne(2), (std::vector<std::string>{"FM", "FM", "FM", "FM", "", "FM", "FM", "FM", "8", "6", "FM"}));
  EXPECT_EQ(cell(11, 0), "11");
  // Mark references above the new row follow their rows; 5 stays 5.
  EXPECT_EQ(marque(2), "!8?");
  // Marks differ here from the Fct column: the note-off's 5 moved to 6, the mark's 5 does not,
  // because only numbers above the cursor row change.
  EXPECT_EQ(marque(3), "!5?");
  EXPECT_EQ(marque(5), "");
  EXPECT_EQ(marque(9), "8fh");
  EXPECT_EQ(marque(10), "4dh");
  // A phrase start on the cursor row moves with its row: 3, 5, 9 become 3, 6, 10.
  EXPECT_EQ(s.DebutPhrases[1], 3);
  EXPECT_EQ(s.DebutPhrases[2], 6);
  EXPECT_EQ(s.DebutPhrases[3], 10);
  EXPECT_TRUE(s.Modifie);
  EXPECT_EQ(s.LigneCurseur, 5);
  EXPECT_EQ(s.ColonneCurseur, 1);
  EXPECT_EQ(t.dialogs.busyDepth, sablierAvant);
}

// The new row takes over the ">" of the row it pushes down, in the velocity and the percentage
// column alike. A "0" there would break the ramp in two.
TEST_F(CommandesVelocitesTest, InsertingInsideARampCarriesIt) {
  charger({note(60), note(62), note(64)}, 2, 6);
  s.table.set(2, 6, ">");
  s.table.set(2, 4, ">");
  touche(vk::F4);
  EXPECT_EQ(colonne(6), (std::vector<std::string>{"0", ">", ">", "0"}));
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", ">", ">", "0"}));
}

TEST_F(CommandesVelocitesTest, InsertingPastTheLastRowDoesNothing) {
  chargerNotes(3, 3, 6);
  // The cursor row is forced to one past the end. F4 stays silent there, whereas F5 beeps.
  s.LigneCurseur = 4;
  touche(vk::F4);
  EXPECT_EQ(s.NbreLignes, 3);
  EXPECT_FALSE(s.Modifie);
  EXPECT_EQ(t.dialogs.beeps, 0);
}

// --- F5: deletion -----------------------------------------------------------------------

TEST_F(CommandesVelocitesTest, DeletingTenToTwelveRenumbersNoteOffsMarksAndRoute) {
  std::vector<Rangee> rows;
  for (int i = 1; i <= 30; ++i) rows.push_back(note(40 + i));
  // Offs of two notes inside the deleted range, 11 and 10, and of one below it, 15.
  rows[19] = noteOff(11, 51);  // row 20
  rows[24] = noteOff(10, 50);  // row 25
  rows[29] = noteOff(15, 55);  // row 30
  charger(rows, 10, 6);
  s.MarquesLigne[5] = "!20?";
  s.MarquesLigne[14] = "!11?";
  s.MarquesLigne[16] = "18x";
  route({5, 13, 20});
  g.selectionner(10, 12);
  // No answer is queued, and the deletion still goes ahead after its question.
  touche(vk::F5);

  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, a.texts[76] + a.texts[724] + "10" + a.texts[725] + "12");
  EXPECT_EQ(t.dialogs.shown[0].title, a.texts[77]);
  ASSERT_EQ(s.NbreLignes, 27);
  // The offs whose note was deleted end up with a negative number, which can match no row. The off
  // of row 15 drops by the three deleted rows to 12.
  EXPECT_EQ(cell(17, 2), "-4");
  EXPECT_EQ(cell(22, 2), "-5");
  EXPECT_EQ(cell(27, 2), "12");
  // Old row 13, of pitch 40 + 13, has moved up to row 10.
  EXPECT_EQ(cell(10, 3), tl::libelleNote(53, true, false));
  // The rows left over behind the new end are emptied as well, row number included.
  EXPECT_EQ(cell(28, 2), "");
  EXPECT_EQ(cell(28, 0), "");
  EXPECT_EQ(marque(5), "!17?");
  EXPECT_EQ(marque(11), "!11?");  // its row was deleted: the number stays
  // Marks keep a number whose row is gone, while those above the range drop by 3: 20 becomes 17,
  // and 18 becomes 15 in the mark that itself moved from row 16 to 13.
  EXPECT_EQ(marque(13), "15x");
  EXPECT_EQ(s.DebutPhrases[1], 5);
  EXPECT_EQ(s.DebutPhrases[2], 10);
  EXPECT_EQ(s.DebutPhrases[3], 17);
  EXPECT_TRUE(s.Modifie);
  EXPECT_EQ(s.LigneCurseur, 10);
  EXPECT_EQ(g.AncreSelection(), 10);
  // The selection shrinks to the single row at the start of the deleted range, and the grid may
  // position itself again.
  EXPECT_EQ(g.BoutSelection(), 10);
  EXPECT_FALSE(g.PositionnerBloque());
  EXPECT_EQ(t.dialogs.busyDepth, sablierAvant);
}

// A selection drawn upwards from 12 to 8 is named "12 to 8" in the question but deletes rows 8 to
// 12, leaving 10 of 15. On Cancel nothing changes, and the grid must still be unblocked.
TEST_F(CommandesVelocitesTest, TheQuestionNamesTheSelectionAsMade) {
  struct Cas {
    int32_t ancre, bout;
    std::string texte;
    plat::Answer reponse;
    int32_t lignesApres;
    std::string premiereRestante;  // Fct... Note of row `ancre min` afterwards
  };
  const app::Texts& tx = a.texts;
  const std::vector<Cas> cas = {
      {4, 4, tx[76] + tx[723] + "4", plat::Answer::OK, 14, tl::libelleNote(53, true, false)},
      {12, 8, tx[76] + tx[724] + "12" + tx[725] + "8", plat::Answer::OK, 10, tl::libelleNote(61, true, false)},
      {12, 8, tx[76] + tx[724] + "12" + tx[725] + "8", plat::Answer::Cancel, 15, tl::libelleNote(56, true, false)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.ancre) + "-" + std::to_string(c.bout));
    chargerNotes(15, c.ancre, 6);
    // Gives row r the pitch 48 + r, so the label found afterwards tells which old row it was: 61
    // in row 8 is old row 13.
    for (int32_t r = 1; r <= 15; ++r) s.table.set(r, 3, tl::libelleNote(48 + r, true, false));
    g.selectionner(c.ancre, c.bout);
    t.dialogs.answers.push_back(c.reponse);
    touche(vk::F5);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, c.texte);
    EXPECT_EQ(s.NbreLignes, c.lignesApres);
    EXPECT_EQ(cell(std::min(c.ancre, c.bout), 3), c.premiereRestante);
    EXPECT_EQ(s.Modifie, c.reponse == plat::Answer::OK);
    EXPECT_FALSE(g.PositionnerBloque());
  }
}

TEST_F(CommandesVelocitesTest, WhoIsAskedBeforeADeletion) {
  using plat::Answer;
  struct Cas {
    const char* nom;
    bool coupe, procedure, phrase;
    std::vector<Answer> reponses;
    std::vector<std::string> titres;
    int32_t lignesApres;
  };
  const app::Texts& tx = a.texts;
  // Cutting and a running procedure skip the ordinary question, but neither skips the one about a
  // phrase start. A plain deletion over a phrase start asks both, the ordinary one first.
  const std::vector<Cas> cas = {
      {"cut", true, false, false, {}, {}, 4},
      {"procedure", false, true, false, {}, {}, 4},
      {"cut over a phrase start, yes", true, false, true, {Answer::Yes}, {tx[468]}, 4},
      {"phrase start, yes", false, false, true, {Answer::OK, Answer::Yes}, {tx[77], tx[468]}, 4},
      {"procedure over a phrase start, no", false, true, true, {Answer::No}, {tx[468]}, 6},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    chargerNotes(6, 2, 6);
    // Puts the phrase start inside the selected rows 2 to 3; route() alone would not change the
    // row's Fct.
    if (c.phrase) s.table.set(3, 2, "FR");
    route({1, 3});
    g.selectionner(2, 3);
    a.gridKeys.setCouperZone(c.coupe);
    a.gridKeys.setArpegeModifie(c.procedure);
    t.dialogs.answers.assign(c.reponses.begin(), c.reponses.end());
    touche(vk::F5);
    std::vector<std::string> titres;
    for (const auto& m : t.dialogs.shown) titres.push_back(m.title);
    EXPECT_EQ(titres, c.titres);
    EXPECT_EQ(s.NbreLignes, c.lignesApres);
    // Agreeing to lose a phrase start drops the whole route, not just the phrase concerned.
    // Refusing keeps the route and the rows and leaves the cursor on the phrase row.
    if (c.phrase && c.lignesApres == 4) {
      EXPECT_EQ(s.NbreParcours, 0);
      EXPECT_EQ(s.ListeParcours[1], "");
      EXPECT_EQ(s.DebutPhrases[1], 0);
    } else if (c.phrase) {
      EXPECT_EQ(s.LigneCurseur, 3);
      EXPECT_EQ(s.NbreParcours, 2);
      EXPECT_FALSE(s.Modifie);
    }
    EXPECT_FALSE(g.PositionnerBloque());
    // The cases share one App, so a flag left set would silence the question in the next case.
    a.gridKeys.setCouperZone(false);
    a.gridKeys.setArpegeModifie(false);
  }
}

// Cursor and selection both lie one past the end. Nothing is deleted, and the block on positioning
// must be released on this early exit too.
TEST_F(CommandesVelocitesTest, DeletingPastTheTableBeeps) {
  chargerNotes(4, 4, 6);
  s.LigneCurseur = 5;
  g.selectionnerLigne(5);
  touche(vk::F5);
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(s.NbreLignes, 4);
  EXPECT_FALSE(s.Modifie);
  EXPECT_FALSE(g.PositionnerBloque());
}

// Only rows 4 and 5 exist of the selected 4 to 9, so 3 remain. The cursor row is gone and the
// cursor falls back to the new last row.
TEST_F(CommandesVelocitesTest, DeletingTheLastRowsShortensTheTable) {
  chargerNotes(5, 4, 6);
  g.selectionner(4, 9);  // past the end: cut at the last row
  touche(vk::F5);
  EXPECT_EQ(s.NbreLignes, 3);
  EXPECT_EQ(s.LigneCurseur, 3);
  EXPECT_EQ(cell(4, 2), "");
  EXPECT_EQ(s.MarquesLigne[4], "");
}

// --- Delete -----------------------------------------------------------------------------

TEST_F(CommandesVelocitesTest, DeleteClearsAValueWithItsRamps) {
  struct Cas {
    const char* nom;
    int colonne;
    std::vector<std::string> avant;
    int32_t ligne;
    std::vector<std::string> apres;
    bool modifie;
  };
  // Clearing a value also clears the ramps touching it, up to the next value on either side: 80 >
  // > 100 > 120 without its 100 leaves 80 and 120 alone. On a ramp cell only that ramp goes and
  // the values at its ends stay. A ramp with no value after it is cleared to the last row, and an
  // empty cell does not mark the song as modified.
  const std::vector<Cas> cas = {
      {"value between two ramps", 7, {"80", ">", ">", "100", ">", "120", "0"}, 4,
       {"80", "0", "0", "0", "0", "120", "0"}, true},
      {"a ramp cell", 6, {"80", ">", ">", "100", ">", "120", "0"}, 2,
       {"80", "0", "0", "100", ">", "120", "0"}, true},
      {"a value with no ramp", 6, {"80", "0", "90", "0", ">", "100", "0"}, 3,
       {"80", "0", "0", "0", ">", "100", "0"}, true},
      {"an empty cell", 6, {"80", ">", "100", "0", "0", "0", "0"}, 4,
       {"80", ">", "100", "0", "0", "0", "0"}, false},
      {"a ramp running off the table", 7, {"0", "100", ">", ">", ">", ">", ">"}, 2,
       {"0", "0", "0", "0", "0", "0", "0"}, true},
      {"the first row", 6, {"90", ">", "100", "0", "0", "0", "0"}, 1,
       {"0", "0", "100", "0", "0", "0", "0"}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    chargerNotes(7, 1, c.colonne);
    for (int32_t r = 1; r <= 7; ++r) s.table.set(r, c.colonne, c.avant[static_cast<size_t>(r - 1)]);
    aller(c.ligne, c.colonne);
    // Placing the cursor again must not count as a change, since an empty cell is expected to
    // leave Modifie false.
    s.Modifie = false;
    touche(vk::Delete);
    EXPECT_EQ(colonne(c.colonne), c.apres);
    EXPECT_EQ(s.Modifie, c.modifie);
    EXPECT_EQ(s.LigneCurseur, c.ligne);
  }
}

TEST_F(CommandesVelocitesTest, DeleteInVeloPctSparesBarsSignaturesAndPedals) {
  // In the rows between the notes column 4 holds other data, such as "#2" on the FArm row, and
  // zeroing it would destroy that. The FI row keeps its 20 as well.
  charger({note(60), ligne("F1E", "2", "5"), ligne("FMes", "", "3"), ligne("FArm", "", "#2"), ligne("Ped", "1", "7"),
           ligne("FI", "x", "20"), note(62), note(64)},
          1, 4);
  for (int32_t r : {1, 7, 8}) s.table.set(r, 4, "15");
  // Selected upwards from 7 to 1, so the command has to order the ends itself. Row 8 lies outside
  // and keeps its 15.
  g.selectionner(7, 1);
  touche(vk::Delete);
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", "5", "3", "#2", "7", "20", "0", "15"}));
  EXPECT_TRUE(s.Modifie);
}

TEST_F(CommandesVelocitesTest, DeleteInDurationWritesZero) {
  chargerNotes(3, 2, 5);
  touche(vk::Delete);
  EXPECT_EQ(colonne(5), (std::vector<std::string>{"240", "0", "240"}));
  EXPECT_TRUE(s.Modifie);
}

// --- F1 and F2 --------------------------------------------------------------------------

TEST_F(CommandesVelocitesTest, F1AndF2StepFromBarToBar) {
  // The bars are rows 3, 6 and 8: text after F1E and spaces before it do not matter. With Ctrl
  // only those with "1" in column 3 count, so row 3 with its "2" is passed over.
  charger({note(60), note(62), ligne("F1E", "2"), note(64), note(65), ligne("F1E!!1", "1"), note(67),
           ligne("  F1E?", "1"), note(69), ligne("FMes", "", "3"), note(71)},
          1, 6);
  struct Pas {
    int code, shift;
    int32_t ligne;
  };
  // Each step starts where the one before ended, so the order matters. F1 after the last bar goes
  // to row 12, one past the table, and F2 before the first bar stops at row 1.
  const std::vector<Pas> pas = {
      {vk::F1, 0, 3},  {vk::F1, 0, 6},  {vk::F1, 0, 8},  {vk::F1, 0, 12},  // the row after the last
      {vk::F2, 0, 8},  {vk::F2, 0, 6},  {vk::F2, 0, 3},  {vk::F2, 0, 1},  {vk::F2, 0, 1},
      {vk::F1, vk::CtrlMask, 6}, {vk::F1, vk::CtrlMask, 8}, {vk::F2, vk::CtrlMask, 6},
      {vk::F2, vk::CtrlMask, 1},
  };
  for (const Pas& p : pas) {
    SCOPED_TRACE(std::to_string(p.code) + "/" + std::to_string(p.shift) + " to " + std::to_string(p.ligne));
    touche(p.code, p.shift);
    EXPECT_EQ(s.LigneCurseur, p.ligne);
    EXPECT_EQ(g.AncreSelection(), p.ligne);
    EXPECT_EQ(g.BoutSelection(), p.ligne);
  }
  EXPECT_EQ(s.NbreLignes, 11);
  EXPECT_FALSE(s.Modifie);
}

// --- F7 ---------------------------------------------------------------------------------

TEST_F(CommandesVelocitesTest, F7TwiceGivesTheLabelsBack) {
  charger({note(61), ligne("F1E", "3"), ligne("Ped", "1"), ligne("FMes", "", "3"), note(66, "FA"), noteOff(1, 61),
           ligne("FR", "0")},
          2, 6);
  const std::vector<std::string> avant = colonne(3);
  ASSERT_FALSE(g.NomsBemols());
  touche(vk::F7);
  EXPECT_TRUE(g.NomsBemols());
  // Only notes and note-offs are renamed; the bar, pedal, signature and phrase rows keep their
  // column 3.
  const std::vector<std::string> bemols = {tl::libelleNote(61, true, true), "3", "1", "", tl::libelleNote(66, true, true),
                                           tl::libelleNote(61, true, true), "0"};
  EXPECT_EQ(colonne(3), bemols);
  // 61 has different sharp and flat names. Without this check the test could pass on a switch that
  // renames nothing.
  EXPECT_NE(bemols[0], avant[0]);
  EXPECT_EQ(s.LigneCurseur, 2);
  touche(vk::F7);
  EXPECT_FALSE(g.NomsBemols());
  EXPECT_EQ(colonne(3), avant);
  // Changing the spelling is a matter of display and does not mark the song as modified.
  EXPECT_FALSE(s.Modifie);
  EXPECT_EQ(t.dialogs.busyDepth, sablierAvant);
}

TEST_F(CommandesVelocitesTest, F7WithAModifierAndKeysOutsideTheMapChangeNothing) {
  // The first three hold F7 with one modifier each, the others are keys without a command here.
  // The table is loaded again for each, so one failure does not spill into the next.
  const std::vector<std::pair<int, int>> touches = {{vk::F7, vk::ShiftMask}, {vk::F7, vk::CtrlMask}, {vk::F7, vk::AltMask},
                                                    {vk::F6, 0},             {vk::F10, 0},            {'Q', 0}};
  for (auto [code, shift] : touches) {
    SCOPED_TRACE(std::to_string(code) + "/" + std::to_string(shift));
    charger({note(61), note(63), noteOff(1, 61)}, 2, 6);
    const std::vector<std::string> avant = colonne(3);
    touche(code, shift);
    EXPECT_FALSE(g.NomsBemols());
    EXPECT_EQ(colonne(3), avant);
    EXPECT_EQ(s.NbreLignes, 3);
    EXPECT_FALSE(s.Modifie);
  }
}

// --- The search frame -------------------------------------------------------------------

TEST_F(CommandesVelocitesTest, AKeyClosesTheSearchFrameUnlessAnAnswerIsAwaited) {
  chargerNotes(3, 1, 6);
  // The open frame and the awaited answer are set by hand, without going through the search
  // itself. Down must leave the frame open while "YesNo" is awaited; Escape closes it and resets
  // the entry state.
  a.form.ctl("Frame1").visible = true;
  a.gridKeys.setEtatSaisieVelo(1);
  a.gridKeys.setReponse("YesNo");
  touche(vk::Down);
  EXPECT_TRUE(a.form.ctl("Frame1").visible);
  touche(vk::Escape);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 0);
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, app::aideVelocites(a.texts));

  // With nothing awaited any key closes it.
  a.form.ctl("Frame1").visible = true;
  // The awaited answer is not cleared by the test, so this half also shows that Escape ended the
  // wait.
  a.gridKeys.setEtatSaisieVelo(1);
  touche(vk::Down);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 0);
}

TEST_F(CommandesVelocitesTest, TheHelpLabelAfterAKey) {
  // On the kind of a pedal row: how to choose it.
  charger({note(60), ligne("Ped", "1"), note(62)}, 2, 3);
  touche(vk::Down);
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, a.texts[1055]);
  // The relative-velocity mode keeps its message instead of the help.
  aller(1, 4);
  // While the mode is on, the label is hidden and the message shown; the first key after it is
  // switched off brings the help back.
  a.gridKeys.setModeVeloParNote(true);
  touche(vk::Down);
  EXPECT_FALSE(a.form.ctl("lblLabel", 0).visible);
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  a.gridKeys.setModeVeloParNote(false);
  touche(vk::Down);
  EXPECT_TRUE(a.form.ctl("lblLabel", 0).visible);
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, app::aideVelocites(a.texts));
}

}  // namespace
