// Piano button 0, "Encodage des d&urées", as the program is wired: the
// recording's codes become rows of the durations screen, the *.Dur dialog
// opens, the MIDI input is stopped first and an unsaved recording asked
// about when there is an input device.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "common/NoteNames.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

struct Ecran {
  testing_support::TestApp t;
  app::App& a = *t;
  pitch::EtatPiano& e = a.etatPiano;

  Ecran() {
    t.startUp();
    a.cmdBoutonClick(0);  // the start screen
    a.midiOut.MidiOutPret = true;
    // The piano screen as a recording of two tracks leaves it, calibrated
    // on 24 and 106, with its buttons.
    a.screen.set(app::EcranSaisiePiano);
    e.NoteExtremeBasse = e.BorneBasse = 24;
    e.NoteExtremeHaute = e.BorneHaute = 106;
    e.NotesExtremesConnues = true;
    e.enr.vider();
    e.enr.CodesPiste[1] = {60, 60, -60, -60, 126, -126, 64, -64};
    e.enr.CodesPiste[2] = {67, -67};
    e.NbrePistes = 3;
    for (int i = 1; i <= 10; ++i) a.form.load("cmdBouton", i).visible = true;
    a.form.load("lblLabel", 1).visible = true;
    a.song.Modifie = true;
    t.dialogs.shown.clear();
  }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }
  std::string col(int32_t r, int c) const { return a.song.table.get(r, c); }
};

struct PianoVersDurees : ::testing::Test, Ecran {};

TEST_F(PianoVersDurees, TheRecordingBecomesTheDurationsScreenAndItsFileIsSaved) {
  t.dialogs.openSaveAnswers.push_back(chemin("piano.Dur"));
  a.cmdBoutonClick(0);

  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_TRUE(t.dialogs.messages().empty()) << "no input device: no question";
  // The rows: each track opened by its "P" row and, on the durations
  // screen, a bar line; the doubled press cleaned away.
  std::vector<std::string> c1;
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) c1.push_back(col(r, 1));
  const auto nom = [&](int n) { return tl::libelleNote(n, a.grid.NomsLettres(), a.grid.NomsBemols()); };
  EXPECT_EQ(c1, (std::vector<std::string>{"P", "!", nom(60), "!", nom(64), "P", "!", nom(67)}));
  EXPECT_EQ(col(6, 2), "2");
  // Its rows on the durations screen, the recording is dropped.
  for (size_t p = 0; p < e.enr.CodesPiste.size(); ++p) EXPECT_TRUE(e.enr.CodesPiste[p].empty()) << p;
  EXPECT_EQ(a.song.PisteCourante, 2);
  EXPECT_EQ(a.song.ReglagesEcoute.size(), 3u);
  // The piano screen's own controls are gone.
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(a.form.has("cmdBouton", i)) << i;
  EXPECT_FALSE(a.form.has("lblLabel", 1));
  // The grid on row 1, in the durations column.
  EXPECT_EQ(a.song.LigneCurseur, 1);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  EXPECT_EQ(a.grid.AncreSelection(), 1);
  EXPECT_FALSE(a.grid.GrilleOccupee());
  // The *.Dur dialog opened; the file written and listed.
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.openSaveRequests[0].title, a.texts[408]);
  EXPECT_TRUE(fs::is_regular_file(chemin("piano.Dur")));
  EXPECT_EQ(a.Recents[app::App::RecentsDur][0], chemin("piano.Dur"));
}

TEST_F(PianoVersDurees, ACancelledOrFailedSaveLeavesTheRecentList) {
  for (bool annule : {true, false}) {
    SCOPED_TRACE(annule ? "cancelled" : "the folder does not exist");
    Ecran f;
    f.a.Recents[app::App::RecentsDur] = {"/a.Dur", "/b.Dur", "", ""};
    f.a.NomFichier = "piano";
    f.a.DossierFichier = f.chemin("");
    if (!annule) f.t.dialogs.openSaveAnswers.push_back(f.chemin("absent/x.Dur"));
    f.a.cmdBoutonClick(0);
    EXPECT_EQ(f.a.screen.EcranCourant, app::EcranDurees) << "the screen is built all the same";
    EXPECT_EQ(f.a.Recents[app::App::RecentsDur], (std::array<std::string, 4>{"/a.Dur", "/b.Dur", "", ""}));
    EXPECT_EQ(f.a.gridKeys.ValeurRelais(), 0);
    EXPECT_EQ(f.t.dialogs.messages().size(), annule ? 0u : 1u);
  }
}

TEST_F(PianoVersDurees, WithAnInputDeviceItIsStoppedAndAnUnsavedRecordingAskedAbout) {
  struct Cas {
    const char* nom;
    bool modifie;
    plat::Answer reponse;
    bool converti;
  } cas[] = {
      {"nothing to save: no question", false, plat::Answer::No, true},
      {"No: converted without saving", true, plat::Answer::No, true},
      {"Yes: the piano screen stays", true, plat::Answer::Yes, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ecran f;
    f.t.midiIn.names = {"Clavier"};
    f.a.midiOut.MidiInPresent = true;
    f.t.midiIn.open();
    f.t.midiIn.start();
    f.a.song.Modifie = c.modifie;
    f.t.dialogs.answers.push_back(c.reponse);
    f.a.cmdBoutonClick(0);
    EXPECT_EQ(f.t.midiIn.state(), 0) << "the input is closed";
    EXPECT_EQ(f.t.dialogs.messages().size(), c.modifie ? 1u : 0u);
    EXPECT_EQ(f.a.screen.EcranCourant, c.converti ? app::EcranDurees : app::EcranSaisiePiano);
    EXPECT_EQ(f.e.enr.CodesPiste[1].size(), c.converti ? 0u : 8u) << "dropped once converted, else kept";
    EXPECT_EQ(f.a.form.has("cmdBouton", 1), !c.converti);
  }
}

// No goes on to the durations without saving the recording; when the
// *.Dur dialog is then cancelled, nothing was saved and closing asks.
TEST_F(PianoVersDurees, NoThenACancelledDurationsDialogLeavesTheWorkToAskAboutOnClosing) {
  t.midiIn.names = {"Clavier"};
  a.midiOut.MidiInPresent = true;
  // One track opened by a marked bar, so that its replay inserts no row
  // (an inserted row marks the table changed by itself).
  e.enr.vider();
  e.enr.CodesPiste[1] = {126, -126, 60, -60};
  e.NbrePistes = 2;
  t.dialogs.answers.push_back(plat::Answer::No);
  a.cmdBoutonClick(0);  // the *.Dur dialog cancelled
  ASSERT_EQ(a.screen.EcranCourant, app::EcranDurees);
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_TRUE(a.song.Modifie);
  t.dialogs.shown.clear();
  t.dialogs.answers.push_back(plat::Answer::Yes);
  EXPECT_FALSE(a.demanderFermeture());
  ASSERT_EQ(t.dialogs.messages().size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].title, a.texts[386]);
}

}  // namespace
