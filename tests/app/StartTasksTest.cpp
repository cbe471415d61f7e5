// The buttons of the start screen: the help messages and the tasks.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>

#include "common/NoteNames.h"
#include "common/SafeFile.h"
#include "pitch/FichierMidiPasOctets.h"
#include "pitch/Pisteur.h"
#include "platform/OpenSave.h"
#include "platform/TrackDialog.h"
#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

struct StartFixture : ::testing::Test {
  TestApp t;
  // The screens the tasks lead to, watched.
  testing_support::PortDoubles doubles{*t};
  void SetUp() override {
    t.startUp();
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    t->cmdBoutonClick(0);  // the splash's OK: the start screen
    t->ReglagesLus = false;  // the settings are read again by the first task
    t.dialogs.shown.clear();
  }
  app::App& a() { return *t; }
};

}  // namespace

TEST_F(StartFixture, HelpButtonsShowTheirTextUnderTheTaskCaption) {
  ASSERT_EQ(a().screen.EcranCourant, app::EcranDepart);
  struct Case {
    int bouton;
    std::string texte, titre;
  };
  for (const Case& c : {Case{0, "<390>\r\n\r\n<391>", ""}, Case{2, "<392>\r\n\r\n<391>", "<158>"},
                        Case{4, "<393>\r\n\r\n<391>", "<160>"}, Case{6, "<503>\r\n\r\n<391>", "<498>"},
                        Case{8, "<394>\r\n\r\n<391>", "<162>"},
                        Case{10, "<395>", "<164>"}, Case{12, "<396>\r\n\r\n<391>", "<166>"},
                        Case{16, "<1058>", "<1050>"}}) {
    t.dialogs.shown.clear();
    a().screen.EcranRetourAide = 29;
    a().cmdBoutonClick(c.bouton);
    ASSERT_EQ(t.dialogs.shown.size(), 1u) << c.bouton;
    EXPECT_EQ(t.dialogs.shown[0].text, c.texte) << c.bouton;
    EXPECT_EQ(t.dialogs.shown[0].title, c.titre) << c.bouton;
    EXPECT_EQ(a().screen.EcranCourant, app::EcranDepart);
    EXPECT_EQ(a().screen.EcranRetourAide, 0);
  }
  EXPECT_FALSE(a().ReglagesLus) << "help reads no settings";
}

TEST_F(StartFixture, ImportHelpShowsSevenBoxesAndFillsTheClipboard) {
  a().cmdBoutonClick(14);
  EXPECT_EQ(t.dialogs.messages(),
            (std::vector<std::string>{"<397>", "<916>", "<917>", "<918>", "<919>", "<920>", "<828>"}));
  for (const auto& s : t.dialogs.shown) EXPECT_EQ(s.title, "<168>");
  EXPECT_EQ(t.dialogs.clipboard, "<916>\r\n\r\n<917>\r\n\r\n<918>\r\n\r\n<919>\r\n\r\n<920>");
}

TEST(StartTasks, AnImportCancelledAtItsOpenDialogKeepsTheStartScreen) {
  // The program as it is wired: the import of a finished MIDI file, its
  // open dialog cancelled.
  for (int bouton : {13}) {
    TestApp t;
    t.startUp();
    t->cmdBoutonClick(0);
    t->song.table.set(1, 1, "P");
    t->song.NbreLignes = 1;
    t.dialogs.shown.clear();
    t->cmdBoutonClick(bouton);
    app::App& a = *t;
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart) << bouton;
    EXPECT_EQ(a.form.caption, a.texts[108]) << bouton;
    for (int i = 0; i <= 16; ++i) {
      ASSERT_TRUE(a.form.has("cmdBouton", i)) << bouton << " button " << i;
      // Every start button shown, the scanner task and its help too
      EXPECT_TRUE(a.form.ctl("cmdBouton", i).visible) << bouton << " button " << i;
    }
    for (int i = 0; i <= 6; ++i) {
      ASSERT_TRUE(a.form.has("lblLabel", i)) << bouton << " label " << i;
      EXPECT_TRUE(a.form.ctl("lblLabel", i).visible) << bouton << " label " << i;
    }
    EXPECT_FALSE(a.form.ctl("Fg2", 0).visible) << bouton;
    EXPECT_FALSE(a.form.menu("mnuBarreQuitter").visible) << bouton;
    for (const char* m : {"mnuOuvrirWik", "mnuSousWik", "mnuTraiter"}) EXPECT_FALSE(a.form.menu(m).visible) << m;
    EXPECT_EQ(a.song.table.get(1, 1), "P") << bouton;
    EXPECT_TRUE(t.dialogs.messages().empty()) << bouton;
    EXPECT_EQ(t.dialogs.openSaveRequests.size(), 1u) << bouton;
    EXPECT_EQ(t.dialogs.beeps, 0) << bouton;
  }
}

