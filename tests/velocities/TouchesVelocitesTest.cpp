// The velocity keys typed on the velocities grid of the App as it is wired:
// the cell editor, Enter, "+"/"-" with their limits, the relative-velocity
// mode, and the letter and sign commands.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/Numbers.h"
#include "grid/GridKeys.h"
#include "grid/VeloCells.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

namespace {

namespace vk = plat::vk;

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using Rangee = std::array<std::string, 7>;

Rangee note(int hauteur, const std::string& fct = "FM", const std::string& piste = "1", const std::string& duree = "240") {
  return {piste, fct, std::to_string(hauteur) + " C", "0", duree, "0", "0"};
}
Rangee barre() { return {"1", "F1E", "1 / 1", "", "0", "0", "0"}; }
Rangee mesure(int num, int den) { return {"1", "FMes", "", std::to_string(num), std::to_string(den), "0", "0"}; }
Rangee armure(const std::string& k) { return {"1", "FArm", "", k, "0", "0", "0"}; }

class TouchesVelocitesTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;

  TouchesVelocitesTest() {
    t.startUp();
    a.texts.at(110) = "Curseur sur la ligne où doit venir le  Note Off + Enter";
    a.texts.at(582) = "Le curseur doit se trouver dans la colonne Velo.";
    a.texts.at(583) = "Supprimer les accentuations (colonne Velo)";
    a.texts.at(584) = "Dans quelle piste ?";
    a.texts.at(650) = "Pour insérer un Note Off";
    a.texts.at(1118) = "Transposer de combien ?";
    a.texts.at(1119) = "Transposer";
  }

  // The velocity table `rows` on the velocities screen, the cursor on
  // (ligne, colonne); the undo ring holds it.
  void charger(const std::vector<Rangee>& rows, int32_t ligne = 1, int colonne = 6) {
    tl::Song& s = a.song;
    // (No editor left open and no accent series from an earlier table.)
    a.gridKeys.fermerEditeur();
    a.gridKeys.setEtatSaisieVelo(0);
    velo_test::remplirTableVelocites(a, rows);
    aller(ligne, colonne);
    g.Fg2(0).SetFocus();
    a.form.setFocus("Fg2", 0);
    s.Modifie = false;
    t.dialogs.beeps = 0;
    t.dialogs.shown.clear();
  }

  void aller(int32_t ligne, int colonne) {
    a.song.LigneCurseur = ligne;
    a.song.ColonneCurseur = colonne;
    g.selectionnerLigne(ligne);
    g.Positionner(int32_t(ligne));
    if (a.song.LigneCurseur != ligne) {
      // The row after the last: the grid's row below it, as the arrow reaches it.
      for (int r = 1; r < g.Fg2(0).Rows(); ++r)
        if (g.ligneAffichee(r) == ligne) g.Fg2(0).setRow(r);
    }
    ASSERT_EQ(a.song.LigneCurseur, ligne);
  }
  void selection(int32_t ancre, int32_t bout) { g.selectionner(ancre, bout); }

  // Characters as the grid receives them (into the editor once it is open).
  void taper(const std::string& chars) {
    for (char c : chars) {
      int k = static_cast<unsigned char>(c);
      if (a.form.ctl("txtEdit").visible)
        a.gridKeys.txtEditKeyPress(k);
      else
        a.gridKeys.Fg2KeyPress(0, k);
    }
  }
  void entree() { a.gridKeys.Fg2KeyPress(0, 13); }

  // --- Keys and clicks as the window hands them over ------------------------
  // The control that has the focus takes the key: the cell editor while it
  // is open and has it, else the grid (its key down, then the character).
  bool dansEditeur() { return a.form.focus == "txtEdit" && a.form.ctl("txtEdit").visible; }
  void appuyer(int code, int shift = 0, int ascii = 0) {
    if (dansEditeur()) {
      if (ascii) a.gridKeys.txtEditKeyPress(ascii);
      return;
    }
    if (code) g.Fg2(0).keyDown(code, shift);
    if (ascii) g.Fg2(0).keyPress(ascii);
  }
  // (The key up goes where the focus is then: the editor a digit opened.)
  void relacher(int code, int shift = 0) {
    if (dansEditeur()) a.gridKeys.txtEditKeyUp(code, shift);
    else g.Fg2(0).keyUp(code, shift);
  }
  void touche(int code, int shift = 0, int ascii = 0) {
    appuyer(code, shift, ascii);
    relacher(code, shift);
  }
  // Characters typed key by key ("\b" Backspace, "\r" Enter; "-" and "#" by
  // the keys of the digit row that type them).
  void taperTouches(const std::string& texte) {
    for (char c : texte) {
      const int code = c == '\b' ? vk::Back : c == '\r' ? vk::Return : c == '-' ? '6' : c == '#' ? '3'
                       : c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      touche(code, 0, static_cast<unsigned char>(c));
    }
  }
  void ctrlHome() {
    appuyer(vk::Control, vk::CtrlMask);
    touche(vk::Home, vk::CtrlMask);
    relacher(vk::Control);
  }
  // A click on the cell (ligne, colonne) where the grid shows it: the grid
  // takes the focus, then the button goes down and up on the cell.
  void cliquer(int32_t ligne, int colonne) {
    plat::GridControl& fg = g.Fg2(0);
    for (int r = fg.FixedRows(); r < fg.Rows(); ++r) {
      if (g.ligneAffichee(r) != ligne) continue;
      fg.SetFocus();
      fg.mousePress(r, colonne, 0);
      fg.mouseRelease(1, 0, 0, 0);
      return;
    }
    FAIL() << "row " << ligne << " is not shown";
  }
  // The accent series of F9 as the user starts it: F9 on a Fct cell shows
  // the kinds, "FM" is chosen and Enter pressed on it.
  void commencerSerie() {
    cliquer(1, 2);
    touche(vk::F9);
    ASSERT_TRUE(a.form.ctl("Frame1").visible);
    ASSERT_EQ(a.form.focus, "optM");
    a.form.ctl("optM").value = true;
    a.controlKeyPress.at("optM")(-1, vk::Return);
    ASSERT_EQ(a.gridKeys.EtatSaisieVelo(), 1);
  }

