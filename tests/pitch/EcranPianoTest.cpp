// The piano screen: a new recording from the start screen, the layout, the
// place label and the track frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// The program started, the piano task chosen on the start screen, with a
// MIDI keyboard connected.
struct Piano {
  TestApp t;
  app::App& a = *t;
  // Goes from start-up through the splash to button 1, the piano task. Without clavier neither the
  // input's name nor its presence flag is set.
  explicit Piano(bool clavier = true) {
    t.startUp();
    a.cmdBoutonClick(0);  // the splash's OK: the start screen
    if (clavier) {
      t.midiIn.names = {"Clavier"};
      a.midiOut.MidiInPresent = true;
    }
    // Emptied just before the task is chosen, so shown holds what the piano set-up asked and
    // nothing of the start-up.
    t.dialogs.shown.clear();
    a.cmdBoutonClick(1);
  }
  plat::Control& ctl(const char* nom, int index = -1) { return a.form.ctl(nom, index); }
  const std::string& texte(int n) const { return a.texts[n]; }
  // The bar caption expected in lblMax: text 924, a space and the number, so mesure(7) ends in "
  // 7".
  std::string mesure(int n) const { return a.texts[924] + " " + std::to_string(n); }
  void cliquer(const char* nom) { a.controlClicks.at(nom)(0); }
  void cliquerListe(int index) {
    ctl("lstListe").listIndex = index;
    cliquer("lstListe");
  }
  // Tracks 1 to n - 1 hold notes, track n is free.
  void pistes(int n) {
    // NbrePistes counts the free track too, while the list is given the number of tracks with
    // notes: pistes(3) stores a note in tracks 1 and 2 and fills the list for 2.
    a.etatPiano.NbrePistes = n;
    for (int p = 1; p < n; ++p) a.etatPiano.enr.stocker(p, 60);
    a.ecranPiano.remplirListePistes(n - 1);
  }
};

}  // namespace