TEST_F(StartFixture, MidiFileOfEnteredNotesGoesThroughTheOpenDialog) {
  a().cmdBoutonClick(9);  // cancelled
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.openSaveRequests[0].title, "<406>");
  EXPECT_EQ(t.dialogs.openSaveRequests[0].button, "<1027>");
  EXPECT_EQ(t.dialogs.openSaveRequests[0].filter, "&*.mid");
  EXPECT_EQ(t.dialogs.openSaveRequests[0].name, "");
  t.dialogs.openSaveAnswers = {"/m/Notes.txt", "/m/Notes.MID"};
  a().cmdBoutonClick(9);
  EXPECT_TRUE(t.dialogs.messages().empty()) << "a name not ending in mid is not read";
  a().cmdBoutonClick(9);
  EXPECT_EQ(a().NomFichier, "") << "a file not read names nothing";
  EXPECT_EQ(a().DossierFichier, "/m/");
  EXPECT_TRUE(a().ReglagesLus);
  // The reader tried the file, which is not there.
  ASSERT_EQ(t.dialogs.messages(), std::vector<std::string>{"<66>/m/Notes.MID"});
  EXPECT_EQ(t.dialogs.shown.back().title, "");
  EXPECT_EQ(a().screen.EcranCourant, app::EcranDepart);

  // A file of two notes, a bar line tapped on key 2 and, last, a tap of
  // key 106 (a pending tap writes no row): the user picks 2 and 106 as the
  // command keys in the track dialog.
  testing_support::MidiPas m(1);
  m.piste(testing_support::MidiPas::tempo());
  m.piste({0, 0x90, 60, 64, 10, 0x80, 60, 0, 0, 0x90, 2, 64, 10, 2, 0, 0, 62, 64, 10, 62, 0, 0, 106, 64, 10, 106, 0});
  const std::filesystem::path chemin = t.dir.path() / "Pas.mid";
  ASSERT_TRUE(tl::writeFileAtomically(chemin, m.octets()));
  t.dialogs.openSaveAnswers = {chemin.string()};
  std::vector<std::string> basses, hautes;
  t.dialogs.trackScripts.push_back([&](plat::TrackDialogSession& d) {
    basses = d.model.frame1.options;
    hautes = d.model.frame2.options;
    d.option(1, 0);
    d.option(2, 0);
    d.ok();
  });
  a().cmdBoutonClick(9);
  const auto& n = a().grid.NomsLettres();
  EXPECT_EQ(basses, (std::vector<std::string>{tl::libelleNote(2, n, false), tl::libelleNote(60, n, false),
                                              tl::libelleNote(62, n, false), tl::libelleNote(106, n, false)}));
  EXPECT_EQ(hautes, (std::vector<std::string>{tl::libelleNote(106, n, false), tl::libelleNote(62, n, false),
                                              tl::libelleNote(60, n, false), tl::libelleNote(2, n, false)}));
  EXPECT_EQ(a().screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a().NomFichier, "Pas");
  const tl::Song& s = a().song;
  // Column 1 of each row: the track, the first bar the durations screen
  // opens, the notes and the bar line tapped between them.
  std::vector<std::string> colonne1;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) colonne1.push_back(s.table.get(r, 1));
  EXPECT_EQ(colonne1, (std::vector<std::string>{"P", "!", tl::libelleNote(60, a().grid.NomsLettres(), false), "!",
                                                tl::libelleNote(62, a().grid.NomsLettres(), false)}));
  EXPECT_EQ(s.table.get(1, 2), "1");
  EXPECT_EQ(s.table.get(3, 3), ",,,,,,,");
  EXPECT_EQ(s.table.get(5, 3), ",,,,,,,");
}

TEST_F(StartFixture, OtherTasksHandOverToTheirScreens) {
  int piano = 0, import = 0, pianiste = 0;
  doubles.DemarrerEncodagePiano = [&] { ++piano; };
  doubles.OuvrirMidDefinitif = [&] { ++import; };
  doubles.demarrerEnregistrementPianiste = [&] { ++pianiste; };
  a().cmdBoutonClick(13);
  EXPECT_FALSE(a().ReglagesLus) << "the import reads the settings itself";
  a().cmdBoutonClick(1);
  a().cmdBoutonClick(15);
  EXPECT_EQ(piano, 1);
  EXPECT_EQ(import, 1);
  EXPECT_EQ(pianiste, 1);
  EXPECT_TRUE(a().ReglagesLus);
  // The program's own import: its open dialog, cancelled, keeps the start
  // screen without a beep.
  app::App& b = a();
  doubles.OuvrirMidDefinitif = nullptr;
  t.dialogs.beeps = 0;
  b.cmdBoutonClick(13);
  EXPECT_EQ(b.screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), 1u);
}

