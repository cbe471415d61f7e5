// The piano screen's buttons: the calibration of the extreme keys, a new
// folder, the bar number corrected and marked, and the bar list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/WindowFixtures.h"
#include "platform/Keys.h"
#include "platform/OpenSave.h"
#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// A fresh application taken past the splash, with one input port present. The references a and e
// point into t, so t must stay the first member: members are initialised in the order of their
// declaration.
struct Boutons {
  TestApp t;
  app::App& a = *t;
  pitch::EtatPiano& e = a.etatPiano;
  Boutons() {
    t.startUp();
    a.cmdBoutonClick(0);  // the splash's OK: the start screen
    t.midiIn.names = {"Clavier"};
    a.midiOut.MidiInPresent = true;
  }
  // The piano task of the start screen.
  void piano() {
    a.cmdBoutonClick(1);
    // Forgets the dialogs met on the way, so that a test counts only those its own clicks open.
    t.dialogs.shown.clear();
  }
  plat::Control& ctl(const char* nom, int index = -1) { return a.form.ctl(nom, index); }
  const std::string& texte(int n) const { return a.texts[n]; }
  // The row counts from 0 and the notes of the list from 1, so row 23 stands for note 24.
  int selection() { return ctl("lstFct").listIndex; }
};

// The bars the score pane is turned to, watched.
struct Pages {
  testing_support::PortDoubles doubles;
  std::vector<int32_t> mesures;
  explicit Pages(app::App& a) : doubles(a) {
    // Records the bars the pane is asked for, in call order. The lambda holds this, so a Pages
    // must stay where it was built for as long as the application may call it.
    doubles.AfficherPartitionEnNMes = [this](int32_t& m) { mesures.push_back(m); };
  }
};

}  // namespace

// Button 1 does three jobs in turn here: it starts the calibration, accepts the low key and
// accepts the high key. Nothing is played or chosen, so the rows offered, 23 and then 105, become
// the bounds 24 and 106.
TEST(BoutonsPiano, AFirstCalibrationOffers24Then106AndOkWithoutPlayingTakesThem) {
  Boutons b;
  b.piano();
  // A bound of 0 means not calibrated, and that is why the click offers the default keys instead
  // of the bounds in force.
  ASSERT_EQ(b.e.BorneBasse, 0);
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranExtremesBasses);
  const plat::Control& liste = b.ctl("lstFct");
  // One row for each note from 1 to 127; note 0 has none.
  ASSERT_EQ(liste.items.size(), 127u);
  int32_t note = 1;
  std::string nom;
  b.a.grid.NoteString(note, nom);
  EXPECT_EQ(liste.items[0], nom);
  EXPECT_TRUE(liste.visible);
  EXPECT_EQ(b.selection(), 23);
  EXPECT_EQ(b.a.gridKeys.NoteExtremeChoisie(), 24);
  EXPECT_EQ(b.ctl("lblLabelAide").caption, b.texte(579));
  EXPECT_EQ(b.ctl("FrameAide").caption, b.texte(38));
  EXPECT_EQ(b.ctl("cmdBouton", 1).caption, "&OK");
  for (const char* n : {"Frame5", "cmdRecord", "lblMax"}) EXPECT_FALSE(b.ctl(n).visible) << n;
  for (int i : {0, 2, 3, 4, 7, 8, 9, 10}) EXPECT_FALSE(b.ctl("cmdBouton", i).visible) << i;
  for (const char* m : {"mnuOuvrirPit", "mnuSousPit"}) EXPECT_FALSE(b.a.form.menu(m).enabled) << m;
  EXPECT_EQ(b.t.midiIn.state(), 2) << "the keyboard is listened to";
  EXPECT_EQ(b.a.song.NbreLignes, 0) << "the note names go to the list only";

  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranExtremesHautes);
  EXPECT_EQ(b.e.BorneBasse, 24);
  EXPECT_EQ(b.e.NoteExtremeBasse, 24);
  EXPECT_EQ(b.e.BorneHaute, 0) << "the old high bound holds until the second OK";
  EXPECT_EQ(b.selection(), 105);
  EXPECT_EQ(b.a.gridKeys.NoteExtremeChoisie(), 106);
  EXPECT_EQ(b.ctl("lblLabelAide").caption, b.texte(581));
  EXPECT_EQ(b.ctl("FrameAide").caption, b.texte(49));

  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_EQ(b.e.BorneHaute, 106);
  EXPECT_EQ(b.e.NoteExtremeHaute, 106);
  EXPECT_TRUE(b.e.NotesExtremesConnues);
  for (const char* m : {"mnuOuvrirPit", "mnuSousPit"}) EXPECT_TRUE(b.a.form.menu(m).enabled) << m;
  EXPECT_FALSE(b.ctl("lstFct").visible);
  EXPECT_TRUE(b.ctl("cmdRecord").visible);
  EXPECT_TRUE(b.ctl("Frame5").visible);
  EXPECT_EQ(b.ctl("cmdBouton", 1).caption, b.texte(177));
  EXPECT_EQ(b.t.midiIn.state(), 0);
  EXPECT_EQ(b.a.form.focus, "cmdRecord");
  // The captions above are compared with this same table, so a text that failed to load would
  // match an empty caption. This shows that the four texts are there.
  for (int n : {578, 579, 580, 581}) EXPECT_FALSE(b.texte(n).empty()) << n;
}

