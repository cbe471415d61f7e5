// The cell editor and the cell commit: typed numbers, time signatures and
// sums on the durations screen; numbers, arrows and free text on the
// velocities screen; what leaving a cell and the grid's focus store.
#include "grid/KeysFixture.h"

namespace keys_test {

TEST_F(KeysTest, DigitsOpenTheEditorOverTheCellAndLeavingStoresTheValue) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  taper("2");
  ASSERT_TRUE(editeur().visible);
  EXPECT_EQ(editeur().caption, "2");
  EXPECT_EQ(a.form.focus, "txtEdit");
  const plat::Rect rect = a.grid.Fg2(0).CellRect();
  const plat::Rect& grille = a.form.ctl("Fg2", 0).r;
  EXPECT_EQ(editeur().r, (plat::Rect{grille.top + rect.top, grille.left + rect.left, rect.height,
                                     rect.width}));
  taper("40");
  EXPECT_EQ(editeur().caption, "240");
  // Down in the editor: the grid takes the focus, which stores the value.
  a.gridKeys.txtEditKeyUp(40, 0);
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(cellule(4, 2), "240");
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(KeysTest, LeavingTheCellStoresTheNumberNormalised) {
  struct Cas {
    std::string tape;
    std::string attendu;
  };
  for (const Cas& c : std::vector<Cas>{{" 240", "240"}, {"0240", "240"}, {"abc", ",,,,,,,"}, {"12.50", "12.5"}}) {
    SCOPED_TRACE(c.tape);
    charger(tableDurees(), app::EcranDurees, 4, 2);
    a.gridKeys.ouvrirEditeur(c.tape);
    a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);  // the user clicks the next row
    EXPECT_FALSE(editeur().visible);
    EXPECT_EQ(cellule(4, 2), c.attendu);
  }
}

TEST_F(KeysTest, AHugeNumberIsRefusedWithTheOverflowMessage) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  a.gridKeys.ouvrirEditeur("99999999999");
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  EXPECT_EQ(cellule(4, 2), ",,,,,,,");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Nombre > 32.000   Interdit !");
}

TEST_F(KeysTest, TimeSignatureIsCompletedInTheEditor) {
  charger({{"P", "1", ""}, {"M", "", ""}, {"60 - C5", ",,,,,,,", ",,,,,,,"}}, app::EcranDurees, 2, 2);
  a.grid.setChiffreTape(true);
  taper("3");
  ASSERT_TRUE(editeur().visible);
  entreeEditeur();
  EXPECT_EQ(editeur().caption, "3/");
  EXPECT_EQ(a.gridKeys.CaretEdition(), 2);
  EXPECT_EQ(cellule(2, 2), "");
  taper("4");
  entreeEditeur();
  EXPECT_EQ(cellule(2, 2), "3/4");
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_FALSE(editeur().visible);
}

TEST_F(KeysTest, IncompleteTimeSignaturesAreRefusedOnEveryPath) {
  for (const std::string texte : {"3/", "3/0", "0/4", "/4", "3/x"}) {
    SCOPED_TRACE(texte);
    // Enter in the editor.
    charger({{"P", "1", ""}, {"M", "", ""}, {"60 - C5", ",,,,,,,", ",,,,,,,"}}, app::EcranDurees, 2, 2);
    a.gridKeys.ouvrirEditeur(texte);
    entreeEditeur();
    EXPECT_EQ(cellule(2, 2), "");
    // The grid getting the focus back with the editor open.
    a.gridKeys.ouvrirEditeur(texte);
    a.grid.Fg2(0).SetFocus();
    EXPECT_EQ(cellule(2, 2), "");
    // Leaving the cell.
    a.gridKeys.ouvrirEditeur(texte);
    a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
    EXPECT_EQ(cellule(2, 2), "");
    EXPECT_FALSE(a.song.Modifie);
  }
  EXPECT_TRUE(grid::mesureValide("3/4"));
  EXPECT_TRUE(grid::mesureValide(" 6 / 8"));
  EXPECT_FALSE(grid::mesureValide("3"));
}