TEST_F(StartFixture, NewPianoFileMenuGoesBackThenStartsTheRecording) {
  int piano = 0;
  doubles.DemarrerEncodagePiano = [&] {
    ++piano;
    a().screen.set(app::EcranSaisiePiano);
  };
  a().screen.set(app::EcranSaisiePiano);
  a().song.Modifie = true;
  t.dialogs.answers.push_back(plat::Answer::Yes);  // save first: stay on the piano screen
  a().menuClick("mnuNouveauPia");
  EXPECT_EQ(piano, 0);
  t.dialogs.answers.push_back(plat::Answer::No);
  a().menuClick("mnuNouveauPia");
  EXPECT_EQ(piano, 1);
  EXPECT_EQ(a().screen.EcranCourant, app::EcranSaisiePiano);
}

TEST_F(StartFixture, DurationsReadFromAMidiFileReplaceADurOfTheirNameOnlyWhenTheUserSaysSo) {
  testing_support::MidiPas m(1);
  m.piste(testing_support::MidiPas::tempo());
  m.piste({0, 0x90, 60, 64, 10, 0x80, 60, 0, 0, 0x90, 2, 64, 10, 2, 0, 0, 0x90, 106, 64, 10, 106, 0});
  const std::filesystem::path dossier = t.dir.path() / "home";
  ASSERT_TRUE(tl::writeFileAtomically(dossier / "Pas.mid", m.octets()));
  // The durations of another song of that name, typed earlier.
  ASSERT_TRUE(tl::writeFileAtomically(dossier / "Pas.Dur", "autre"));
  t.dialogs.openSaveAnswers = {(dossier / "Pas.mid").string()};
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) {
    d.option(1, 0);
    d.option(2, 0);
    d.ok();
  });
  a().cmdBoutonClick(9);
  ASSERT_EQ(a().screen.EcranCourant, app::EcranDurees);

  // "Enregistrer sous ... *.Dur" proposes Pas.Dur: replacing it is asked.
  auto enregistrer = [&](std::deque<plat::Reply> reponses) {
    t.dialogs.shown.clear();
    t.dialogs.answers = std::move(reponses);
    t.dialogs.openSaveScripts.push_back([](plat::OpenSaveModel& d) { d.action(); });
    a().menuClick("mnuSousDur");
    int questions = 0;
    for (const auto& s : t.dialogs.shown) questions += s.buttons == plat::Buttons::YesNo;
    return questions;
  };
  EXPECT_EQ(enregistrer({plat::Answer::No}), 1);
  EXPECT_EQ(tl::readWholeFile(dossier / "Pas.Dur"), "autre");
  EXPECT_EQ(a().Recents[app::App::RecentsDur][0], "");
  EXPECT_EQ(enregistrer({plat::Answer::Yes}), 1);
  EXPECT_NE(tl::readWholeFile(dossier / "Pas.Dur"), "autre");
  // Written, it is the file in hand: saved again without a question.
  EXPECT_EQ(enregistrer({}), 0);
  EXPECT_EQ(a().Recents[app::App::RecentsDur][0], (dossier / "Pas.Dur").string());
}

TEST_F(StartFixture, ThePianistsRecordingWithoutAMidiInputSaysSoAndStartsTheInputChosenInSynth) {
  ASSERT_FALSE(a().midiOut.MidiInPresent);
  a().cmdBoutonClick(15);
  ASSERT_EQ(a().screen.EcranCourant, app::EcranEnregistrementPianiste);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, "<574>");
  EXPECT_EQ(t.dialogs.shown.back().title, "<573>");

  // Still none in the device dialog: said again.
  t.dialogs.shown.clear();
  a().menuClick("mnuSynth");
  const std::vector<std::string> dits = t.dialogs.messages();
  ASSERT_FALSE(dits.empty());
  EXPECT_EQ(dits.back(), "<574>");

  // The keyboard plugged in and its input chosen: the playing is logged.
  t.midiIn.names = {"Clavier"};
  t.dialogs.devices.push_back({true, 0, 0});
  t.dialogs.shown.clear();
  a().menuClick("mnuSynth");
  EXPECT_EQ(t.midiIn.state(), 2);
  for (const std::string& m : t.dialogs.messages()) EXPECT_NE(m, "<574>");
  t.midiIn.deliver(144, 60, 100);
  EXPECT_EQ(a().etatPiano.log.NbreLog, 2);
}

// The box that opens the pianist's recording, shown on the start screen,
// tells what the recording does, not the way to it.
TEST(StartTasks, ThePianistsRecordingOpensOnWhatItDoes) {
  TestApp t;
  t.startUp();
  t->cmdBoutonClick(0);
  t.midiIn.names = {"Clavier"};
  t->midiOut.MidiInPresent = true;
  t.dialogs.shown.clear();
  t.dialogs.answers.push_back(plat::Answer::Cancel);
  t->cmdBoutonClick(15);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  const std::string& texte = t.dialogs.shown[0].text;
  EXPECT_EQ(texte.find("écran de départ"), std::string::npos) << texte;
  EXPECT_NE(texte.find(t->texts[1050]), std::string::npos) << texte;
}