// Known bounds take the place of the defaults: 30 and 100 select rows 29 and 99. The help texts
// differ as well, 578 instead of 579 for the low key and 580 instead of 581 for the high one.
TEST(BoutonsPiano, ACalibrationOffersTheBoundsInForce) {
  Boutons b;
  b.piano();
  b.e.BorneBasse = b.e.NoteExtremeBasse = 30;
  b.e.BorneHaute = b.e.NoteExtremeHaute = 100;
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.selection(), 29);
  EXPECT_EQ(b.ctl("lblLabelAide").caption, b.texte(578));
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.selection(), 99);
  EXPECT_EQ(b.ctl("lblLabelAide").caption, b.texte(580));
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.e.BorneBasse, 30);
  EXPECT_EQ(b.e.BorneHaute, 100);
}

TEST(BoutonsPiano, TheKeysPlayedAtTheKeyboardAreTheBounds) {
  Boutons b;
  b.piano();
  b.a.cmdBoutonClick(1);
  // The arguments are the bytes of a MIDI message: status, key, velocity. 0x90 is a note on and
  // 0x80 a note off; the 0x91 further down is a note on of the second channel, which counts just
  // as well.
  b.t.midiIn.deliver(0x90, 28, 80);
  b.t.midiIn.deliver(0x80, 50, 0);  // a release chooses nothing
  EXPECT_EQ(b.a.gridKeys.NoteExtremeChoisie(), 28);
  b.a.cmdBoutonClick(1);
  b.t.midiIn.deliver(0x91, 103, 64);
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.e.BorneBasse, 28);
  EXPECT_EQ(b.e.BorneHaute, 103);
  EXPECT_TRUE(b.e.NotesExtremesConnues);
  EXPECT_TRUE(b.t.midiOut.sent.empty()) << "nothing is echoed while calibrating";
}

TEST(BoutonsPiano, AKeyZeroPlayedIsNoBound) {
  Boutons b;
  b.piano();
  b.a.cmdBoutonClick(1);
  // Key 0 cannot be told from the uncalibrated state, so OK beeps, stays on the low key's screen
  // and leaves the bound at 0.
  b.t.midiIn.deliver(0x90, 0, 80);
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.a.screen.EcranCourant, app::EcranExtremesBasses);
  EXPECT_EQ(b.e.BorneBasse, 0);
  EXPECT_EQ(b.t.dialogs.beeps, 1);
}

TEST(BoutonsPiano, ASettingsFileWithoutTheExtremeKeysLeavesThemUncalibrated) {
  Boutons b;
  // Five items: language, output ready, input, output, folder.
  testing_support::ecrireFichier(b.t.dir.path() / "settings" / "Trelludio.lyr",
                                 testing_support::itemsFichier({"0", "0", "-1", "0", "/m/"}));
  // Makes the piano task read the file just written. The folder "/m/" proves that it did, so the
  // zero bounds below come from the items the file lacks and not from a file left unread.
  b.a.ReglagesLus = false;
  b.piano();
  EXPECT_EQ(b.a.DossierFichier, "/m/");
  EXPECT_EQ(b.e.NoteExtremeBasse, 0);
  EXPECT_EQ(b.e.NoteExtremeHaute, 0);
  EXPECT_FALSE(b.e.NotesExtremesConnues);
  b.a.cmdBoutonClick(1);
  EXPECT_EQ(b.selection(), 23);
  EXPECT_EQ(b.ctl("lblLabelAide").caption, b.texte(579));
}