TEST_F(KeysTest, PlusThenANumberGivesASum) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  // The start of a sum on row 3's duration: the grid's common "+" asks the
  // durations port for it (the "+" step of the durations grid).
  doubles.plusMoinsCar = [&](const std::string& c) {
    a.grid.retenirNoteDepart(3, 2);
    a.grid.setLigneSuivante(4);
    a.grid.setSensSaisieDuree(c == "+" ? 1 : -1);
  };
  a.gridKeys.VoirSuiteFg2KeyPress("+", '+');
  a.grid.setChiffreTape(true);
  taper("120");
  ASSERT_TRUE(editeur().visible);
  EXPECT_EQ(a.song.LigneCurseur, 3);  // the editor stands on the sum's cell
  entreeEditeur();
  EXPECT_EQ(cellule(3, 2), "360");
  EXPECT_EQ(a.grid.SensSaisieDuree(), 0);
  EXPECT_FALSE(editeur().visible);
  EXPECT_TRUE(a.song.Modifie);
  // The cursor stays on the sum's cell, in the table and in the grid.
  EXPECT_EQ(a.song.LigneCurseur, 3);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  const plat::GridControl& fg = a.grid.Fg2(0);
  EXPECT_EQ(a.grid.ligneAffichee(fg.Row()), 3);
  EXPECT_EQ(fg.Col(), 2);
}

TEST_F(KeysTest, ASubtractionBelowOneIsNotWrittenAndStaysPending) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  doubles.plusMoinsCar = [&](const std::string&) {
    a.grid.retenirNoteDepart(3, 2);
    a.grid.setSensSaisieDuree(-1);
  };
  a.gridKeys.VoirSuiteFg2KeyPress("-", '-');
  a.grid.setChiffreTape(true);
  taper("300");
  entreeEditeur();
  EXPECT_EQ(cellule(3, 2), "240");
  EXPECT_EQ(a.grid.SensSaisieDuree(), -1);
  EXPECT_FALSE(editeur().visible);
}

TEST_F(KeysTest, ASumThatOverflowsIsRefused) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  a.song.table.set(3, 2, "2147483000");
  a.grid.retenirNoteDepart(3, 2);
  a.grid.setSensSaisieDuree(1);
  a.grid.setChiffreTape(true);
  taper("9000");
  entreeEditeur();
  EXPECT_EQ(cellule(3, 2), "2147483000");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Nombre > 32.000   Interdit !");
  EXPECT_EQ(t.dialogs.shown.back().title, "Erreur");
}

TEST_F(KeysTest, ACharacterAboveAsciiOpensTheEditorAsUtf8) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  a.grid.setChiffreTape(true);
  a.gridKeys.VoirSuiteFg2KeyPress(std::string(1, '\xE9'), 0xE9);
  ASSERT_TRUE(editeur().visible);
  EXPECT_EQ(editeur().caption, "\xC3\xA9");
  EXPECT_EQ(a.gridKeys.CaretEdition(), 1);
}

TEST_F(KeysTest, EditorKeysOnTheDurationsScreen) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  a.gridKeys.ouvrirEditeur("");
  taper("e");
  EXPECT_EQ(editeur().caption, "E");  // capitals
  int k = 27;
  a.gridKeys.txtEditKeyPress(k);  // Esc: the cell stays as it was
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(cellule(4, 2), ",,,,,,,");
  // "E" on a time-signature row while a number is pending does nothing.
  charger({{"P", "1", ""}, {"M", "", ""}}, app::EcranDurees, 2, 2);
  a.grid.setChiffreTape(true);
  a.gridKeys.VoirSuiteFg2KeyPress("E", 'E');
  EXPECT_FALSE(editeur().visible);
  // Backspace while a number is pending opens the editor with its text.
  a.gridKeys.setTexteEditeur("34");
  a.gridKeys.VoirSuiteFg2KeyPress(std::string(1, '\b'), 8);
  EXPECT_TRUE(editeur().visible);
  EXPECT_EQ(editeur().caption, "34");
  // F8 in the editor goes to the grid's key-up.
  int f8 = 0;
  doubles.commandesDurees = [&](int, int& code, int) { f8 += code == 119; };
  a.gridKeys.txtEditKeyUp(119, 0);
  EXPECT_EQ(f8, 1);
}

