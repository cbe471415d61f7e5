// Key-down flags and the key-up interpreter of the work grid.
#include <stdexcept>

#include "grid/KeysFixture.h"

namespace keys_test {

// Bits of the shift argument, joined with |. Ctrl+Shift is 3, which the handlers treat as a
// combination of its own, not as Ctrl with something extra.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

TEST_F(KeysTest, ModifierPressedFirstIsRecordedAndClearedOnRelease) {
  charger(tableDurees());
  toucheBas(16, kShift);
  EXPECT_EQ(a.grid.EtatMaj(), 1);
  toucheBas(17, kShift | kCtrl);  // Ctrl while Shift is held
  EXPECT_EQ(a.grid.EtatMaj(), 1);
  // Releasing Ctrl clears the state although Shift's bit is still set in the argument and Shift
  // was the key recorded.
  toucheHaut(17, kShift);
  EXPECT_EQ(a.grid.EtatMaj(), 0);
  toucheBas(17, kCtrl);
  // Ctrl pressed first is recorded as 9, where Shift gives 1.
  EXPECT_EQ(a.grid.EtatMaj(), 9);
}

TEST_F(KeysTest, ZoneCopyStartsOnF6WithCopyOrCut) {
  charger(tableDurees());
  toucheBas(117, kCtrl | kShift);  // Ctrl+Shift is not Ctrl: a copy
  EXPECT_TRUE(a.grid.CopieZone());
  EXPECT_FALSE(a.gridKeys.drapeaux().CouperZone);
  EXPECT_TRUE(a.gridKeys.drapeaux().EscAttendu);
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  // Pressed again with Ctrl alone, F6 turns the copy into a cut. The zone itself is still to be
  // chosen, hence ZoneChoisie stays false.
  toucheBas(117, kCtrl);
  EXPECT_TRUE(a.gridKeys.drapeaux().CouperZone);
  EXPECT_FALSE(a.gridKeys.drapeaux().ZoneChoisie);
}

TEST_F(KeysTest, ZoneCopyNeedsTwoRowsAndTheWorkGrid) {
  // A table of one row cannot give a zone: the key beeps and the copy does not start.
  charger({{"60 - C5", "240", "240"}});
  toucheBas(117);
  EXPECT_FALSE(a.grid.CopieZone());
  EXPECT_EQ(t.dialogs.beeps, 1);

  charger(tableDurees());
  a.gridKeys.Fg2KeyDown(1, 117, 0);  // Notepad grid
  EXPECT_FALSE(a.grid.CopieZone());
  a.screen.set(app::EcranEcoute);
  toucheBas(117);
  EXPECT_FALSE(a.grid.CopieZone());
}

TEST_F(KeysTest, KeyDownModes) {
  charger(tableDurees());
  toucheBas(81, kCtrl);
  EXPECT_TRUE(a.gridKeys.drapeaux().ModeCtrlQ);
  // The mode lasts only as long as the key is down; the key-up ends it.
  toucheHaut(81, kCtrl);
  EXPECT_FALSE(a.gridKeys.drapeaux().ModeCtrlQ);

  toucheBas(226);
  EXPECT_TRUE(a.gridKeys.drapeaux().ChevronEnCours);
  // These five keys may follow 226 without ending the pending state. Another key, 65 here, ends
  // it.
  for (int k : {52, 56, 13, 57, 105}) toucheBas(k);
  EXPECT_TRUE(a.gridKeys.drapeaux().ChevronEnCours);
  toucheBas(65);
  EXPECT_FALSE(a.gridKeys.drapeaux().ChevronEnCours);

  toucheBas(67, kAlt);
  EXPECT_TRUE(a.gridKeys.drapeaux().ToucheRepetee);
  EXPECT_FALSE(a.gridKeys.drapeaux().PasDix);
  a.screen.set(app::EcranEcoute);
  // PasDix belongs to D on the listening screen; Alt+C on the durations screen sets ToucheRepetee
  // and leaves PasDix alone.
  toucheBas(68);
  EXPECT_TRUE(a.gridKeys.drapeaux().PasDix);
}

TEST_F(KeysTest, CtrlShiftIsNeitherCtrlNorShift) {
  charger(tableDurees());
  int commandes = 0;
  doubles.commandesDurees = [&](int, int&, int) { ++commandes; };
  // An empty dialog list shows that the question of Ctrl+Z was not asked, and the counter shows
  // that the key went on to the durations commands.
  toucheHaut(90, kCtrl | kShift);  // not Ctrl+Z: reaches the screen's commands
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(commandes, 1);
  toucheHaut(73, kAlt | kShift);  // not Alt+I
  EXPECT_EQ(commandes, 2);
}

// The quarter of 120 ticks asked: the durations (240 on row 3) double.
TEST_F(KeysTest, CtrlZRescalesAnImportedMidiFile) {
  charger(tableDurees());

  // Answers are queued before the key, since the dialog takes its answer while the key-up runs.
  // Cancel must leave the table and EtatDurees untouched, and the key comes back as 0, so it is
  // consumed.
  t.dialogs.answers.push_back(plat::Answer::Cancel);
  EXPECT_EQ(toucheHaut(90, kCtrl), 0);
  EXPECT_EQ(a.grid.EtatDurees(), 0);
  EXPECT_EQ(t.dialogs.shown.back().title, "Importation d'un fichier Midi");
  EXPECT_EQ(cellule(3, 2), "240");

  t.dialogs.answers.push_back(plat::Answer::OK);
  // The leading space is accepted: " 120" reads as 120. Column 3 is checked as well as column 2,
  // because both hold ticks and must be scaled together.
  t.dialogs.inputs.push_back(" 120");
  toucheHaut(90, kCtrl);
  EXPECT_EQ(cellule(3, 2), "480");
  EXPECT_EQ(cellule(7, 3), "1440");
  EXPECT_EQ(a.grid.EtatDurees(), 0);

  t.dialogs.answers.push_back(plat::Answer::OK);
  // Text that is no number rescales nothing, so row 3 keeps the 480 of the previous pass.
  // EtatDurees stays at 51 instead of returning to 0, and the input box is the last dialog shown.
  t.dialogs.inputs.push_back("abc");
  toucheHaut(90, kCtrl);
  EXPECT_EQ(cellule(3, 2), "480");
  EXPECT_EQ(a.grid.EtatDurees(), 51);
  EXPECT_EQ(t.dialogs.shown.back().kind, "input");
}

TEST_F(KeysTest, EscClosesTypingIntoAnImportedTable) {
  charger(tableDurees());
  // State 51 is set by hand here; it is the one Ctrl+Z leaves after an answer that is no number.
  // Esc then closes the editor and drops the pending digit, but does not leave the durations
  // screen.
  a.grid.setEtatDurees(51);
  a.grid.setChiffreTape(true);
  editeur().visible = true;
  toucheHaut(27);
  EXPECT_FALSE(editeur().visible);
  EXPECT_FALSE(a.grid.ChiffreTape());
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
}

TEST_F(KeysTest, PianistWarningRowOnlyBeeps) {
  charger({{"@", "", ""}, {"60 - C5", "240", "240"}});
  int commandes = 0;
  doubles.commandesDurees = [&](int, int&, int) { ++commandes; };
  toucheHaut(112);
  toucheHaut(112, kShift);
  toucheHaut(13);
  // One beep for each of the three key-ups, with or without Shift, and none of them reaches the
  // durations commands.
  EXPECT_EQ(t.dialogs.beeps, 3);
  EXPECT_EQ(commandes, 0);
}

TEST_F(KeysTest, DIsTheScoreMarkDeletionExceptOnTheListenScreen) {
  charger(tableDurees());
  int marques = 0, commandes = 0;
  doubles.effacerMarqueStop = [&] { ++marques; };
  doubles.commandesDurees = [&](int, int&, int) { ++commandes; };
  doubles.commandesEcoute = [&](int, int) { ++commandes; };
  // On the durations screen D is taken before the screen's commands, so only the mark deletion is
  // called. On the listening screen it is the other way round.
  toucheHaut(68);
  EXPECT_EQ(marques, 1);
  EXPECT_EQ(commandes, 0);
  a.screen.set(app::EcranEcoute);
  toucheHaut(68);
  EXPECT_EQ(marques, 1);
  EXPECT_EQ(commandes, 1);
}

TEST_F(KeysTest, ShiftReleasePutsTheSelectionEndsInOrder) {
  charger(tableDurees());
  plat::GridControl& g = a.grid.Fg2(0);
  // Column 0 of the grid holds the table row number, and the selection's end is read from it.
  // Writing 9 there gives an end of 9 without needing a longer table.
  g.setTextMatrix(3, 0, "9");
  a.grid.placerRowSel(3);
  // The anchor is now 12 and the end 9, as after a selection made upwards. Releasing Shift
  // exchanges them, so that code walking from anchor to end goes forwards.
  a.grid.selectionner(12, a.grid.BoutSelection());
  toucheHaut(16, 0);
  EXPECT_EQ(a.grid.AncreSelection(), 9);
  EXPECT_EQ(a.grid.BoutSelection(), 12);
}

TEST_F(KeysTest, CtrlHomeAndCtrlEndGoToTheFirstAndLastRow) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  int32_t situe = 0;
  doubles.Situation = [&](int32_t r) { situe = r; };
  // Ctrl has to go down first: Home and End depend on the state this key-down records.
  toucheBas(17, kCtrl);
  toucheHaut(35, kCtrl);
  EXPECT_EQ(a.grid.AncreSelection(), 8);
  EXPECT_EQ(a.grid.BoutSelection(), 8);
  // The previous row moves along with the selection, and Situation is told the same row.
  EXPECT_EQ(a.grid.LignePrecedente(), 8);
  EXPECT_EQ(situe, 8);
  toucheHaut(36, kCtrl);
  EXPECT_EQ(a.grid.AncreSelection(), 1);
  EXPECT_EQ(situe, 1);
  // Without Ctrl held first, Home is no command here.
  toucheHaut(17);
  // Zeroed so that a new call would show: the earlier Ctrl+Home left 1 in it.
  situe = 0;
  toucheHaut(35);
  EXPECT_EQ(situe, 0);
}