  const std::string& cell(int32_t r, int c) { return a.song.table.get(r, c); }
  std::vector<std::string> colonne(int c) {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(cell(r, c));
    return v;
  }
};

// --- The cell editor and Enter --------------------------------------------------------

TEST_F(TouchesVelocitesTest, VeloTypedOnTheFirstNote) {
  charger({note(60), note(62), note(64)}, 1, 6);
  taper("50");
  EXPECT_TRUE(a.form.ctl("txtEdit").visible);
  int k = 13;
  a.gridKeys.txtEditKeyPress(k);
  EXPECT_EQ(cell(1, 6), "50");
  EXPECT_EQ(a.song.LigneCurseur, 2);
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(TouchesVelocitesTest, BarRowsTakeOnlyVeloAndTempo) {
  charger({note(60), barre(), note(62)}, 2, 4);
  taper("5");
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_FALSE(a.form.ctl("txtEdit").visible);
  aller(2, 6);
  taper("5");
  EXPECT_TRUE(a.form.ctl("txtEdit").visible);
  EXPECT_EQ(a.gridKeys.texteEditeur(), "5");
}

TEST_F(TouchesVelocitesTest, AKeyTheCellCannotHoldOpensNothing) {
  // A letter where numbers go beeps; a key that types no character (Tab,
  // Ctrl+Z) is silent; neither opens the editor or marks the work changed. A
  // character above ASCII opens the free text of an "FI" row as itself.
  struct Cas {
    int32_t ligne;
    int colonne;
    int touche;
    bool ouvert;
    int bips;
    std::string texte;
  };
  for (const Cas& c : {Cas{1, 5, 'b', false, 1, ""}, Cas{1, 7, '\t', false, 0, ""}, Cas{1, 4, 26, false, 0, ""},
                       Cas{1, 6, '7', true, 0, "7"}, Cas{2, 3, 0xE9, true, 0, "\xC3\xA9"}}) {
    SCOPED_TRACE("column " + std::to_string(c.colonne) + ", key " + std::to_string(c.touche));
    a.gridKeys.fermerEditeur();
    charger({note(60), {"1", "FI", "", "0", "0", "0", "0"}}, c.ligne, c.colonne);
    a.gridKeys.fermerEditeur();
    a.gridKeys.setTexteEditeur("");
    a.gridKeys.Fg2KeyPress(0, c.touche);
    EXPECT_EQ(a.form.ctl("txtEdit").visible, c.ouvert);
    EXPECT_EQ(a.song.Modifie, c.ouvert);
    EXPECT_EQ(t.dialogs.beeps, c.bips);
    EXPECT_EQ(a.gridKeys.texteEditeur(), c.texte);
  }
}

// What the editor's text becomes is one rule, whichever way the cell is
// left: Enter, an arrow (Down), F1 (the next bar), F9 of an accent series
// (which writes Velo%), a click on another cell. A number goes in without its
// leading zeros, a 0 included (it clears an accent, a duration, a velocity or
// a tempo); a key signature's row takes "#n" or "bn", Velo% a negative
// accent, a time signature and the value of an "FI" row no 0. A text that is
// no value of its cell (a lone minus, nothing left at all) leaves the cell as
// it was, and Enter then stays on its row.
TEST_F(TouchesVelocitesTest, EveryWayOutOfTheEditorStoresWhatTheColumnHolds) {
  const Rangee premiere{"1", "FM", "60 C", "5", "240", "9", "0"};
  const Rangee libre{"1", "FI", "texte", "12", "0", "0", "0"};
  struct Cas {
    int32_t ligne;
    int colonne;
    std::string tape;                    // the editor's text (see below how it is typed)
    std::optional<std::string> cellule;  // none: the cell keeps its own
  };
  const std::vector<Cas> cas = {
      {2, 4, "#2", "#2"}, {2, 4, "b1", "b1"}, {2, 4, "b07", "b7"}, {2, 4, "#9", {}},   {2, 4, "b0", {}},
      {2, 4, "3", {}},    {2, 4, "b", {}},    {1, 4, "-7", "-7"},  {1, 4, "-", {}},    {1, 4, "", {}},
      {1, 4, "0", "0"},   {1, 4, "-0", "0"},  {1, 4, "012", "12"}, {1, 5, "0", "0"},   {1, 5, "007", "7"},
      {1, 5, "", {}},     {1, 6, "12", "12"}, {1, 6, "0", "0"},    {1, 6, "", {}},     {1, 7, "0", "0"},
      {1, 7, "00", "0"},  {1, 1, "2", {}},    {3, 4, "0", {}},     {3, 5, "0", {}},    {3, 4, "00", {}},
      {3, 4, "6", "6"},   {3, 5, "8", "8"},   {6, 4, "0", {}},     {6, 4, "30", "30"},
  };
  enum Facon { Entree, Fleche, F1, F9, Clic };
  const char* const noms[] = {"Enter", "Down", "F1", "F9", "click"};
  for (const Cas& c : cas) {
    for (const Facon facon : {Entree, Fleche, F1, F9, Clic}) {
      if (facon == F9 && c.colonne != 4) continue;  // the accent series writes Velo% only
      SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.colonne) + ": \"" + c.tape + "\" " +
                   noms[facon]);
      const std::vector<Rangee> rangees = {premiere, armure("#1"), mesure(3, 4), note(62), note(64), libre, note(65)};
      charger(rangees, c.ligne, c.colonne);
      const std::string avant = cell(c.ligne, c.colonne);
      // (A minus typed first is the "-" command: the editor opens with a
      // digit, which Backspace erases, or a minus goes in front of digits.)
      if (c.tape.empty() || c.tape == "-") {
        taper("7\b" + c.tape);
      } else if (c.tape[0] == '-') {
        taper(c.tape.substr(1));
        a.gridKeys.setCaretEdition(0);
        taper("-");
      } else {
        taper(c.tape);
      }
      ASSERT_TRUE(a.form.ctl("txtEdit").visible);
      ASSERT_EQ(a.gridKeys.texteEditeur(), c.tape);
      switch (facon) {
        case Entree: {
          int k = 13;
          a.gridKeys.txtEditKeyPress(k);
          // Enter goes down one row once the cell took a value.
          EXPECT_EQ(a.song.LigneCurseur, c.cellule ? c.ligne + 1 : c.ligne);
          break;
        }
        case Fleche: a.gridKeys.txtEditKeyUp(vk::Down, 0); break;
        case F1: a.gridKeys.txtEditKeyUp(vk::F1, 0); break;
        case F9:
          a.gridKeys.setEtatSaisieVelo(1);
          a.gridKeys.txtEditKeyUp(vk::F9, 0);
          // The series goes on to the next row of its kind once the cell
          // took a value.
          EXPECT_EQ(a.song.LigneCurseur != c.ligne, c.cellule.has_value());
          break;
        case Clic:
          for (int r = 1; r < g.Fg2(0).Rows(); ++r)
            if (g.ligneAffichee(r) == 5) g.Fg2(0).setRow(r);
          EXPECT_EQ(a.song.LigneCurseur, 5);
          break;
      }
      EXPECT_FALSE(a.form.ctl("txtEdit").visible);
      EXPECT_EQ(cell(c.ligne, c.colonne), c.cellule.value_or(avant));
      // The other cells of the row keep theirs.
      for (int k = 1; k <= 7; ++k) {
        if (k == c.colonne) continue;
        EXPECT_EQ(cell(c.ligne, k), rangees[static_cast<size_t>(c.ligne - 1)][static_cast<size_t>(k - 1)]) << k;
      }
    }
  }
}