TEST_F(KeysTest, TheGridGettingTheFocusStoresAndMovesOn) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  a.gridKeys.ouvrirEditeur("120");
  a.grid.Fg2(0).SetFocus();
  EXPECT_EQ(cellule(4, 2), "120");
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(a.song.LigneCurseur, 5);
}

TEST_F(KeysTest, DuplicateKeySignaturesInABarAreRemoved) {
  const std::vector<Ligne> rows = {
      {"P", "1", ""}, {"K#1", "", ""}, {"60 - C5", "240", "240"}, {"K#1", "", ""},
      {"K#1", "", ""}, {"!", "1", ""}, {"K#1", "", ""}};
  charger(rows, app::EcranDurees, 4, 1);
  // The row deletion of the durations grid (F5), as its owner does it.
  int sansQuestion = 0;
  doubles.commandesDurees = [&](int, int& code, int) {
    if (code != 116) return;
    sansQuestion += a.gridKeys.ArpegeModifie();
    tl::Song& s = a.song;
    const int32_t r = a.grid.AncreSelection();
    for (int32_t i = r; i < s.NbreLignes; ++i)
      for (int c = 1; c <= 3; ++c) s.table.set(i, c, s.table.get(i + 1, c));
    for (int c = 1; c <= 3; ++c) s.table.set(s.NbreLignes, c, "");
    --s.NbreLignes;
  };
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  EXPECT_EQ(sansQuestion, 2);
  EXPECT_FALSE(a.gridKeys.ArpegeModifie());
  EXPECT_EQ(a.song.NbreLignes, 5);
  EXPECT_EQ(cellule(2, 1), "K#1");
  EXPECT_EQ(cellule(3, 1), "60 - C5");
  EXPECT_EQ(cellule(4, 1), "!");
  EXPECT_EQ(cellule(5, 1), "K#1");  // the next bar keeps its own
}

TEST_F(KeysTest, KeySignatureOnTheWaySwitchesTheNaming) {
  const std::vector<Ligne> rows = {{"P", "1", ""}, {"Kb2", "", ""}, {"61 - C#5", "240", "240"}, {"62 - D5", "240", "240"}};
  charger(rows, app::EcranDurees, 1, 2);
  std::vector<int> f7;
  doubles.SuiteFg2KeyUp = [&](int k, int) { f7.push_back(k); };
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 3);
  // F7 of the durations grid: flat names, the labels rewritten; the
  // velocities screen's keys are not reached.
  EXPECT_TRUE(f7.empty());
  EXPECT_TRUE(a.grid.NomsBemols());
  EXPECT_EQ(cellule(3, 1), "61 - Db5");
  EXPECT_EQ(cellule(4, 1), "62 - D5");
}

// --- Velocities screen -------------------------------------------------------------

class VelocitesTest : public KeysTest {
 protected:
  void chargerVelo(int32_t ligne, int colonne) {
    charger({{"1", "FM", "60 C5"}, {"1", "FMes", "1"}, {"1", "FI", "word"}, {"1", "FM", "62 D5"}},
            app::EcranVelocites, ligne, colonne);
  }
};