// Builds the application by hand instead of using Piano, because the leftovers have to be in place
// between the start screen and the click on the piano task.
TEST(EcranPiano, TheStartTaskSetsUpAnEmptyRecordingAndItsScreen) {
  TestApp t;
  t.startUp();
  app::App& a = *t;
  a.cmdBoutonClick(0);
  // Left over from an earlier recording.
  a.etatPiano.NbrePistes = 3;
  a.etatPiano.PisteCourante = 2;
  // Track 2 gets a note and a bar mark and key 60 is down, all off their fresh values, so a set-up
  // that skipped one of them would fail a check below.
  a.etatPiano.enr.stocker(2, 60);
  a.etatPiano.enr.setBarre(2, 0, 4);
  a.etatPiano.NumeroMesure = 9;
  a.etatPiano.ToucheEnfoncee[60] = 1;
  t.dialogs.shown.clear();
  a.cmdBoutonClick(1);

  EXPECT_EQ(a.screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_EQ(a.screen.EcranRetourAide, app::EcranSaisiePiano);
  const pitch::EtatPiano& e = a.etatPiano;
  EXPECT_EQ(e.NbrePistes, 1);
  EXPECT_EQ(e.PisteCourante, 1);
  EXPECT_EQ(e.NumeroMesure, 1);
  EXPECT_EQ(e.enr.NbreCodesPiste(2), 0);
  EXPECT_EQ(e.enr.barre(1, 0), 1);
  EXPECT_EQ(e.enr.barre(1, 1), 1);
  EXPECT_EQ(e.enr.barre(2, 0), 0);
  EXPECT_EQ(e.ToucheEnfoncee[60], 0);

  // The track list: the free track first, selected, written again from its start.
  const plat::Control& liste = a.form.ctl("lstListe");
  // The size is asserted, not expected, since items 0, 1 and 31 are read next. Text 1 marks the
  // free track. The numbers are padded: three spaces before one digit, one space before two.
  ASSERT_EQ(liste.items.size(), 32u);
  EXPECT_EQ(liste.items[0], "   1" + a.texts[1]);
  EXPECT_EQ(liste.items[1], "   2");
  EXPECT_EQ(liste.items[31], " 32");
  EXPECT_EQ(liste.listIndex, 0);
  EXPECT_TRUE(a.form.ctl("optPisteVierge").value);
  EXPECT_FALSE(a.form.ctl("optContinuerPiste").value);
  EXPECT_EQ(a.form.ctl("lblLabelPiste").caption, a.texts[5] + "\r\n" + a.texts[6]);
  EXPECT_EQ(a.form.ctl("Frame5").r, (plat::Rect{4600, 6500, 3300, 4600}));
  EXPECT_EQ(a.form.ctl("Frame5").caption, "(1)");
  EXPECT_TRUE(a.form.ctl("Frame5").visible);
  EXPECT_EQ(a.form.ctl("optPisteVierge").r, (plat::Rect{1400, 2500, 600, 2200}));

  // The buttons: the piano's own, the bar buttons, none of the start screen's.
  struct Bouton {
    int index, texte;
    bool visible;
  };
  // Existing and being visible are checked apart: buttons 2, 3 and 5 are loaded but hidden,
  // whereas 6 and 11 to 16 must not exist at all.
  for (Bouton b : {Bouton{0, 29, true}, Bouton{1, 177, true}, Bouton{2, 179, false}, Bouton{3, 178, false},
                   Bouton{4, 180, true}, Bouton{5, 181, false}, Bouton{10, 1093, true}}) {
    ASSERT_TRUE(a.form.has("cmdBouton", b.index)) << b.index;
    EXPECT_EQ(a.form.ctl("cmdBouton", b.index).caption, a.texts[b.texte]) << b.index;
    EXPECT_EQ(a.form.ctl("cmdBouton", b.index).visible, b.visible) << b.index;
  }
  EXPECT_TRUE(a.form.ctl("cmdBouton", 0).bold);
  for (int i : {7, 8, 9}) EXPECT_TRUE(a.form.ctl("cmdBouton", i).visible) << i;
  for (int i = 11; i <= 16; ++i) EXPECT_FALSE(a.form.has("cmdBouton", i)) << i;
  EXPECT_FALSE(a.form.has("cmdBouton", 6));
  for (int i = 2; i <= 6; ++i) EXPECT_FALSE(a.form.has("lblLabel", i)) << i;
  EXPECT_FALSE(a.form.ctl("lblLabel", 0).visible);
  EXPECT_EQ(a.form.ctl("cmdRecord").caption, "Rec&ord");
  EXPECT_TRUE(a.form.ctl("cmdRecord").visible);
  EXPECT_EQ(a.form.focus, "cmdRecord");
  EXPECT_EQ(a.form.ctl("FrameAide").caption, a.texts[183]);
  EXPECT_EQ(a.form.ctl("lblLabelAide").caption, a.texts[184]);
  // An empty text would let the comparison above pass on two empty strings, so the text itself is
  // checked too.
  EXPECT_FALSE(a.texts[184].empty());
  EXPECT_EQ(a.form.caption, a.texts[182]);
  EXPECT_EQ(a.form.ctl("lblMax").caption, a.texts[924] + " 1");

  // Menus of the *.Pia file shown and enabled, those of *.Dur hidden.
  for (const char* m : {"mnuOuvrirPit", "mnuSousPit", "mnuNouveauPia", "mnuSynth", "mnuEcran1", "mnuBarreQuitter"})
    EXPECT_TRUE(a.form.menu(m).visible && a.form.menu(m).enabled) << m;
  for (const char* m : {"mnuOuvrirDur", "mnuSousDur", "mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuOuvrirVeloPalm"})
    EXPECT_FALSE(a.form.menu(m).visible) << m;

  // No output ready: the device dialog, then the note about the real pianist.
  ASSERT_GE(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[t.dialogs.shown.size() - 2].kind, "device");
  EXPECT_EQ(t.dialogs.shown.back().text, a.texts[1054]);
  EXPECT_EQ(t.dialogs.shown.back().title, a.texts[1053]);
  EXPECT_FALSE(a.texts[1054].empty());
}

TEST(EcranPiano, TheRecentPiaFilesAreListedAndAKnownOutputIsOpenedWithoutTheDialog) {
  TestApp t;
  t.startUp();
  app::App& a = *t;
  a.cmdBoutonClick(0);
  a.Recents[app::App::RecentsPia][0] = "/m/Sonate.Pia";
  // The output is named, ready and numbered before the task is chosen: the set-up then opens it,
  // and the one dialog left is the note of text 1054.
  t.midiOut.names = {"Synth"};
  a.midiOut.MidiOutPret = true;
  a.midiOut.NumMidiOut = 0;
  t.dialogs.shown.clear();
  a.cmdBoutonClick(1);
  EXPECT_TRUE(a.form.menu("mnuFichierRecent", 0).visible);
  EXPECT_NE(a.form.menu("mnuFichierRecent", 0).caption.find("Sonate"), std::string::npos);
  EXPECT_TRUE(a.midiOut.sortieOuverte());
  ASSERT_EQ(t.dialogs.shown.size(), 1u) << "no device dialog";
  EXPECT_EQ(t.dialogs.shown[0].text, a.texts[1054]);
}

TEST(EcranPiano, TheLayoutClosesTheMidiInputAndShowsBarOneLeavingTheRecording) {
  Piano p;
  p.t.midiIn.open();
  p.t.midiIn.start();
  p.a.etatPiano.NumeroMesure = 7;
  // The index and the stored note must survive: laying out the screen puts the bar number back to
  // 1 but, unlike the start task, does not empty the recording.
  p.a.etatPiano.IndexBarre = 3;
  p.a.etatPiano.enr.stocker(1, 60);
  p.a.ecranPiano.EcranPiano_();
  EXPECT_EQ(p.t.midiIn.state(), 0);
  EXPECT_EQ(p.a.etatPiano.NumeroMesure, 1);
  EXPECT_EQ(p.ctl("lblMax").caption, p.mesure(1));
  EXPECT_EQ(p.a.etatPiano.IndexBarre, 3);
  EXPECT_EQ(p.a.etatPiano.enr.NbreCodesPiste(1), 1);
}

TEST(EcranPiano, ThePlaceLabelAddsTheStaffStartMarkOnlyOnAnAdjustedVisiblePane) {
  Piano p;
  app::App& a = p.a;
  // The mark shown is the last plain number at or below the current bar: bars 12 and 9 both give
  // "9", while bar 7 gives "1", because "5%" is passed over.
  for (const char* t : {"1", "5%", "9"}) a.partition.marques.liste.push_back({.TexteInscription = t});
  struct Cas {
    bool visible;
    double loupe;
    int systemes;
    int mesure;
    std::string marque;  // "" : the bar only
  };
  // The pane counts as adjusted when LoupePartition is not 1 or the page has other than 3 systems:
  // 2 with 3 systems and 1 with 4 both add the mark, 1 with 3 does not. The last case hides an
  // adjusted pane and expects the bar alone.
  for (const Cas& c : {Cas{true, 2, 3, 7, "1"}, Cas{true, 1, 4, 12, "9"}, Cas{true, 1, 4, 9, "9"},
                       Cas{true, 1, 3, 7, ""}, Cas{false, 2, 4, 7, ""}}) {
    a.form.ctl("Picture4").visible = c.visible;
    a.partition.LoupePartition = c.loupe;
    a.partition.NbreSystemesPage = c.systemes;
    a.etatPiano.NumeroMesure = c.mesure;
    a.ecranPiano.AfficherEndroitPiano();
    const std::string attendu = p.mesure(c.mesure) + (c.marque.empty() ? "" : "\r\n" + a.texts[907] + c.marque);
    EXPECT_EQ(p.ctl("lblMax").caption, attendu) << c.mesure << " " << c.loupe << " " << c.systemes;
    EXPECT_EQ(a.etatPiano.NumeroMesure, c.mesure);
  }
}

// List row i stands for track i + 1. With track 3 free, clicks on rows 6 and 31 fall back to row
// 2, track 3, and leave no choice pending; a click on row 0, 1 or 2 is taken as it is.
TEST(EcranPiano, ATrackIsNeverChosenBeyondTheFreeOne) {
  Piano p;
  p.pistes(3);  // tracks 1 and 2 hold notes, 3 is free
  struct Cas {
    int clic;
    int selection, piste;
    bool attente, vierge;
  };
  // Before each click: a choice not pending, "Continuer la Piste" selected.
  for (const Cas& c : {Cas{6, 2, 3, false, true}, Cas{31, 2, 3, false, true}, Cas{0, 0, 1, true, false},
                       Cas{1, 1, 2, true, false}, Cas{2, 2, 3, true, true}}) {
    p.a.etatPiano.ChoixPisteEnAttente = false;
    p.ctl("optContinuerPiste").value = true;
    p.ctl("optPisteVierge").value = false;
    p.a.form.setFocus("lstListe");
    p.cliquerListe(c.clic);
    EXPECT_EQ(p.ctl("lstListe").listIndex, c.selection) << c.clic;
    EXPECT_EQ(p.a.etatPiano.PisteCourante, c.piste) << c.clic;
    EXPECT_EQ(p.a.etatPiano.ChoixPisteEnAttente, c.attente) << c.clic;
    EXPECT_EQ(p.ctl("optPisteVierge").value, c.vierge) << c.clic;
    EXPECT_EQ(p.ctl("optContinuerPiste").value, !c.vierge) << c.clic;
    EXPECT_EQ(p.a.form.focus, "cmdRecord") << c.clic;
  }
}

TEST(EcranPiano, TheFreeTrackChosenGoesBackToBarOneAndAProgramSelectionIsIgnoredOnce) {
  Piano p;
  testing_support::PortDoubles doubles(p.a);
  std::vector<int32_t> pages;
  // The double notes the bar the score pane is asked to show; the list must end up as a single
  // call for bar 1.
  doubles.AfficherPartitionEnNMes = [&](int32_t& m) { pages.push_back(m); };
  p.pistes(2);
  p.a.etatPiano.NumeroMesure = 6;
  p.ctl("lblLabelPiste").caption = "x";
  p.cliquerListe(1);
  EXPECT_EQ(p.a.etatPiano.NumeroMesure, 1);
  EXPECT_EQ(p.ctl("lblMax").caption, p.mesure(1));
  EXPECT_EQ(pages, std::vector<int32_t>{1});
  EXPECT_TRUE(p.a.grid.PartitionAActualiser());
  EXPECT_EQ(p.ctl("lblLabelPiste").caption, p.texte(5) + "\r\n" + p.texte(6));

  // The flag swallows one list click and clears itself: the first click on row 0 leaves track 2
  // current, the second, on the same row, moves to track 1.
  p.a.etatPiano.IgnorerClicListe = true;
  p.a.etatPiano.ChoixPisteEnAttente = false;
  p.cliquerListe(0);
  EXPECT_FALSE(p.a.etatPiano.IgnorerClicListe);
  EXPECT_FALSE(p.a.etatPiano.ChoixPisteEnAttente);
  EXPECT_EQ(p.a.etatPiano.PisteCourante, 2);
  p.cliquerListe(0);
  EXPECT_TRUE(p.a.etatPiano.ChoixPisteEnAttente);
  EXPECT_EQ(p.a.etatPiano.PisteCourante, 1);
}

TEST(EcranPiano, TheEraseQuestionYesWritesTheTrackAgainNoContinuesIt) {
  Piano p;
  for (bool oui : {true, false}) {
    p.t.dialogs.shown.clear();
    p.t.dialogs.answers.push_back(oui ? plat::Answer::Yes : plat::Answer::No);
    p.a.etatPiano.NumeroMesure = 4;
    // Set to the opposite of what the answer must leave, so a handler that does nothing would fail
    // in both rounds.
    p.a.etatPiano.ChoixPisteEnAttente = !oui;
    p.cliquer("optPisteVierge");
    ASSERT_EQ(p.t.dialogs.shown.size(), 1u);
    EXPECT_EQ(p.t.dialogs.shown[0].text, p.texte(651));
    EXPECT_EQ(p.t.dialogs.shown[0].buttons, plat::Buttons::YesNo);
    EXPECT_EQ(p.t.dialogs.shown[0].title, "");
    EXPECT_EQ(p.a.etatPiano.ChoixPisteEnAttente, oui);
    EXPECT_EQ(p.a.etatPiano.NumeroMesure, oui ? 1 : 4);
    EXPECT_EQ(p.ctl("optPisteVierge").value, oui);
    EXPECT_EQ(p.ctl("optContinuerPiste").value, !oui);
  }
}

TEST(EcranPiano, TheEraseQuestionWhileRecordingStopsTheRecordingFirst) {
  Piano p;
  // With the extreme notes already known, 24 and 106, one click on cmdRecord starts recording at
  // once; the caption and input state 2 confirm it before the question is asked.
  p.a.etatPiano.NotesExtremesConnues = true;
  p.a.etatPiano.BorneBasse = p.a.etatPiano.NoteExtremeBasse = 24;
  p.a.etatPiano.BorneHaute = p.a.etatPiano.NoteExtremeHaute = 106;
  p.cliquer("cmdRecord");
  ASSERT_EQ(p.ctl("cmdRecord").caption, "Stop rec&ording");
  ASSERT_EQ(p.t.midiIn.state(), 2);
  p.t.dialogs.shown.clear();
  p.t.dialogs.answers.push_back(plat::Answer::No);
  p.cliquer("optPisteVierge");
  EXPECT_EQ(p.ctl("cmdRecord").caption, "Rec&ord");
  EXPECT_EQ(p.t.midiIn.state(), 0);
  ASSERT_EQ(p.t.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.t.dialogs.shown[0].text, p.texte(651));
  EXPECT_TRUE(p.ctl("optContinuerPiste").value);
}

TEST(EcranPiano, ContinueTheTrackTakesTheChoiceOnlyOnThePianoScreen) {
  Piano p;
  p.ctl("lblLabelPiste").caption = "x";
  ASSERT_TRUE(p.ctl("optPisteVierge").value);
  p.cliquer("optContinuerPiste");
  EXPECT_TRUE(p.ctl("optContinuerPiste").value);
  EXPECT_FALSE(p.ctl("optPisteVierge").value);
  EXPECT_TRUE(p.a.etatPiano.ChoixPisteEnAttente);
  EXPECT_EQ(p.ctl("lblLabelPiste").caption, p.texte(5) + "\r\n" + p.texte(6));
  p.a.etatPiano.ChoixPisteEnAttente = false;
  p.a.screen.set(app::EcranPhrases);
  p.cliquer("optContinuerPiste");
  EXPECT_FALSE(p.a.etatPiano.ChoixPisteEnAttente);
  EXPECT_TRUE(p.t.midiOut.sent.empty());
}

TEST(EcranPiano, NewPiaFileResetsTheScorePaneView) {
  Piano p;
  // Both values are moved off 1 and 3, the pair with which the place label shows no staff start
  // mark.
  p.a.partition.LoupePartition = 2.5;
  p.a.partition.NbreSystemesPage = 6;
  p.t.dialogs.shown.clear();
  p.a.menuClick("mnuNouveauPia");
  EXPECT_EQ(p.a.partition.LoupePartition, 1);
  EXPECT_EQ(p.a.partition.NbreSystemesPage, 3);
  EXPECT_EQ(p.a.screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_EQ(p.t.dialogs.shown.back().text, p.texte(1054));
}