// A table for F9: a time and a key signature, notes with accents (Velo%),
// velocities and tempos.
std::vector<Rangee> tableF9() {
  std::vector<Rangee> t = {barre(), mesure(3, 4), armure("b1")};
  for (int i = 0; i < 8; ++i) t.push_back(note(60 + i));
  for (int r = 4; r <= 8; ++r) {
    t[static_cast<size_t>(r - 1)][3] = std::to_string(r - 1);  // Velo% 3 to 7
    t[static_cast<size_t>(r - 1)][5] = std::to_string(17 + r);  // Velo 21 to 25
  }
  t[8][6] = "90";  // Tempo of rows 9 and 10
  t[9][6] = "91";
  return t;
}

// F9 leaves the cell editor only in the accent series, from Velo%: there it
// stores what Enter stores and the series goes on to the next "FM" row. In
// another column, and with no series, it is no way out: the editor keeps the
// text over its cell, nothing else changes, and Enter then stores it. The
// same holds when the grid took the focus by a click on the cell under the
// editor and F9 reaches the grid. Keys go to the control that has the focus,
// the cells are clicked.
TEST_F(TouchesVelocitesTest, F9StoresWhatEnterStoresOrKeepsTheTextInTheEditor) {
  struct Cas {
    int32_t ligne;
    int colonne;
    std::string tape;  // the editor's text (a leading minus typed in front of the digits)
  };
  const std::vector<Cas> cas = {
      {4, 4, "0"}, {4, 4, "-7"}, {8, 4, "007"}, {4, 4, "-"}, {3, 4, "#2"}, {2, 4, "0"}, {2, 4, "6"},
      {4, 5, "0"}, {2, 5, "0"},  {4, 6, "05"},  {4, 6, "0"}, {9, 7, "0"},  {9, 7, ""},
  };
  const std::vector<Rangee> rangees = tableF9();
  enum Facon { Entree, F9, ClicPuisF9 };
  const char* const noms[] = {"Enter", "F9", "click on the cell, F9"};
  for (const Cas& c : cas) {
    for (const bool serie : {false, true}) {
      std::string stocke;  // what Enter stores
      for (const Facon facon : {Entree, F9, ClicPuisF9}) {
        SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.colonne) + ": \"" + c.tape +
                     "\" " + noms[facon] + (serie ? ", accent series" : ""));
        charger(rangees, 1, 6);
        if (serie) {
          ASSERT_NO_FATAL_FAILURE(commencerSerie());
        }
        ASSERT_NO_FATAL_FAILURE(cliquer(c.ligne, c.colonne));
        if (c.tape.empty() || c.tape == "-") {
          taperTouches("7\b" + c.tape);
        } else if (c.tape[0] == '-') {
          taperTouches(c.tape.substr(1));
          a.gridKeys.setCaretEdition(0);  // the caret the editor's Home gives
          taperTouches("-");
        } else {
          taperTouches(c.tape);
        }
        ASSERT_TRUE(a.form.ctl("txtEdit").visible);
        ASSERT_EQ(a.gridKeys.texteEditeur(), c.tape);
        if (facon == Entree) {
          taperTouches("\r");
          stocke = cell(c.ligne, c.colonne);
          continue;
        }
        if (facon == ClicPuisF9) {
          ASSERT_NO_FATAL_FAILURE(cliquer(c.ligne, c.colonne));
          ASSERT_TRUE(a.form.ctl("txtEdit").visible);
        }
        touche(vk::F9);
        const bool sortie = serie && c.colonne == 4;
        EXPECT_EQ(cell(c.ligne, c.colonne), sortie ? stocke : rangees[static_cast<size_t>(c.ligne - 1)][static_cast<size_t>(c.colonne - 1)]);
        for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
          for (int k = 1; k <= 7; ++k) {
            if (r == c.ligne && k == c.colonne) continue;
            EXPECT_EQ(cell(r, k), rangees[static_cast<size_t>(r - 1)][static_cast<size_t>(k - 1)]) << r << "," << k;
          }
        }
        EXPECT_EQ(a.form.ctl("txtEdit").visible, !sortie);
        if (sortie) continue;
        // The text waits over its own cell; Enter stores it.
        EXPECT_EQ(a.gridKeys.texteEditeur(), c.tape);
        EXPECT_EQ(a.song.LigneCurseur, c.ligne);
        EXPECT_EQ(a.song.ColonneCurseur, c.colonne);
        if (facon == F9) {
          taperTouches("\r");
          EXPECT_EQ(cell(c.ligne, c.colonne), stocke);
        }
      }
    }
  }
}

