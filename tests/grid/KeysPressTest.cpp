// Key-press dispatch, the characters common to the grids, the side list and
// help characters, and the keys of the option frame.
#include "grid/KeysFixture.h"

namespace keys_test {

// Feeds key presses to `a.gridKeys` over a small loaded song table and checks what they reach: a
// handler, a cell, the cursor, a flag or a dialog box. Lambdas put in `doubles` record the
// characters handed on, so an empty record shows that a key was stopped earlier. `charger` loads
// the table and sets the screen, and it also clears `Modifie`, so a later true value comes from
// the key under test. Presses within one test share the same application, which is why flags and
// cursor are set again between steps.
TEST_F(KeysTest, EmptyDurationsTableOnlyBeeps) {
  charger({});
  std::string vu;
  doubles.TraiterToucheDurees = [&](const std::string& c, int&) { vu += c; };
  a.gridKeys.Fg2KeyPress(0, 'c');
  a.gridKeys.Fg2KeyPress(1, 'x');
  a.gridKeys.Fg2KeyPress(0, 13);
  // One beep for each of the three presses: both grids beep, and Enter is treated like a
  // character.
  EXPECT_EQ(t.dialogs.beeps, 3);
  EXPECT_EQ(vu, "");
}

TEST_F(KeysTest, PianistWarningRowRefusesEnterSmallEPlusAndMinus) {
  charger({{"@", "", ""}, {"60 - C5", "240", "240"}});
  std::string vu;
  doubles.TraiterToucheDurees = [&](const std::string& c, int&) { vu += c; };
  // The refusal looks at the raw key code, before upper-casing: 'e' beeps, while 'E' on the same
  // row still reaches the durations handler.
  for (int k : std::vector<int>{13, 'e', '+', '-'}) a.gridKeys.Fg2KeyPress(0, k);
  EXPECT_EQ(t.dialogs.beeps, 4);
  a.gridKeys.Fg2KeyPress(0, 'E');
  EXPECT_EQ(vu, "E");
}

TEST_F(KeysTest, DurationsCharactersAreUpperCasedAndDigitOneIsMarked) {
  charger(tableDurees());
  std::vector<std::pair<std::string, int>> vus;
  doubles.TraiterToucheDurees = [&](const std::string& c, int& k) { vus.emplace_back(c, k); };
  a.gridKeys.Fg2KeyPress(0, 'q');
  a.gridKeys.Fg2KeyPress(0, '1');
  // The handler gets the upper-cased text together with the untouched key code, so 'q' arrives as
  // "Q" with 'q'.
  EXPECT_EQ(vus, (std::vector<std::pair<std::string, int>>{{"Q", 'q'}, {"1", '1'}}));
  EXPECT_TRUE(a.gridKeys.ToucheTraitee());
}

TEST_F(KeysTest, NotepadGridTypingReplacesTheCorrectionBoxText) {
  charger(tableDurees());
  a.form.ctl("txtPalm").caption = "60 240";
  a.gridKeys.Fg2KeyPress(1, 13);
  a.gridKeys.Fg2KeyPress(1, 27);
  a.gridKeys.Fg2KeyPress(1, 8);
  // Enter, Esc and Backspace leave the box alone. The next character replaces the whole text
  // instead of being appended, and it keeps its lower case, unlike characters typed in grid 0.
  EXPECT_EQ(a.form.ctl("txtPalm").caption, "60 240");
  a.gridKeys.Fg2KeyPress(1, 'x');
  EXPECT_EQ(a.form.ctl("txtPalm").caption, "x");
}

TEST_F(KeysTest, SignatureSearchScreenTakesOnlyItsCharacters) {
  charger(tableDurees());
  a.screen.set(app::EcranRechercheMK);
  std::string vu;
  doubles.TraiterToucheDurees = [&](const std::string& c, int&) { vu += c; };
  for (int k : std::vector<int>{'a', '7', 'k', '+', '/', 13}) a.gridKeys.Fg2KeyPress(0, k);
  // 'a' and '/' are dropped, 'k' arrives upper-cased and Enter arrives as "\r". The arpeggio
  // screen below is narrower still: of its three keys only Enter gets through.
  EXPECT_EQ(vu, "7K+\r");
  a.screen.set(app::EcranArpegeLiaisons);
  vu.clear();
  for (int k : std::vector<int>{'a', '7', 13}) a.gridKeys.Fg2KeyPress(0, k);
  EXPECT_EQ(vu, "\r");
}

TEST_F(KeysTest, VelocitiesCharactersGoToTheScorePaneFirst) {
  charger(tableDurees(), app::EcranVelocites);
  std::string tempo, partition;
  doubles.VervolgFg2KeyPressTempo = [&](const std::string& c, int) { tempo += c; };
  // This double imitates the pane: '%' answers "Oui" and toggles `Picture4`, while other keys
  // leave both alone. The grid's next step depends on that state, so a double that only recorded
  // keys would not be enough.
  doubles.PartitionKeyPress = [&](int k) {
    partition += static_cast<char>(k);
    if (k == '%') {
      a.gridKeys.setReponseOui("Oui");
      a.form.ctl("Picture4").visible = !a.form.ctl("Picture4").visible;
    }
  };
  a.gridKeys.Fg2KeyPress(0, 'x');
  EXPECT_EQ(tempo, "X");  // no score loaded
  a.PartitionChargee = true;
  a.gridKeys.Fg2KeyPress(0, '%');  // pane hidden: shown, nothing else
  EXPECT_EQ(partition, "%");
  EXPECT_EQ(tempo, "X");
  // The double sets the answer only for '%', so without this reset the "Oui" of the previous press
  // would still stand when 'y' is typed.
  a.gridKeys.setReponseOui("Non");
  a.gridKeys.Fg2KeyPress(0, 'y');  // pane shown: the pane first, then the grid
  EXPECT_EQ(partition, "%Y");
  EXPECT_EQ(tempo, "XY");
  a.gridKeys.Fg2KeyPress(0, '%');  // hides the pane and reaches nothing else
  EXPECT_EQ(tempo, "XY");
  EXPECT_FALSE(a.form.ctl("Picture4").visible);
}

TEST_F(KeysTest, NMarksTheDurationsOfTheSelectionAsNotGiven) {
  // One row of each kind that the marking must tell apart: a note, a rest, a bar line whose column
  // 2 holds its number, and a note already marked in column 2 with an empty column 3.
  const std::vector<Ligne> rows = {
      {"60 - C5", "240", "240"}, {"S", "240", "240"}, {"!", "1", ""}, {"62 - D5", ",,,,,,,", ""}};
  charger(rows, app::EcranDurees, 1, 1);
  a.grid.selectionner(4, 1);
  taper("n");  // column 1: nothing
  EXPECT_EQ(cellule(1, 2), "240");
  EXPECT_FALSE(a.song.Modifie);

  aller(1, 2);
  // The selection runs from bottom to top here and from top to bottom further down; both must
  // cover rows 1 to 4.
  a.grid.selectionner(4, 1);
  taper("n");
  EXPECT_EQ(cellule(1, 2), ",,,,,,,");
  EXPECT_EQ(cellule(2, 2), "240");  // a rest keeps its own duration
  // Column 2 of a "!" row is the bar number, not a duration, so overwriting it would lose the
  // numbering.
  EXPECT_EQ(cellule(3, 2), "1");
  EXPECT_TRUE(a.song.Modifie);
  // The selection collapses to a single row after the marking, so a following key does not act on
  // the whole block again.
  EXPECT_EQ(a.grid.AncreSelection(), a.grid.BoutSelection());

  // The cursor column chooses which durations are marked, so this pass changes column 3 only.
  aller(1, 3);
  a.grid.selectionner(1, 4);
  taper("N");
  EXPECT_EQ(cellule(1, 3), ",,,,,,,");
  EXPECT_EQ(cellule(2, 3), ",,,,,,,");  // column 3 of a rest too
  // An empty cell is not filled with the mark.
  EXPECT_EQ(cellule(4, 3), "");
}

TEST_F(KeysTest, CommaMarksOneDurationAsNotGiven) {
  const std::vector<Ligne> rows = {{"M", "3/4", ""}, {"S", "240", "240"}, {"60 - C5", "240", "240"}};
  struct Cas {
    int32_t ligne;
    int colonne;
    bool change;
  };
  // Column 2 of the "M" row holds the time signature and column 2 of the rest its own duration, so
  // both refuse the comma. The rest does accept it in column 3, and a note refuses it in column 1.
  for (const Cas& c : std::vector<Cas>{{1, 2, false}, {2, 2, false}, {2, 3, true}, {3, 2, true}, {3, 1, false}}) {
    // The trace number joins row and column: 23 means row 2, column 3.
    SCOPED_TRACE(c.ligne * 10 + c.colonne);
    // The table is reloaded for each case because a successful comma changes both the cell and
    // `Modifie`.
    charger(rows, app::EcranDurees, c.ligne, c.colonne);
    taper(",");
    EXPECT_EQ(cellule(c.ligne, c.colonne) == ",,,,,,,", c.change);
    EXPECT_EQ(a.song.Modifie, c.change);
  }
}

TEST_F(KeysTest, ColonAndStarGoToTheScorePaneOnlyWhenShown) {
  charger(tableDurees());
  std::vector<int> vus;
  doubles.Picture4KeyPress = [&](int k) { vus.push_back(k); };
  taper(":*");
  EXPECT_TRUE(vus.empty());
  a.form.ctl("Picture4").visible = true;
  taper(":*");
  // The same two keys arrive only after `Picture4` becomes visible, as character codes 58 and 42
  // and in typing order.
  EXPECT_EQ(vus, (std::vector<int>{58, 42}));
}

TEST_F(KeysTest, EscCancelsAPendingZoneCopyOnly) {
  charger(tableDurees());
  int palm = 0;
  doubles.txtPalmKeyUp = [&](int, int) { ++palm; };
  toucheBas(117);
  ASSERT_TRUE(a.grid.CopieZone());
  // A leftover answer is planted so that the test can see Esc empty it along with the pending
  // copy.
  a.gridKeys.setReponse("YesNo");
  a.gridKeys.Fg2KeyPress(0, 27);
  EXPECT_FALSE(a.grid.CopieZone());
  EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(a.gridKeys.Reponse(), "");
  // Cancelling the copy uses up the key: the correction box's handler is not called. It is called
  // below, once no copy is pending.
  EXPECT_EQ(palm, 0);
  // With a Notepad import whose grid has the focus, Esc resumes it.
  a.ModeBlocNotes = true;
  a.grid.setFocusBlocNotes("fg2Dur");
  a.gridKeys.Fg2KeyPress(0, 27);
  EXPECT_EQ(palm, 1);
}

TEST_F(KeysTest, EnterWaitsForF9DuringASearch) {
  charger(tableDurees(), app::EcranDurees, 3, 2);
  a.gridKeys.setEtatSaisieVelo(1);
  taper("\r");
  // The assertion must stop the test here, because `back()` on an empty list is undefined.
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Veuillez tapez F9 ou ESC");
  EXPECT_EQ(t.dialogs.shown.back().title, "Recherche avec F9");
  EXPECT_EQ(a.song.LigneCurseur, 3);
}

TEST_F(KeysTest, EnterMovesToTheNextRowThatNeedsADurationAndShowsTheCounts) {
  charger(tableDurees(), app::EcranDurees, 3, 2);
  taper("\r");
  EXPECT_EQ(a.song.LigneCurseur, 4);
  // The 8 is the number of rows in the table and the 2 matches its two "!" rows. Row 4 is the next
  // stop because its durations are still marked as not given.
  EXPECT_EQ(a.form.ctl("lblMax").caption, "Max = 8  -  " + std::to_string(a.grid.NbreNote()) + " notes  -  2 mesures");
  EXPECT_TRUE(a.form.ctl("lblMax").visible);
}

// The bar check of the bar just completed stops the move: here it finds no
// time signature above the bar and takes the cursor back to the track.
TEST_F(KeysTest, EnterStopsOnAWrongBar) {
  a.texts.at(148) = "Pas de mesure";
  charger({{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "240", "240"}, {"62 - D5", "240", "240"}, {"!", "2", ""},
           {"64 - E5", "240", "240"}},
          app::EcranDurees, 4, 2);
  taper("\r");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "Pas de mesure");
  // Row 1 is the "P" row. The cursor goes back there instead of on to row 6, the note of the next
  // bar.
  EXPECT_EQ(a.song.LigneCurseur, 1);
  EXPECT_TRUE(a.grid.TotalAffiche());
  // With its time signature the bar passes: on to the next bar's note.
  charger({{"P", "1", ""}, {"M", "2/4", ""}, {"!", "1", ""}, {"60 - C5", "240", "240"}, {"62 - D5", "240", "240"},
           {"!", "2", ""}, {"64 - E5", "240", "240"}},
          app::EcranDurees, 5, 2);
  // Rows 4 and 5 add up to 240 + 240 = 480 in column 3, which the check accepts for 2/4. The
  // cursor then passes over the "!" on row 6 and lands on row 7.
  taper("\r");
  EXPECT_EQ(a.song.LigneCurseur, 7);
}