// The pane hidden by the first click returns once both bounds are accepted, and the flag for the
// hiding is down again by then, so it cannot affect a later calibration.
TEST(BoutonsPiano, TheScorePaneHiddenForTheCalibrationComesBack) {
  Boutons b;
  b.piano();
  b.a.PartitionChargee = true;
  b.ctl("Picture4").visible = true;
  b.a.cmdBoutonClick(1);
  EXPECT_FALSE(b.ctl("Picture4").visible);
  b.a.cmdBoutonClick(1);
  b.a.cmdBoutonClick(1);
  EXPECT_TRUE(b.ctl("Picture4").visible);
  EXPECT_FALSE(b.a.boutonsPiano.PartitionMasqueeCalibrage);
}

TEST(BoutonsPiano, MinusAndPlusCorrectTheCurrentMark) {
  Boutons b;
  b.piano();
  Pages pages(b.a);
  b.e.IndexBarre = 2;
  // Slot 0 of a track's bar table holds the index of its latest mark, the later slots the bar
  // number of each mark. Here mark 2 of track 1 says bar 1.
  b.e.enr.setBarre(1, 0, 2);
  b.e.enr.setBarre(1, 2, 1);
  struct Pas {
    int bouton, mesure;
  };
  // Button 7 is minus and 8 is plus. The first minus finds bar 1 and leaves it there, the lowest
  // number; two pluses then give 2 and 3, and the last minus 2.
  for (Pas p : {Pas{7, 1}, Pas{8, 2}, Pas{8, 3}, Pas{7, 2}}) {
    // The clicked button holds the focus first, so the check below shows that the click hands it
    // back to the record button.
    b.a.form.setFocus("cmdBouton", p.bouton);
    b.a.cmdBoutonClick(p.bouton);
    EXPECT_EQ(b.e.NumeroMesure, p.mesure);
    EXPECT_EQ(b.e.enr.barre(1, 2), p.mesure);
    EXPECT_EQ(b.ctl("lblMax").caption, b.texte(924) + " " + std::to_string(p.mesure));
    EXPECT_EQ(b.a.form.focus, "cmdRecord");
  }
  EXPECT_EQ(b.e.IndexBarre, 2);
  EXPECT_EQ(b.e.enr.barre(1, 0), 2);
  EXPECT_TRUE(pages.mesures.empty()) << "the score pane is hidden";
  // Only a visible pane is turned: the four clicks above asked it for nothing, and this plus from
  // bar 2 asks for bar 3.
  b.ctl("Picture4").visible = true;
  b.a.cmdBoutonClick(8);
  EXPECT_EQ(pages.mesures, std::vector<int32_t>{3});
  EXPECT_TRUE(b.a.grid.PartitionAActualiser());
}

TEST(BoutonsPiano, TheQuestionMarkExplainsTheBarButtons) {
  Boutons b;
  b.piano();
  b.a.cmdBoutonClick(9);
  // Asserted because the loop reads both entries and would run past the end if one were missing.
  ASSERT_EQ(b.t.dialogs.shown.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(b.t.dialogs.shown[i].text, b.texte(i == 0 ? 925 : 927));
    EXPECT_FALSE(b.t.dialogs.shown[i].text.empty());
    EXPECT_EQ(b.t.dialogs.shown[i].title, b.texte(926));
  }
  EXPECT_EQ(b.a.form.focus, "cmdRecord");
}

TEST(BoutonsPiano, MarkingTwiceAddsTwoMarksAndTwoBarLineTaps) {
  Boutons b;
  b.piano();
  b.e.NumeroMesure = 5;
  b.e.enr.stocker(1, 60);
  b.a.cmdBoutonClick(10);
  b.a.cmdBoutonClick(10);
  const pitch::EnregistrementPiano& enr = b.e.enr;
  // The index starts at 1, the first bar, so two marks bring it to 3, and slot 0 follows it.
  EXPECT_EQ(b.e.IndexBarre, 3);
  EXPECT_EQ(enr.barre(1, 0), 3);
  for (int k : {2, 3}) {
    // Marking does not advance the bar number, so both marks carry bar 5.
    EXPECT_EQ(enr.barre(1, k), 5) << k;
    EXPECT_EQ(enr.pisteBarre(1, k), 1) << k;
  }
  EXPECT_EQ(enr.pisteBarre(1, 1), 0) << "the first bar is no button mark";
  // Each mark appends a pair, 126 and then -126, behind the note 60 stored before the clicks.
  EXPECT_EQ(enr.CodesPiste[1], (std::vector<int16_t>{60, 126, -126, 126, -126}));
  EXPECT_TRUE(b.a.song.Modifie);
  EXPECT_EQ(b.a.form.focus, "cmdRecord");
}