TEST_F(VelocitesTest, EnterCommitsANumberAndMovesDown) {
  // Columns Velo%, Durée, Velo and Tempo, on a note row (1) and on an "FMes"
  // row (2, its numerator and denominator in Velo% and Durée): a number is
  // written, 0 included, and then the cursor goes one row down in the same
  // column; a 0 is no number of a time signature: its cell and the cursor
  // stay.
  for (int colonne = 4; colonne <= 7; ++colonne) {
    for (int32_t ligne : {1, 2}) {
      for (const std::string texte : {"15", "0"}) {
        SCOPED_TRACE("column " + std::to_string(colonne) + ", row " + std::to_string(ligne) + ", " + texte);
        chargerVelo(ligne, colonne);
        a.gridKeys.ouvrirEditeur(texte);
        entreeEditeur();
        const bool chiffrage = ligne == 2 && colonne <= 5;
        const bool ecrit = texte != "0" || !chiffrage;
        const int32_t attendue = ecrit ? ligne + 1 : ligne;
        for (int c = 4; c <= 7; ++c) {
          EXPECT_EQ(cellule(ligne, c), c == colonne && ecrit ? texte : "") << "column " << c;
          EXPECT_EQ(cellule(ligne + 1, c), "") << "column " << c;
        }
        EXPECT_FALSE(editeur().visible);
        EXPECT_EQ(a.song.LigneCurseur, attendue);
        EXPECT_EQ(a.song.ColonneCurseur, colonne);
        const plat::GridControl& fg = a.grid.Fg2(0);
        EXPECT_EQ(a.grid.ligneAffichee(fg.Row()), attendue);
        EXPECT_EQ(fg.Col(), colonne);
      }
    }
  }
}

TEST_F(VelocitesTest, ArrowsCommitOrDiscard) {
  chargerVelo(1, 1);
  a.gridKeys.ouvrirEditeur("12");
  a.gridKeys.txtEditKeyUp(40, 0);  // Down in the Piste column: the 12 is dropped
  EXPECT_EQ(cellule(1, 1), "1");
  EXPECT_EQ(a.song.LigneCurseur, 2);

  chargerVelo(1, 4);
  a.song.table.set(1, 4, "7");
  a.gridKeys.ouvrirEditeur("");
  a.gridKeys.txtEditKeyUp(39, 0);  // Right with nothing typed: the accent stays
  EXPECT_EQ(cellule(1, 4), "7");
  EXPECT_EQ(a.song.ColonneCurseur, 5);
}

TEST_F(VelocitesTest, FreeTextLeavesOnlyOnASecondPressAtTheEdge) {
  chargerVelo(2, 3);
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  ASSERT_TRUE(editeur().visible);  // entering column 3 of an "FI" row opened it
  EXPECT_TRUE(a.gridKeys.IgnorerToucheSuivante());  // arrived from the row above
  EXPECT_EQ(editeur().caption, "word");
  a.gridKeys.setIgnorerToucheSuivante(false);
  a.gridKeys.setCaretEdition(1);
  a.gridKeys.txtEditKeyUp(37, 0);  // arms
  EXPECT_TRUE(editeur().visible);
  a.gridKeys.txtEditKeyUp(37, 0);  // caret not at 0: stays
  EXPECT_TRUE(editeur().visible);
  a.gridKeys.setCaretEdition(0);
  a.gridKeys.txtEditKeyUp(37, 0);
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
}

TEST_F(VelocitesTest, KeysTheEditorHandlesOnAFreeTextRowAreHandledOnce) {
  // Entering column 3 of the "FI" row opens the editor over its text.
  chargerVelo(2, 3);
  plat::GridControl& fg = a.grid.Fg2(0);
  fg.setRow(fg.Row() + 1);
  ASSERT_TRUE(editeur().visible);
  a.gridKeys.setIgnorerToucheSuivante(false);
  taper("s");
  int esc = 27;
  a.gridKeys.txtEditKeyPress(esc);  // the typed text is dropped
  EXPECT_EQ(cellule(3, 3), "word");
  EXPECT_EQ(a.song.LigneCurseur, 3);

  chargerVelo(2, 3);
  fg.setRow(fg.Row() + 1);
  a.gridKeys.setIgnorerToucheSuivante(false);
  taper("s");
  a.gridKeys.txtEditKeyUp(38, 0);  // Up, caret past 0: stores and goes one row up
  EXPECT_EQ(cellule(3, 3), "words");
  EXPECT_EQ(a.song.LigneCurseur, 2);
  EXPECT_EQ(a.grid.ligneAffichee(fg.Row()), 2);
  EXPECT_EQ(fg.Col(), 3);
}