// A zone copy, a column copy or the automatic bar lines ("<" held) that
// waits takes Enter, and the cursor does not move on.
TEST_F(KeysTest, EnterGoesToAPendingCopyBeforeTheScreensEnter) {
  a.texts.at(120) = "Placez le curseur";
  a.texts.at(844) = "Toutes les durées en colonne 3 n'ont pas été placées.";
  charger(tableDurees(), app::EcranDurees, 3, 2);
  // The zone copy's first Enter: the selection becomes the zone.
  a.grid.setSensSaisieDuree(1);
  a.grid.setCopieZone(true);
  taper("\r");
  EXPECT_EQ(a.grid.SensSaisieDuree(), 0);
  EXPECT_TRUE(a.gridKeys.drapeaux().ZoneChoisie);
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, "Placez le curseur");
  EXPECT_EQ(a.song.LigneCurseur, 3);
  // Both zone flags are cleared before the next case, since a zone copy still pending would take
  // the following Enter as well.
  a.grid.setCopieZone(false);
  a.gridKeys.setZoneChoisie(false);
  // The column copy runs and ends its request.
  a.gridKeys.setCopieCol2Demandee(true);
  taper("\r");
  EXPECT_FALSE(a.gridKeys.CopieCol2Demandee());
  EXPECT_EQ(a.song.LigneCurseur, 3);
  // The automatic bar lines want every time to the next onset first.
  aller(3, 2);
  // The column copy has just run on this same table, so the missing time on row 4 is set again
  // explicitly; it is what makes the bar-line request stop with its message.
  a.song.table.set(4, 3, ",,,,,,,");
  // Only the key-down is sent, with no release, so the key still counts as held when Enter
  // arrives.
  toucheBas(226);
  taper("\r");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, a.texts[844]);
  EXPECT_EQ(a.song.LigneCurseur, 3);
}