// The cells typed one after the other, each reached by Ctrl+Home and a click,
// typed and left with F9 (the "-" typed first on the grid is its command; a
// letter in a number beeps): whatever the cells typed before left behind, F9
// changes no cell but the one typed, and a text it keeps goes into its own
// cell when that cell is left. The last one, "007" over an accent 7, stores 7,
// with F9 in the accent series or with Enter after it.
TEST_F(TouchesVelocitesTest, F9AfterOtherCellsStoresOnlyIntoItsOwnCell) {
  struct Cas {
    int32_t ligne;
    int colonne;
    std::string tape;
  };
  const std::vector<Cas> cas = {{4, 6, "0"},  {5, 6, "-"},  {6, 6, "05"}, {7, 6, "x"},  {8, 6, "-7"}, {9, 7, "0"},
                                {10, 7, "-"}, {4, 4, "-"},  {5, 4, "-7"}, {6, 4, "0"},  {7, 4, "-0"}, {8, 4, "007"}};
  for (const bool serie : {false, true}) {
    SCOPED_TRACE(serie ? "accent series" : "no series");
    charger(tableF9(), 1, 6);
    if (serie) {
      ASSERT_NO_FATAL_FAILURE(commencerSerie());
    }
    const Cas* precedent = nullptr;
    for (const Cas& c : cas) {
      SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.colonne) + ": \"" + c.tape + "\"");
      const tl::Song avant = a.song;
      ctrlHome();
      ASSERT_NO_FATAL_FAILURE(cliquer(c.ligne, c.colonne));
      taperTouches(c.tape);
      touche(vk::F9);
      for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
        for (int k = 1; k <= 7; ++k) {
          const bool tape = r == c.ligne && k == c.colonne;
          const bool quitte = precedent && r == precedent->ligne && k == precedent->colonne;
          if (!tape && !quitte) {
            EXPECT_EQ(cell(r, k), avant.table.get(r, k)) << r << "," << k;
          }
        }
      }
      if (a.form.ctl("txtEdit").visible) {
        EXPECT_EQ(a.song.LigneCurseur, c.ligne);
        EXPECT_EQ(a.song.ColonneCurseur, c.colonne);
      }
      precedent = &c;
    }
    if (a.form.ctl("txtEdit").visible) taperTouches("\r");
    EXPECT_FALSE(a.form.ctl("txtEdit").visible);
    EXPECT_EQ(cell(8, 4), "7");
    // Each cell holds what its own text gave it.
    EXPECT_EQ(colonne(6), (std::vector<std::string>{"0", "0", "0", "0", "22", "5", "24", "7", "0", "0", "0"}));
    EXPECT_EQ(cell(9, 7), "0");
    EXPECT_EQ(cell(10, 7), "91");
    EXPECT_EQ(colonne(4), (std::vector<std::string>{"", "3", "b1", "2", "7", "0", "0", "7", "0", "0", "0"}));
  }
}