TEST_F(VelocitesTest, F9TypesASeriesOfAccents) {
  chargerVelo(1, 4);
  int f9 = 0;
  doubles.SuiteFg2KeyUp = [&](int k, int) {
    if (k == 120) ++f9;
  };
  a.gridKeys.setEtatSaisieVelo(1);
  a.gridKeys.ouvrirEditeur("8");
  a.gridKeys.txtEditKeyUp(120, 0);
  EXPECT_EQ(cellule(1, 4), "8");
  EXPECT_EQ(f9, 1);
  // A 0 clears the accent and the series goes on.
  aller(1, 4);
  a.gridKeys.ouvrirEditeur("0");
  a.gridKeys.txtEditKeyUp(120, 0);
  EXPECT_EQ(cellule(1, 4), "0");
  EXPECT_EQ(f9, 2);
  // A lone minus is no accent: nothing is written and the series waits.
  aller(1, 4);
  a.song.table.set(1, 4, "5");
  a.gridKeys.ouvrirEditeur("-");
  a.gridKeys.txtEditKeyUp(120, 0);
  EXPECT_EQ(cellule(1, 4), "5");
  EXPECT_EQ(f9, 2);
  // A negative accent is one of the series.
  aller(1, 4);
  a.gridKeys.ouvrirEditeur("-8");
  a.gridKeys.txtEditKeyUp(120, 0);
  EXPECT_EQ(cellule(1, 4), "-8");
  EXPECT_EQ(f9, 3);
}

TEST_F(VelocitesTest, LeavingTheVeloColumnEndsTheItemSearch) {
  chargerVelo(1, 4);
  a.gridKeys.setEtatSaisieVelo(1);
  plat::GridControl& fg = a.grid.Fg2(0);
  fg.setRow(fg.Row() + 1);  // down in the Velo% column: the search goes on
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 1);
  fg.setCol(5);
  EXPECT_EQ(a.gridKeys.EtatSaisieVelo(), 0);
}

TEST_F(VelocitesTest, FunctionListShowsTheEntryOfTheRowsCode) {
  struct Cas {
    std::string code;
    int entree;
  };
  const std::vector<Cas> cas = {{"FM", 0},  {"FA-", 4},   {"F1E", 5},  {"F1E!!3", 6}, {"F1E?", 7},  {"F1E??", 7},
                                {"FMes", 8}, {"Ped*", 13}, {"FI", 14}, {"F1E!", 15},  {"xyz", 15}, {"", 15}};
  std::vector<Ligne> rows;
  for (const Cas& c : cas) rows.push_back({"1", c.code, "60 C5"});
  plat::Control& lst = a.form.ctl("lstFct");
  // Moving down column 2: entering each cell.
  charger(rows, app::EcranVelocites, 1, 2);
  plat::GridControl& fg = a.grid.Fg2(0);
  for (size_t i = 1; i < cas.size(); ++i) {
    SCOPED_TRACE("entering " + cas[i].code);
    fg.setRow(fg.Row() + 1);
    ASSERT_EQ(a.song.LigneCurseur, static_cast<int32_t>(i) + 1);
    EXPECT_TRUE(lst.visible);
    EXPECT_EQ(lst.listIndex, cas[i].entree);
  }
  // The row window placed on each row of column 2.
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE("placing on " + cas[i].code);
    lst.visible = false;
    aller(static_cast<int32_t>(i) + 1, 2);
    EXPECT_TRUE(lst.visible);
    EXPECT_EQ(lst.listIndex, cas[i].entree);
  }
  aller(1, 4);
  EXPECT_FALSE(lst.visible);
}