// --- Side list and help characters ---------------------------------------------

TEST_F(KeysTest, OTogglesTheSideListOnTheDurationsScreen) {
  charger(tableDurees());
  plat::Control& liste = a.form.ctl("lstBloc");
  taper("o");  // nothing to show
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "");
  EXPECT_FALSE(liste.visible);

  // "Visible" and "Invisible" name the list's present state, so each O swaps the word and the
  // control's visibility together.
  a.gridKeys.setEtatListeBlocNotes("Visible");
  liste.visible = true;
  taper("o");
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Invisible");
  EXPECT_FALSE(liste.visible);
  a.gridKeys.lstBlocKeyPress('O');  // the list's own key press works the same
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Visible");
  EXPECT_TRUE(liste.visible);

  a.ModeBlocNotes = true;
  a.form.load("Fg2", 1);  // the Notepad grid of the import
  // In Notepad mode the word names the next action instead: O on "Voir" shows the grid and leaves
  // "Cacher", and O on "Cacher" hides it and leaves "Voir".
  a.gridKeys.setEtatListeBlocNotes("Voir");
  taper("O");
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Cacher");
  EXPECT_TRUE(a.form.ctl("Fg2", 1).visible);
  taper("O");
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Voir");
  EXPECT_FALSE(a.form.ctl("Fg2", 1).visible);
  EXPECT_FALSE(a.form.ctl("txtPalm").visible);
}