// An Alt + click on the score pane begins counting bars there; a plain
// click then reminds the user how to count (title 1092). Recording, a track
// chosen and the marking button end that count: plain clicks say nothing.
TEST(BoutonsPiano, RecordingATrackChosenOrAMarkEndsTheCountBegunOnThePane) {
  struct Cas {
    const char* nom;
    std::function<void(Boutons&)> action;
  } cas[] = {
      {"Record", [](Boutons& b) { b.a.controlClicks.at("cmdRecord")(0); }},
      {"a track chosen",
       [](Boutons& b) {
         b.ctl("lstListe").listIndex = 0;
         b.a.controlClicks.at("lstListe")(-1);
       }},
      {"the marking button", [](Boutons& b) { b.a.cmdBoutonClick(10); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Boutons b;
    b.piano();
    b.t.midiOut.open_ = true;
    b.a.midiOut.MidiOutPret = true;
    b.e.NoteExtremeBasse = b.e.BorneBasse = 24;
    b.e.NoteExtremeHaute = b.e.BorneHaute = 106;
    b.e.NotesExtremesConnues = true;
    // A page of the score on the pane.
    const std::filesystem::path page = b.t.dir.path() / "home" / "Page1.bmp";
    plat::FakePictures::writeBmp(page, 40, 60);
    // The answer must be queued before the menu choice, which asks for the file while it runs.
    b.t.dialogs.openSaveAnswers.push_back(page.string());
    b.a.menuClick("mnuNouvelleSerie");
    ASSERT_TRUE(b.ctl("Picture4").visible);
    plat::Form& f = b.a.form;
    // Raises only the mouse up, with button 1, and returns the dialogs of this one click, since
    // the earlier ones are cleared first.
    auto clic = [&](int shift) {
      b.t.dialogs.shown.clear();
      f.raiseMouse(f.mouseUpEvents, "Picture4", -1, {1, shift, 500, 300});
      return b.t.dialogs.shown;
    };
    ASSERT_TRUE(clic(plat::vk::AltMask).empty());
    ASSERT_EQ(b.a.partition.NbreInscriptions(), 1) << "the count's first mark";
    // The reminder must appear before the action; otherwise the silence after it would not show
    // that the action ended the count.
    const auto rappel = clic(0);
    ASSERT_EQ(rappel.size(), 1u);
    EXPECT_EQ(rappel[0].title, b.texte(1092));
    c.action(b);
    EXPECT_TRUE(clic(0).empty());
  }
}

TEST(BoutonsPiano, NoMarkBeyondTheBarTables) {
  struct Cas {
    int piste;
    int32_t index;
  };
  // The first case has used the last index a track allows; in the second the track itself lies
  // outside the tables.
  for (Cas c : {Cas{1, pitch::EnregistrementPiano::kMarquesParPiste}, Cas{101, 1}}) {
    Boutons b;
    b.piano();
    b.e.PisteCourante = c.piste;
    b.e.IndexBarre = c.index;
    b.a.cmdBoutonClick(10);
    EXPECT_EQ(b.t.dialogs.beeps, 1) << c.piste;
    EXPECT_EQ(b.e.IndexBarre, c.index) << c.piste;
    // The refusal comes before anything is stored: no tap in the track, the index unmoved and the
    // song not marked as modified.
    EXPECT_EQ(b.e.enr.NbreCodesPiste(c.piste), 0) << c.piste;
    EXPECT_FALSE(b.a.song.Modifie) << c.piste;
  }
}

TEST(BoutonsPiano, MarkingAFullTrackStopsTheInputAndSaysSo) {
  struct Cas {
    int32_t codes;           // codes held before the click
    std::vector<int16_t> fin;  // the last codes after it
  };
  // A track holds at most 95999 codes. At 95999 nothing more fits and the last code stays 60; at
  // 95998 the 126 of the mark fits but its -126 does not, so the track ends with 60, 126.
  for (const Cas& c : {Cas{95999, {60}}, Cas{95998, {60, 126}}}) {
    Boutons b;
    b.piano();
    b.e.enr.CodesPiste[1].assign(static_cast<size_t>(c.codes), 60);
    b.t.midiIn.open();
    // The input must be running before the click, or the state 0 below would not show that the
    // full track stopped it.
    b.t.midiIn.start();
    b.a.cmdBoutonClick(10);
    EXPECT_EQ(b.t.dialogs.beeps, 1) << c.codes;
    EXPECT_EQ(b.t.midiIn.state(), 0) << c.codes;
    ASSERT_EQ(b.t.dialogs.shown.size(), 1u) << c.codes;
    EXPECT_EQ(b.t.dialogs.shown[0].text, b.texte(424));
    const auto& v = b.e.enr.CodesPiste[1];
    EXPECT_EQ(b.e.enr.NbreCodesPiste(1), 95999) << c.codes;
    EXPECT_EQ(std::vector<int16_t>(v.end() - static_cast<long>(c.fin.size()), v.end()), c.fin) << c.codes;
  }
}

TEST(BoutonsPiano, ANewFolderIsCreatedInTheChosenFolderAndBecomesTheFileFolder) {
  Boutons b;
  b.piano();
  const std::string base = (b.t.dir.path() / "home").string();
  struct Cas {
    const char* nom;
    bool dialogue;  // the folder chooser answers (else Cancel)
    std::string nomTape;
    plat::Answer reponse;
    bool cree;
  };
  // The case that creates the folder must come last: the folder then exists for good, and the
  // checks after the loop read the dialogs of the last case.
  for (const Cas& c : {Cas{"chooser cancelled", false, "", plat::Answer::OK, false},
                       Cas{"no name", true, "", plat::Answer::OK, false},
                       Cas{"cancelled", true, "Etudes", plat::Answer::Cancel, false},
                       Cas{"created", true, "Etudes", plat::Answer::OK, true}}) {
    b.t.dialogs.shown.clear();
    // Set again for each case, so that a folder left unchanged can be told from one just chosen.
    b.a.DossierFichier = "/avant/";
    if (c.dialogue) b.t.dialogs.folderAnswers.push_back(base);
    else b.t.dialogs.folderAnswers.push_back(std::nullopt);
    b.t.dialogs.inputs.push_back(c.nomTape);
    b.t.dialogs.answers.push_back(c.reponse);
    b.a.cmdBoutonClick(4);
    const std::string chemin = base + "/Etudes";
    EXPECT_EQ(std::filesystem::is_directory(chemin), c.cree) << c.nom;
    EXPECT_EQ(b.a.DossierFichier, c.cree ? chemin + "/" : "/avant/") << c.nom;
    EXPECT_EQ(b.a.form.focus, "cmdRecord") << c.nom;
    // A case that stops early leaves its name and answer in the queues, where the next case would
    // take them for its own.
    b.t.dialogs.inputs.clear();
    b.t.dialogs.answers.clear();
  }
  const plat::DirListRequest& r = b.t.dialogs.dirListRequests.back();
  EXPECT_EQ(r.caption, b.texte(44));
  EXPECT_EQ(r.label, b.texte(43));
  // The chooser, the name, the confirmation.
  ASSERT_EQ(b.t.dialogs.shown.size(), 3u);
  EXPECT_EQ(b.t.dialogs.shown[1].text, b.texte(46) + base);
  EXPECT_EQ(b.t.dialogs.shown[1].title, b.texte(45));
  EXPECT_EQ(b.t.dialogs.shown[2].text, b.texte(47) + "\r\n" + base + "/Etudes");
  EXPECT_EQ(b.t.dialogs.shown[2].buttons, plat::Buttons::OKCancel);
}

TEST(BoutonsPiano, AFolderNameThatLeavesTheFolderIsRefusedWithAMessage) {
  for (const char* nom : {"a/b", "..", "../haut", "x..y", "."}) {
    Boutons b;
    b.piano();
    // The chosen folder lies one level inside "home", so a name such as "../haut" that got through
    // would land in "home", where the last check of the loop would find it.
    const std::string base = (b.t.dir.path() / "home" / "dans").string();
    std::filesystem::create_directories(base);
    b.a.DossierFichier = "/avant/";
    b.t.dialogs.folderAnswers.push_back(base);
    b.t.dialogs.inputs.push_back(nom);
    b.a.cmdBoutonClick(4);
    // The chooser, the name and the refusal: the confirmation is never reached.
    ASSERT_EQ(b.t.dialogs.shown.size(), 3u) << nom;
    EXPECT_EQ(b.t.dialogs.shown[2].text, plat::messageNomRefuse(nom, 0)) << nom;
    EXPECT_EQ(b.a.DossierFichier, "/avant/") << nom;
    EXPECT_TRUE(std::filesystem::is_empty(base)) << nom;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(b.t.dir.path() / "home"), {}), 1) << nom;
  }
}