TEST_F(VelocitesTest, TypedCharactersAboveAsciiAreStoredAsUtf8) {
  chargerVelo(3, 3);  // the "FI" row's free text "word"
  a.gridKeys.ouvrirEditeur("w");
  int e = 0xE9;  // "é" in Windows-1252
  a.gridKeys.txtEditKeyPress(e);
  EXPECT_EQ(editeur().caption, "w\xC3\xA9");
  EXPECT_EQ(a.gridKeys.CaretEdition(), 2);
  a.gridKeys.setCaretEdition(1);
  int euro = 0x80;
  a.gridKeys.txtEditKeyPress(euro);
  EXPECT_EQ(editeur().caption, "w\xE2\x82\xAC\xC3\xA9");
  int arriere = 8;
  a.gridKeys.txtEditKeyPress(arriere);  // the whole character goes
  EXPECT_EQ(editeur().caption, "w\xC3\xA9");
  EXPECT_EQ(a.gridKeys.CaretEdition(), 1);
  // The caret at the end of the text counts characters: two Right presses
  // there leave the cell with the text.
  a.gridKeys.setCaretEdition(2);
  a.gridKeys.setIgnorerToucheSuivante(false);
  a.gridKeys.txtEditKeyUp(39, 0);
  a.gridKeys.txtEditKeyUp(39, 0);
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(cellule(3, 3), "w\xC3\xA9");
}

TEST_F(VelocitesTest, TheEditorTakesWhatItsColumnHolds) {
  // Numbers in Piste, Velo%, Durée, Velo and Tempo (an accent with its
  // leading minus, a key signature with its "#" or "b"); codes and free text
  // in Fct and Note. A refused character that prints beeps; one that types
  // nothing (Tab, Ctrl+letter) goes into no cell and beeps not.
  struct Cas {
    std::string fct;
    int colonne;
    std::string tape, texte;
    int bips;
  };
  const std::vector<Cas> cas = {
      {"FM", 1, "a2", "2", 1},        {"FM", 4, "-12", "-12", 0},   {"FM", 4, "1-2b", "12", 2},
      {"FM", 5, "5i9", "59", 1},      {"FM", 6, "4 0", "40", 1},    {"FM", 7, "\t9\x1a", "9", 0},
      {"FArm", 4, "b2", "b2", 0},     {"FArm", 4, "#3", "#3", 0},   {"FArm", 4, "-x", "", 2},
      {"FMes", 5, "8/", "8", 1},      {"FM", 2, "FA+", "FA+", 0},   {"FI", 3, "do\tre mi", "dore mi", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fct + ", column " + std::to_string(c.colonne) + ": " + c.tape);
    charger({{"1", c.fct, "60 C5"}, {"1", "FM", "62 D5"}}, app::EcranVelocites, 1, c.colonne);
    a.gridKeys.ouvrirEditeur("");
    a.gridKeys.setIgnorerToucheSuivante(false);
    a.gridKeys.setTexteEditeur("");
    t.dialogs.beeps = 0;
    taper(c.tape);
    EXPECT_EQ(editeur().caption, c.texte);
    EXPECT_EQ(t.dialogs.beeps, c.bips);
  }
  // Nor does a refused character open the editor.
  a.gridKeys.fermerEditeur();
  chargerVelo(1, 5);
  t.dialogs.beeps = 0;
  for (const char* texte : {"x", "\t", " "}) a.gridKeys.ouvrirEditeur(texte);
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(t.dialogs.beeps, 2);
  a.gridKeys.ouvrirEditeur("7");
  EXPECT_TRUE(editeur().visible);
}