TEST_F(KeysTest, CommandBlockErrorsAreReported) {
  // One failure of a command block. With debordement the block throws grid::Debordement, otherwise
  // a plain runtime_error; the two must end in different messages.
  struct Cas {
    int ecran;
    bool debordement;
    bool blocNotes;
    std::string attendu;  // "" : nothing shown
  };
  const std::vector<Cas> cas = {
      {app::EcranDurees, true, false, "Nombre > 32.000   Interdit !"},
      {app::EcranDurees, false, false, "Veuillez charger un fichier"},
      {app::EcranDurees, false, true, ""},
      {app::EcranVelocites, true, false, "Nombre > 32.000   Interdit !"},
      {app::EcranVelocites, false, false, "Veuillez charger un fichier"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecran);
    charger(tableDurees(), c.ecran);
    t.dialogs.shown.clear();
    a.ModeBlocNotes = c.blocNotes;
    auto lancer = [&](int, int&, int) {
      if (c.debordement) throw grid::Debordement();
      throw std::runtime_error("x");
    };
    // Both screens get the same failing block; the screen loaded for the case decides which of
    // them runs.
    doubles.commandesDurees = lancer;
    doubles.commandesVelocites = lancer;
    toucheHaut(116);
    if (c.attendu.empty()) {
      EXPECT_TRUE(t.dialogs.shown.empty());
    } else {
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, c.attendu);
      EXPECT_EQ(t.dialogs.shown[0].title, "Erreur");
      EXPECT_EQ(t.dialogs.shown[0].icon, plat::Icon::Critical);
    }
    a.ModeBlocNotes = false;
  }
}