TEST_F(TouchesVelocitesTest, EnterMovesByColumnAndRowKind) {
  struct Cas {
    Rangee rangee;
    int colonne;
    int32_t ligneApres;
    int colonneApres;
  };
  const std::vector<Cas> cas = {
      {note(60), 1, 1, 2},       {note(60), 3, 1, 4},       {note(60), 4, 1, 5}, {note(60), 5, 2, 2},
      {note(60), 6, 2, 6},       {note(60), 7, 2, 7},       {barre(), 3, 2, 3},  {mesure(3, 4), 3, 1, 4},
      {mesure(3, 4), 4, 1, 5},   {armure("#1"), 4, 2, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.rangee[1] + " column " + std::to_string(c.colonne));
    charger({c.rangee, note(62), note(64)}, 1, c.colonne);
    entree();
    EXPECT_EQ(a.song.LigneCurseur, c.ligneApres);
    EXPECT_EQ(a.song.ColonneCurseur, c.colonneApres);
  }
}

TEST_F(TouchesVelocitesTest, EnterOnTheRowAfterTheLastAppendsIt) {
  charger({note(60), note(62)}, 3, 4);
  entree();
  EXPECT_EQ(a.song.NbreLignes, 3);
  EXPECT_EQ(cell(3, 0), "3");
  EXPECT_EQ(a.song.LigneCurseur, 3);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
}

TEST_F(TouchesVelocitesTest, EnterInTheFunctionColumnWritesTheChoice) {
  charger({note(60), {"1", "", "", "", "0", "0", "0"}, note(62)}, 2, 2);
  a.form.ctl("lstFct").listIndex = 5;  // F1E: the next row, same column
  entree();
  EXPECT_EQ(cell(2, 2), "F1E");
  EXPECT_EQ(a.song.LigneCurseur, 3);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  aller(2, 2);
  a.form.ctl("lstFct").listIndex = 8;  // FMes: its numerator next
  entree();
  EXPECT_EQ(cell(2, 2), "FMes");
  EXPECT_EQ(a.song.LigneCurseur, 2);
  EXPECT_EQ(a.song.ColonneCurseur, 4);
  EXPECT_TRUE(a.song.Modifie);
}

// --- "+" and "-" --------------------------------------------------------------------------

TEST_F(TouchesVelocitesTest, PlusAndMinusStepWithinTheirLimits) {
  struct Cas {
    Rangee rangee;
    int colonne;
    std::string avant;
    char touche;
    std::string apres;  // "" : a beep, the cell unchanged
  };
  const std::vector<Cas> cas = {
      {note(60), 4, "5", '+', "6"},        {note(60), 4, "127", '+', ""},     {note(60), 4, "-126", '-', "-127"},
      {note(60), 4, "-127", '-', ""},      {mesure(3, 4), 4, "49", '+', "50"}, {mesure(3, 4), 4, "50", '+', ""},
      {mesure(3, 4), 4, "1", '-', ""},     {mesure(3, 4), 5, "4", '+', "8"},   {mesure(3, 4), 5, "256", '+', ""},
      {mesure(3, 4), 5, "1", '-', ""},     {mesure(3, 4), 5, "8", '-', "4"},   {note(60), 5, "240", '+', ""},
      {note(60), 6, "80", '+', ""},        {note(60), 7, "120", '-', ""},      {note(60), 1, "1", '-', ""},
      {note(60), 1, "1", '+', "2"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.rangee[1] + " column " + std::to_string(c.colonne) + " " + c.avant + c.touche);
    charger({c.rangee, note(62)}, 1, c.colonne);
    a.song.table.set(1, c.colonne, c.avant);
    taper(std::string(1, c.touche));
    EXPECT_EQ(cell(1, c.colonne), c.apres.empty() ? c.avant : c.apres);
    EXPECT_EQ(t.dialogs.beeps, c.apres.empty() ? 1 : 0);
    EXPECT_TRUE(a.song.Modifie);
  }
}

TEST_F(TouchesVelocitesTest, KeySignatureStepsWalkBetweenSevenFlatsAndSevenSharps) {
  charger({armure("b2"), note(62)}, 1, 4);
  std::vector<std::string> vus;
  for (int i = 0; i < 9; ++i) {
    taper("+");
    vus.push_back(cell(1, 4));
  }
  EXPECT_EQ(vus, (std::vector<std::string>{"b1", "#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7"}));
  EXPECT_EQ(t.dialogs.beeps, 0);
  taper("+");
  EXPECT_EQ(cell(1, 4), "#7");
  EXPECT_EQ(t.dialogs.beeps, 1);

  a.song.table.set(1, 4, "#1");
  vus.clear();
  for (int i = 0; i < 9; ++i) {
    taper("-");
    vus.push_back(cell(1, 4));
  }
  EXPECT_EQ(vus, (std::vector<std::string>{"#0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b7"}));
  EXPECT_EQ(t.dialogs.beeps, 2);
}

TEST_F(TouchesVelocitesTest, TrackStepCarriesTheNoteOff) {
  charger({note(60, "FM", "2"), note(62), {"2", "1", "60 C", "0", "0", "0", "0"}}, 1, 1);
  taper("-");
  EXPECT_EQ(cell(1, 1), "1");
  EXPECT_EQ(cell(3, 1), "1");
  EXPECT_EQ(cell(2, 1), "1");
}