TEST_F(VelocitesTest, EscLeavesTheCellAsItWas) {
  chargerVelo(1, 4);
  a.gridKeys.ouvrirEditeur("77");
  int k = 27;
  a.gridKeys.txtEditKeyPress(k);
  EXPECT_EQ(k, 0);
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(cellule(1, 4), "");
}

TEST_F(VelocitesTest, FunctionListFollowsColumnTwo) {
  chargerVelo(2, 2);
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() - 1);
  EXPECT_TRUE(a.form.ctl("lstFct").visible);
  EXPECT_EQ(a.form.ctl("lstFct").listIndex, 0);  // "FM"
  a.grid.Fg2(0).setCol(4);
  EXPECT_FALSE(a.form.ctl("lstFct").visible);
}

// --- Listening screen: the local tempo table in bar order ---------------------

TEST_F(KeysTest, LocalTempiAreSortedByBarAndMarkTheWorkChanged) {
  charger(tableDurees(), app::EcranEcoute, 1, 1);
  a.song.TempoLocal = {{}, {12, 90, 1}, {3, 0, 0}, {7, 100, 1}, {0, 0, 0}};
  a.grid.setDebutZone(3);
  a.song.Modifie = false;
  a.grid.Fg2(0).setRow(2);
  ASSERT_GE(a.song.TempoLocal.size(), 4u);
  EXPECT_EQ(a.song.TempoLocal[1].mesure, 3);
  EXPECT_EQ(a.song.TempoLocal[1].tempo, 120);
  EXPECT_EQ(a.song.TempoLocal[1].rampe, 0);
  EXPECT_EQ(a.song.TempoLocal[2].mesure, 7);
  EXPECT_EQ(a.song.TempoLocal[3].mesure, 12);
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.grid.Fg2(0).TextMatrix(4, 2), "120");
  EXPECT_EQ(a.grid.Fg2(0).TextMatrix(5, 3), ">");
}

}  // namespace keys_test

namespace keys_test {

TEST_F(KeysTest, LeavingADurationsCellRestoresTheHelpAndTheBarCheck) {
  charger(tableDurees(), app::EcranDurees, 3, 2);
  a.grid.setTexteAideGrille("a help text of another language");
  a.voice.EtatTotalMesure = 2;
  plat::Control& aide = a.form.ctl("lblLabel", 0);
  aide.backColor = plat::kBlue;
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  EXPECT_EQ(a.voice.EtatTotalMesure, 0);
  EXPECT_EQ(aide.caption, a.texts[186] + a.texts[319]);
  EXPECT_EQ(a.grid.TexteAideGrille(), aide.caption);
  EXPECT_EQ(aide.r.height, 5650);
  EXPECT_EQ(aide.backColor, plat::kWindowColour);
}

TEST_F(KeysTest, TheGridsFocusClosesTheOptionAndBarListScreens) {
  charger(tableDurees(), app::EcranVelocites, 1, 4);
  int decor = 0;
  doubles.Decor = [&] { ++decor; };
  a.grid.Fg2(0).killFocus();
  a.screen.set(app::EcranOptionsExportMidi);
  a.form.ctl("Frame1").visible = true;
  a.grid.Fg2(0).SetFocus();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(decor, 1);

  a.grid.Fg2(0).killFocus();
  a.screen.set(app::EcranListeMesuresVelocites);
  a.grid.Fg2(0).SetFocus();
  EXPECT_EQ(a.form.focus, "lstFct");
}

TEST_F(KeysTest, LeavingAPedalRowCompletesIt) {
  charger({{"1", "FM", "60 C5"}, {"1", "Ped", "2"}, {"1", "FM", "62 D5"}}, app::EcranVelocites, 2, 3);
  int completee = 0;
  doubles.CompleterLignePed = [&] { completee += a.song.LigneCourante == 2; };
  a.form.ctl("lstBloc").visible = true;
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  EXPECT_EQ(completee, 1);
  EXPECT_FALSE(a.form.ctl("lstBloc").visible);
}

}  // namespace keys_test