TEST_F(KeysTest, CheckedArithmeticRefusesOverflow) {
  // 2147483000 + 647 is exactly the largest 32-bit value and passes; one more is refused. On the
  // other side -2147483647 - 2 falls one below the smallest value.
  EXPECT_EQ(grid::ajouter32(2147483000, 647), 2147483647);
  EXPECT_THROW(grid::ajouter32(2147483000, 648), grid::Debordement);
  EXPECT_THROW(grid::ajouter32(-2147483647, -2), grid::Debordement);
  // A fraction is no error: 2.5 gives 2. Only a value outside the 32-bit range throws.
  EXPECT_EQ(grid::vers32(2.5), 2);
  EXPECT_THROW(grid::vers32(1e12), grid::Debordement);
}

TEST_F(KeysTest, ScreensReachTheirOwnCommands) {
  charger(tableDurees());
  std::vector<std::string> vus;
  doubles.commandesDurees = [&](int, int&, int) { vus.push_back("durees"); };
  doubles.commandesVelocites = [&](int, int&, int) { vus.push_back("velo"); };
  doubles.commandesEcoute = [&](int, int) { vus.push_back("ecoute"); };
  doubles.commandesTransposition = [&](int, int) { vus.push_back("transpo"); };
  doubles.commandesRechercheMK = [&](int, int) { vus.push_back("mk"); };
  toucheHaut(119);
  a.screen.set(app::EcranVelocites);
  toucheHaut(119);
  a.screen.set(app::EcranEcoute);
  toucheHaut(119);
  a.screen.set(app::EcranTranspositionZone);
  toucheHaut(119);
  // The piano entry screen passes F8 to none of the watched command blocks, so it adds no entry to
  // the list.
  a.screen.set(app::EcranSaisiePiano);
  toucheHaut(119);
  // Screen 53: the durations commands only on a signature row without a selection.
  a.screen.set(app::EcranRechercheMK);
  a.song.LigneCurseur = 2;
  a.grid.selectionnerLigne(2);
  toucheHaut(119);
  // Off the signature row both keys go to the search's own commands, giving the two "mk" entries.
  // F8 also returns to the durations screen.
  a.song.LigneCurseur = 3;
  toucheHaut(120);  // F9 keeps the mode
  toucheHaut(119);  // F8 off a signature row ends it
  EXPECT_EQ(vus, (std::vector<std::string>{"durees", "velo", "ecoute", "transpo", "durees", "mk", "mk"}));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
}