TEST_F(TouchesVelocitesTest, MinusOnTheFirstFunctionEmptiesIt) {
  charger({note(60), note(62)}, 1, 2);
  ASSERT_EQ(a.form.ctl("lstFct").listIndex, 0);
  taper("-");
  EXPECT_EQ(cell(1, 2), "");
  taper("+");
  EXPECT_EQ(cell(1, 2), "FM");
}

// A row whose kind changes by a key gets values its new kind holds: a key
// signature "#0", a time signature 4/4, an "FI" row a value of 1 or more (an
// accent of 1 or more stays); a signature that becomes another kind leaves no
// accent and no duration behind, a pedal that becomes another kind no pedal
// kind in its Note. Rows are changed with "+"/"-" on their Fct cell, or with
// Enter on the kind chosen in the function list (which then fills an empty
// Note with "0"); a sustain pedal inserted with Insert, then "-" or "+", included.
TEST_F(TouchesVelocitesTest, AChangeOfKindGivesTheRowValuesItsKindHolds) {
  struct Cas {
    std::string nom;
    Rangee rangee;        // row 2, below a note
    bool pedale;          // a pedal inserted with Insert on row 2 instead
    std::string touches;  // typed on the Fct cell
    int choix;            // the function list's entry chosen before Enter (-1: none)
    std::string fct, note, veloPct, duree;
  };
  Rangee accent = note(62), moins = note(62);
  accent[3] = "5";
  moins[3] = "-3";
  const std::vector<Cas> cas = {
      {"pedal, -", {}, true, "-", -1, "FArm", "", "#0", "0"},
      {"pedal, - - - -", {}, true, "----", -1, "FMes", "", "4", "4"},
      {"pedal, five -", {}, true, "-----", -1, "F1E?", "", "0", "0"},
      {"pedal, +", {}, true, "+", -1, "Ped*", "1", "0", "0"},
      {"pedal, + +", {}, true, "++", -1, "FI", "", "1", "0"},
      {"pedal, Enter on FI", {}, true, "\r", 14, "FI", "0", "1", "0"},
      {"pedal, Enter on FM", {}, true, "\r", 0, "FM", "0", "0", "0"},
      {"key signature b2, +", armure("b2"), false, "+", -1, "Ped", "", "0", "0"},
      {"key signature b2, -", armure("b2"), false, "-", -1, "fs", "", "0", "0"},
      {"key signature b2, Enter on FI", armure("b2"), false, "\r", 14, "FI", "0", "1", "0"},
      {"time signature 3/4, +", mesure(3, 4), false, "+", -1, "FR", "", "0", "0"},
      {"time signature 3/4, -", mesure(3, 4), false, "-", -1, "F1E?", "", "0", "0"},
      {"time signature 3/4, Enter on FI", mesure(3, 4), false, "\r", 14, "FI", "0", "1", "0"},
      {"note, Enter on FMes", accent, false, "\r", 8, "FMes", "62 C", "4", "4"},
      {"note, Enter on FArm", accent, false, "\r", 11, "FArm", "62 C", "#0", "240"},
      {"note, Enter on FA", accent, false, "\r", 2, "FA", "62 C", "5", "240"},
      {"note, Enter on FI", accent, false, "\r", 14, "FI", "62 C", "5", "240"},
      {"note without accent, Enter on FI", note(62), false, "\r", 14, "FI", "62 C", "1", "240"},
      {"note with accent -3, Enter on FI", moins, false, "\r", 14, "FI", "62 C", "1", "240"},
      {"time signature 3/4, Enter on FMes", mesure(3, 4), false, "\r", 8, "FMes", "0", "3", "4"},
      {"time signature 3/4, Enter on FArm", mesure(3, 4), false, "\r", 11, "FArm", "0", "#0", "0"},
      {"key signature b2, Enter on FM", armure("b2"), false, "\r", 0, "FM", "0", "0", "0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.pedale) {
      charger({note(60), note(64)}, 2, 4);
      touche(vk::Insert);
      ASSERT_EQ(cell(2, 2), "Ped");
      ASSERT_EQ(cell(2, 3), "1");
    } else {
      charger({note(60), c.rangee, note(64)}, 2, 4);
    }
    ASSERT_NO_FATAL_FAILURE(cliquer(2, 2));
    ASSERT_TRUE(a.form.ctl("lstFct").visible);
    if (c.choix >= 0) a.form.ctl("lstFct").listIndex = c.choix;  // as a click on the entry
    taperTouches(c.touches);
    EXPECT_EQ(cell(2, 2), c.fct);
    EXPECT_EQ(cell(2, 3), c.note);
    EXPECT_EQ(cell(2, 4), c.veloPct);
    EXPECT_EQ(cell(2, 5), c.duree);
    // What typing takes in the row's Velo% it holds.
    EXPECT_EQ(grid::valeurCelluleVelocites(cell(2, 4), 4, c.fct), std::optional<std::string>(c.veloPct));
    // The other rows keep theirs.
    EXPECT_EQ(cell(1, 4), "0");
    EXPECT_EQ(cell(3, 5), "240");
  }
}

// --- The relative-velocity mode ----------------------------------------------------------