TEST_F(KeysTest, OEndsTheListModeWithoutANotepadCorrection) {
  charger(tableDurees());
  a.gridKeys.setEtatListeBlocNotes("Cacher");
  // The list mode is on while `ModeBlocNotes` stays off. In that combination O does not toggle: it
  // ends the mode, empties the state word and puts the grid's help text back in the label.
  a.gridKeys.setBlocNotesListeActive(true);
  a.form.ctl("lstBloc").visible = true;
  taper("O");
  EXPECT_FALSE(a.gridKeys.BlocNotesListeActive());
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "");
  EXPECT_EQ(a.grid.TexteAideGrille(), a.texts[186] + a.texts[319]);
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, a.grid.TexteAideGrille());
  EXPECT_EQ(a.form.ctl("lblLabel", 0).r.height, 5650);
  EXPECT_FALSE(a.form.ctl("lstBloc").visible);
}

TEST_F(KeysTest, OOnTheVelocitiesScreenFlipsTheStateWord) {
  charger(tableDurees(), app::EcranVelocites);
  std::string vu;
  // The double passes the character on to `VoirSuiteFg2KeyPress`, where the word is flipped;
  // without that call the key would end in the double.
  doubles.VervolgFg2KeyPressTempo = [&](const std::string& c, int k) {
    vu += c;
    a.gridKeys.VoirSuiteFg2KeyPress(c, k);
  };
  a.gridKeys.setEtatListeBlocNotes("Cacher");
  a.form.ctl("lstBloc").visible = false;
  taper("o");
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Voir");
  taper("o");
  EXPECT_EQ(a.gridKeys.EtatListeBlocNotes(), "Cacher");
  EXPECT_FALSE(a.form.ctl("lstBloc").visible);  // neither Notepad flag: nothing shown
  // With this flag set, O on "Voir" shows the list as well as changing the word.
  a.gridKeys.setBlocNotesListeActive(true);
  a.gridKeys.setEtatListeBlocNotes("Voir");
  taper("o");
  EXPECT_TRUE(a.form.ctl("lstBloc").visible);
}