TEST_F(KeysTest, AppKeyHooksReachTheGridEntryPoints) {
  charger(tableDurees());
  int f1 = 0;
  doubles.commandesEcoute = [&](int k, int) { f1 += k == 112; };
  a.screen.set(app::EcranEcoute);
  // A key released on a button is handed to the grid's key-up, so F1 works on the listening screen
  // even when a button has the focus.
  a.cmdBoutonKeyUp(0, 112, 0);
  EXPECT_EQ(f1, 1);
  int espace = 0;
  doubles.ecouteKeyPress = [&](int k) { espace += k == 32; };
  a.cmdBoutonKeyPress(0, 32);
  EXPECT_EQ(espace, 1);
}

TEST_F(KeysTest, GridControlKeyEventsReachTheInterpreters) {
  charger(tableDurees());
  plat::GridControl& g = a.grid.Fg2(0);
  // The handlers take the key code by reference and may change it, so each call needs a variable
  // of its own.
  int code = 16;
  g.KeyDown(code, kShift);
  EXPECT_EQ(a.grid.EtatMaj(), 1);
  std::string vu;
  doubles.TraiterToucheDurees = [&](const std::string& c, int&) { vu = c; };
  int k = 'c';
  g.KeyPress(k);
  // The letter was typed in lower case and reaches the durations handler as a capital.
  EXPECT_EQ(vu, "C");
  int haut = 16;
  g.KeyUp(haut, 0);
  EXPECT_EQ(a.grid.EtatMaj(), 0);
}

}  // namespace keys_test

namespace keys_test {

TEST_F(KeysTest, AltIPutsTheGridHelpOnTheClipboard) {
  charger(tableDurees(), app::EcranDurees, 3, 2);
  t.dialogs.answers.push_back(plat::Answer::OK);
  // The keys go through the grid control itself, with 4 for Alt, so the control's event wiring is
  // tested too.
  a.grid.Fg2(0).keyDown(73, 4);
  a.grid.Fg2(0).keyUp(73, 4);
  EXPECT_EQ(t.dialogs.clipboard, a.texts[186] + "\r\n" + a.texts[319]);
}

}  // namespace keys_test