class ModeVeloParNoteTest : public TouchesVelocitesTest {
 protected:
  // Track 1 notes on rows 1, 3, 4 (row 2 track 2, row 5 a note-off), the
  // mode over rows 1..4 adding 10.
  void armer() {
    charger({note(60), note(62, "FA", "2"), note(64), note(65), {"1", "1", "60 C", "0", "0", "0", "0"}, note(67)}, 1, 4);
    a.song.table.set(3, 4, "5");
    a.gridKeys.setModeVeloParNote(true);
    a.velocites.etat.DecalageVelo = 10;
    a.song.PisteCourante = 1;
    a.gridKeys.choisirLignes(1, 4);
  }
};

TEST_F(ModeVeloParNoteTest, EnterAddsNoteByNoteAndEndsAfterTheRange) {
  armer();
  entree();
  EXPECT_EQ(cell(1, 4), "10");
  EXPECT_EQ(a.song.LigneCurseur, 3);
  taper(" ");  // passes row 3
  EXPECT_EQ(a.song.LigneCurseur, 4);
  EXPECT_TRUE(a.gridKeys.ModeVeloParNote());
  entree();  // the last note of the range
  EXPECT_EQ(cell(4, 4), "10");
  EXPECT_EQ(cell(3, 4), "5");
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_FALSE(a.gridKeys.ModeVeloParNote());
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(ModeVeloParNoteTest, SlashAddsToEveryNoteOfTheTrack) {
  armer();
  taper("/");
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"10", "0", "15", "10", "0", "0"}));
  EXPECT_FALSE(a.gridKeys.ModeVeloParNote());
}

TEST_F(ModeVeloParNoteTest, EscEndsWithoutChange) {
  armer();
  a.gridKeys.Fg2KeyPress(0, 27);
  EXPECT_FALSE(a.gridKeys.ModeVeloParNote());
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", "0", "5", "0", "0", "0"}));
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(ModeVeloParNoteTest, TheNoteOfAFreeTextRowStillOpensTheEditor) {
  armer();
  a.song.table.set(2, 2, "FI");
  aller(2, 3);
  taper("x");
  EXPECT_TRUE(a.form.ctl("txtEdit").visible);
  EXPECT_EQ(a.gridKeys.texteEditeur(), "x");
  EXPECT_TRUE(a.gridKeys.ModeVeloParNote());
}

// --- Gradual changes -----------------------------------------------------------------

TEST_F(TouchesVelocitesTest, GradualVeloBetweenTwoValues) {
  std::vector<Rangee> rows(16, note(60));
  rows[9][5] = "80";    // row 10
  rows[14][5] = "100";  // row 15
  charger(rows, 12, 6);
  taper("<");
  std::vector<std::string> attendu(16, "0");
  attendu[9] = "80";
  attendu[14] = "100";
  for (int r = 10; r <= 13; ++r) attendu[static_cast<size_t>(r)] = ">";
  EXPECT_EQ(colonne(6), attendu);
  EXPECT_TRUE(a.song.Modifie);

  // No time passes between the two values: refused.
  for (auto& r : rows) r[4] = "0";
  charger(rows, 12, 6);
  taper(">");
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(cell(12, 6), "0");

  // Below the last value of the table: refused.
  charger(rows, 16, 6);
  taper("<");
  EXPECT_EQ(t.dialogs.beeps, 1);
}

TEST_F(TouchesVelocitesTest, GradualAccentAsksTheTrackAndSparesSignatures) {
  const std::vector<Rangee> rows = {note(60), note(62, "FA", "2"), armure("b2"), mesure(3, 4), note(64), note(65)};
  for (const std::string& reponse : {std::string("2"), std::string("x")}) {
    SCOPED_TRACE(reponse);
    charger(rows, 3, 4);
    a.song.table.set(1, 4, "20");
    a.song.table.set(6, 4, "40");
    t.dialogs.inputs.push_back(reponse);
    taper("<");
    const std::vector<std::string> attendu =
        reponse == "2" ? std::vector<std::string>{"20", ">", "b2", "3", "0", "40"}
                       : std::vector<std::string>{"20", ">", "b2", "3", ">", "40"};
    EXPECT_EQ(colonne(4), attendu);
  }
}

TEST_F(TouchesVelocitesTest, SlidesMoveAValueInsideARamp) {
  charger({note(60), note(62), note(64), note(65)}, 3, 6);
  a.song.table.set(1, 6, "60");
  a.song.table.set(2, 6, ">");
  a.song.table.set(3, 6, "90");
  taper("E");
  EXPECT_EQ(colonne(6), (std::vector<std::string>{"60", ">", ">", "90"}));
  EXPECT_EQ(a.song.LigneCurseur, 4);
  taper("F");
  EXPECT_EQ(colonne(6), (std::vector<std::string>{"60", ">", "90", "0"}));
  EXPECT_EQ(a.song.LigneCurseur, 3);
  EXPECT_EQ(t.dialogs.beeps, 0);
  taper("F");  // into the ramp's first row: the place left is no longer in a ramp
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_EQ(colonne(6), (std::vector<std::string>{"60", "90", "0", "0"}));
  taper("F");  // the value above is taken
  EXPECT_EQ(t.dialogs.beeps, 1);
}

TEST_F(TouchesVelocitesTest, SlidesNeverOverwriteASignature) {
  charger({note(60), armure("#3"), mesure(3, 4), note(64)}, 1, 4);
  a.song.table.set(1, 4, "12");
  taper("E");
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"12", "#3", "3", "0"}));
  aller(3, 4);
  taper("E");  // a numerator does not slide
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"12", "#3", "3", "0"}));
  EXPECT_EQ(t.dialogs.beeps, 2);
}