TEST(BoutonsPiano, AFolderThatCannotBeCreatedIsReported) {
  Boutons b;
  b.piano();
  // The folder chosen is a file: nothing can be created under it.
  const std::filesystem::path fichier = b.t.dir.path() / "home" / "un-fichier";
  testing_support::ecrireFichier(fichier, "x");
  b.a.DossierFichier = "/avant/";
  b.t.dialogs.folderAnswers.push_back(fichier.string());
  b.t.dialogs.inputs.push_back("Etudes");
  b.t.dialogs.answers.push_back(plat::Answer::OK);
  b.a.cmdBoutonClick(4);
  // The chooser, the name, the confirmation and the error: this failure shows only after the user
  // has agreed.
  ASSERT_EQ(b.t.dialogs.shown.size(), 4u);
  const std::string chemin = fichier.string() + "/Etudes";
  // A search from the end limited to position 0 tests for a prefix: the text must open with the
  // message built without a cause, whatever follows it.
  EXPECT_EQ(b.t.dialogs.shown[3].text.rfind(plat::messageDossierNonCree(chemin, {}, 0), 0), 0u)
      << b.t.dialogs.shown[3].text;
  EXPECT_EQ(b.a.DossierFichier, "/avant/");
}

TEST(BoutonsPiano, TheBarListMovesTheScorePaneOnlyAndComesBackToBarOne) {
  // Button 1 accepts the selected bar; button 4 leaves the list without turning the pane.
  for (int bouton : {1, 4}) {
    Boutons b;
    b.piano();
    Pages pages(b.a);
    b.e.NumeroMesure = 12;
    b.e.IndexBarre = 4;
    b.e.enr.setBarre(1, 0, 4);
    b.e.enr.setBarre(1, 4, 12);
    b.ctl("Picture4").visible = true;
    // The bar list as F8 on the record button leaves it.
    b.a.screen.set(app::EcranListeMesuresPiano);
    plat::Control& liste = b.ctl("lstFct");
    liste.items.clear();
    for (int i = 1; i <= 12; ++i) liste.items.push_back(std::to_string(i));
    // Row 8 is bar 9, the bar the pane is asked for when button 1 is clicked.
    liste.listIndex = 8;
    liste.visible = true;
    b.a.cmdBoutonClick(bouton);
    EXPECT_EQ(b.a.screen.EcranCourant, app::EcranSaisiePiano) << bouton;
    EXPECT_EQ(pages.mesures, bouton == 1 ? std::vector<int32_t>{9} : std::vector<int32_t>{}) << bouton;
    EXPECT_EQ(b.a.gridKeys.ChiffresCtrlQ(), bouton == 1 ? "a" : "") << bouton;
    // The label goes back to bar 1 and not to the 12 set above.
    EXPECT_EQ(b.ctl("lblMax").caption, b.texte(924) + " 1") << bouton;
    EXPECT_EQ(b.e.IndexBarre, 4) << bouton;
    EXPECT_EQ(b.e.enr.barre(1, 0), 4) << bouton;
    // Mark 4 still says bar 12: choosing in the list moves the view and does not correct the
    // recording, unlike the minus and plus buttons.
    EXPECT_EQ(b.e.enr.barre(1, 4), 12) << bouton;
    EXPECT_FALSE(b.ctl("lstFct").visible) << bouton;
    EXPECT_EQ(b.a.form.focus, "cmdRecord") << bouton;
  }
}