TEST_F(KeysTest, PercentShowsTheDurationsHelpInThreeBoxes) {
  for (int langue : {0, 2}) {
    SCOPED_TRACE(langue);
    charger(tableDurees());
    a.Langue = langue;
    t.dialogs.shown.clear();
    taper("%");
    ASSERT_EQ(t.dialogs.shown.size(), 3u);
    // Text 186 is 801 'a' followed by 100 'b'. Language 0 cuts it exactly between the two;
    // language 2 cuts at 885, so the first box also takes 84 'b' and the second keeps the last 16.
    const size_t coupe = langue == 0 ? 801 : 885;
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[186].substr(0, coupe));
    EXPECT_EQ(t.dialogs.shown[1].text, a.texts[186].substr(coupe));
    EXPECT_EQ(t.dialogs.shown[2].text, a.texts[319]);
  }
}

TEST_F(KeysTest, PercentOnTheComputerKeyboardScreensNeedsAScore) {
  charger(tableDurees(), app::EcranKeyPCNotes);
  int pane = 0, disposition = 0;
  doubles.PartitionKeyPress = [&](int) { ++pane; };
  doubles.AfficherEcranKeyPcPic4 = [&] { ++disposition; };
  // Called directly rather than through `Fg2KeyPress`, so only this second stage is tested.
  // Without a loaded score the key does not reach the pane.
  a.gridKeys.VoirSuiteFg2KeyPress("%", '%');
  EXPECT_EQ(pane, 0);
  a.PartitionChargee = true;
  a.gridKeys.VoirSuiteFg2KeyPress("%", '%');
  EXPECT_EQ(pane, 1);
  EXPECT_EQ(disposition, 1);  // the pane was hidden after the key: shown again
}

// --- Option frame ------------------------------------------------------------------

TEST_F(KeysTest, OptionFrameKeysSendTheFocusBackToTheGrid) {
  struct Cas {
    // The last three fields are the results expected after Enter on `bouton`: focus back on the
    // grid, the keyboard-choice flag, and the answer left behind.
    int ecran;
    const char* bouton;
    bool focus;
    bool clavier;
    std::string reponse;
  };
  const std::vector<Cas> cas = {
      {app::EcranVelocites, "optNoteOnP2", true, true, ""},
      {app::EcranVelocites, "optP", true, true, ""},
      {app::EcranDurees, "optNoteOnP2", false, false, ""},
      {app::EcranDurees, "optS", true, false, ""},
      {app::EcranDurees, "optP", true, false, "P"},
      {app::EcranPhrases, "optP", false, false, ""},
      {app::EcranPhrases, "optPed", false, false, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.bouton) + " " + std::to_string(c.ecran));
    charger(tableDurees(), c.ecran);
    // `charger` leaves the focus on the grid, so it is moved to the button first; otherwise the
    // focus check would pass even if the key did nothing.
    a.form.setFocus(c.bouton);
    a.gridKeys.setChoixAuClavier(false);
    a.gridKeys.setReponse("");
    a.gridKeys.optKeyPress(c.bouton, 13);
    EXPECT_EQ(a.form.focus == "Fg2", c.focus);
    EXPECT_EQ(a.gridKeys.ChoixAuClavier(), c.clavier);
    EXPECT_EQ(a.gridKeys.Reponse(), c.reponse);
  }
}

TEST_F(KeysTest, OptionFrameKeysOnTheExportScreenGoToTheExportOptions) {
  charger(tableDurees());
  a.screen.set(app::EcranOptionsExportMidi);
  std::vector<int> vus;
  doubles.optMKeyPress = [&](int k) { vus.push_back(k); };
  a.gridKeys.optKeyPress("optPed", 13);
  a.gridKeys.optKeyPress("optP", 27);
  a.gridKeys.optKeyPress("optS", 13);
  // "optPed" and "optP" pass their key codes on unchanged, while "optS" sends nothing.
  EXPECT_EQ(vus, (std::vector<int>{13, 27}));
}

}  // namespace keys_test