// --- Note-offs -------------------------------------------------------------------------

TEST_F(TouchesVelocitesTest, KOffANoteIsRefusedWithAMessage) {
  charger({barre(), note(60)}, 1, 4);
  taper("K");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_FALSE(a.velocites.etat.NoteOffAPoser);
}

TEST_F(TouchesVelocitesTest, KThenEnterAfterTheLastRowWritesTheNoteOff) {
  charger({note(60, "FA", "2"), note(62)}, 1, 4);
  a.song.table.set(1, 3, "60 Do4");
  taper("K");
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, a.texts[110]);
  aller(3, 4);
  entree();
  EXPECT_EQ(a.song.NbreLignes, 3);
  EXPECT_EQ((std::vector<std::string>{cell(3, 0), cell(3, 1), cell(3, 2), cell(3, 3), cell(3, 4), cell(3, 5)}),
            (std::vector<std::string>{"3", "2", "1", "60 Do4", "0", "0"}));
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, "");
  EXPECT_FALSE(a.velocites.etat.NoteOffAPoser);
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(TouchesVelocitesTest, KThenEnterInsideTheTableInsertsTheNoteOff) {
  charger({note(60), note(62), note(64), note(65)}, 3, 4);
  taper("K");
  aller(1, 4);  // above the note-on: it moves down
  entree();
  EXPECT_EQ(a.song.NbreLignes, 5);
  EXPECT_EQ(cell(1, 2), "4");
  EXPECT_EQ(cell(4, 2), "FM");
}

// --- Accents reset and transposition --------------------------------------------------------

TEST_F(TouchesVelocitesTest, AccentsResetSparesSignaturesAndFreeValues) {
  charger({note(60), mesure(3, 4), armure("b1"), {"1", "FI", "texte", "7", "0", "0", "0"}, note(62), note(64)}, 5, 4);
  a.song.table.set(1, 4, "12");
  a.song.table.set(5, 4, "-8");
  a.song.table.set(6, 4, "9");
  selection(5, 1);  // made upwards
  taper("N");
  EXPECT_EQ(colonne(4), (std::vector<std::string>{"0", "3", "b1", "7", "0", "9"}));
  EXPECT_TRUE(a.song.Modifie);

  aller(1, 6);
  taper("N");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
}

TEST_F(TouchesVelocitesTest, TranspositionUpwardsSelectionEqualsDownwards) {
  charger({note(60), note(5), barre(), note(64, "FA", "2")}, 1, 3);
  std::vector<std::vector<std::string>> resultats;
  for (auto [ancre, bout] : {std::pair{1, 4}, std::pair{4, 1}}) {
    charger({note(60), note(5), barre(), note(64, "FA", "2")}, 1, 3);
    selection(ancre, bout);
    t.dialogs.inputs = {"-12", "x"};
    taper("W");
    std::vector<std::string> notes;
    for (int32_t r = 1; r <= 4; ++r) notes.push_back(std::to_string(tl::ValInt(cell(r, 3))));
    resultats.push_back(notes);
  }
  EXPECT_EQ(resultats[0], (std::vector<std::string>{"48", "5", "1", "52"}));
  EXPECT_EQ(resultats[1], resultats[0]);
}

// --- Whole bars ------------------------------------------------------------------------------

TEST_F(TouchesVelocitesTest, WholeBarsChosenInTheTrackDialogBecomeTheSelection) {
  auto mesure = [](const std::string& label) { return Rangee{"1", "F1E", label, "", "0", "0", "0"}; };
  charger({{"1", "FR", "", "0", "0", "0", "0"}, mesure("1"), note(60), mesure("2"), note(62), mesure("3"), note(64)}, 1,
          4);
  a.texts.at(364) = "à";
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& s) {
    s.type(1, "2");
    s.type(2, "2");
    s.ok();
  });
  taper("$");
  EXPECT_EQ(a.song.LigneCurseur, 4);
  EXPECT_EQ(g.AncreSelection(), 4);
  EXPECT_EQ(g.BoutSelection(), 5);
  EXPECT_EQ(g.ligneAffichee(g.Fg2(0).Row()), 4);
  EXPECT_EQ(g.ligneAffichee(g.Fg2(0).RowSel()), 5);
  EXPECT_EQ(a.form.ctl("lblMax").caption, "Selection = 4 à 5");
}

// --- Arpeggio rows ---------------------------------------------------------------------------

TEST_F(TouchesVelocitesTest, ArpeggioRowsUpAndDown) {
  charger({note(60), note(62), note(64), note(65), note(67)}, 1, 4);
  a.song.MarquesLigne[3] = "3dh";
  taper("A");
  EXPECT_EQ(a.song.LigneCurseur, 3);
  taper("A");  // none below: the last row
  EXPECT_EQ(a.song.LigneCurseur, 5);
  g.setEtatMaj(1);
  taper("A");
  EXPECT_EQ(a.song.LigneCurseur, 3);
}

// --- Undo -------------------------------------------------------------------------------------

TEST_F(TouchesVelocitesTest, GoingBackUndoesAKey) {
  charger({note(60), note(62)}, 1, 4);
  taper("+");
  ASSERT_EQ(cell(1, 4), "1");
  g.mnuArriere_Click();
  EXPECT_EQ(cell(1, 4), "0");
}

}  // namespace
