// The recent files of the File menu, on each screen that lists them, as the
// user opens the menu after the opens and imports that add entries: the
// entries numbered in their order, right above "Quitter".
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "pitch/FichierMidiPasOctets.h"
#include "platform/OpenSave.h"
#include "platform/TrackDialog.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

using Lignes = std::vector<std::string>;

class Utilisateur : public view_test::Utilisateur {
 public:
  // The File menu as opened on `ecran`: it ends with the recent entries
  // `recents`, then "Quitter" (the separators are not read).
  void recentsPuisQuitter(const std::string& ecran, const Lignes& recents) {
    const Lignes vues = entrees(t->texts[327]);
    Lignes attendues = recents;
    attendues.push_back(lu(t->texts[335]));
    ASSERT_GE(vues.size(), attendues.size()) << ecran;
    EXPECT_EQ(Lignes(vues.end() - static_cast<std::ptrdiff_t>(attendues.size()), vues.end()), attendues) << ecran;
  }
  // From the start screen to the computer-keyboard screen, "une_piste.Key"
  // opened there.
  void ouvrirUnePisteKey() {
    fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "une_piste.Key", chemin("une_piste.Key"));
    ASSERT_NO_FATAL_FAILURE(versClavier());
    t.dialogs.openSaveAnswers = {chemin("une_piste.Key")};
    menu("mnuOuvrirKeyPC");
  }
};

}  // namespace

TEST(RecentFilesWindow, DurationsScreenAfterTheNotepadImportAndAnOpen) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsDur] = {u.chemin("Ancien.Dur"), u.chemin("key.Dur"), "", ""};
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "notepad" / "deux_mesures.Dur", u.chemin("deux_mesures.Dur"));
  std::ofstream(u.chemin("durees.txt"), std::ios::binary) << "rrr\r\nbb\r\n";
  u.cliquer(0);
  u.cliquer(7);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  u.recentsPuisQuitter("durations", {"1  Ancien", "2  key"});

  // "Ouvrir ... Bloc-Notes.Dur": the *.Dur, then the text.
  t.dialogs.openSaveAnswers = {u.chemin("deux_mesures.Dur"), u.chemin("durees.txt")};
  u.choisir(t->texts[327], t->texts[665]);
  ASSERT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]);
  u.recentsPuisQuitter("durations after the Notepad import", {"1  deux_mesures", "2  Ancien", "3  key"});

  // Esc ends the import; then a *.Dur opened from the menu.
  QWidget* boite = u.w.widgetFor("txtPalm");
  ASSERT_NE(boite, nullptr);
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0, QString());
    QApplication::sendEvent(boite, &e);
  }
  u.w.sync();
  u.ecrireValse();
  t.dialogs.answers = {plat::Answer::No};  // the import's rows are not kept
  t.dialogs.openSaveAnswers = {u.chemin("Valse.Dur")};
  u.menu("mnuOuvrirDur");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  u.recentsPuisQuitter("durations after an open", {"1  Valse", "2  deux_mesures", "3  Ancien", "4  key"});
}

TEST(RecentFilesWindow, PianoScreenAfterAnOpen) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsPia] = {u.chemin("Ancien.Pia"), "", u.chemin("Autre.Pia"), ""};
  ASSERT_NO_FATAL_FAILURE(u.ecrirePia("Air.Pia"));
  u.cliquer(0);
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  t.dialogs.openSaveAnswers = {u.chemin("Air.Pia")};
  u.menu("mnuOuvrirPit");
  u.recentsPuisQuitter("piano", {"1  Air", "2  Ancien", "3  Autre"});
}

TEST(RecentFilesWindow, VelocitiesScreenAfterTheMidiImportAndItsSave) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsWek] = {u.chemin("Ancien.Wek"), "", "", ""};
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "midi-import" / "chanson.mid", u.chemin("chanson.mid"));
  u.cliquer(0);
  t.dialogs.openSaveAnswers = {u.chemin("chanson.mid")};
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  u.cliquer(13);  // the *.Qvx command asks for the title: none given
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  u.recentsPuisQuitter("velocities after the import", {"1  Ancien"});
  t.dialogs.openSaveAnswers = {u.chemin("chanson.Wek")};
  u.choisir(t->texts[327], t->texts[331]);
  ASSERT_TRUE(fs::exists(u.chemin("chanson.Wek")));
  u.recentsPuisQuitter("velocities after the save", {"1  chanson", "2  Ancien"});
}

TEST(RecentFilesWindow, EachComputerKeyboardStageAfterAnOpen) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsKey] = {u.chemin("Ancien.Key"), "", "", ""};
  ASSERT_NO_FATAL_FAILURE(u.ouvrirUnePisteKey());
  u.recentsPuisQuitter("letters A to G", {"1  une_piste", "2  Ancien"});
  u.cliquer("cmdRecord");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCOctaves);
  u.recentsPuisQuitter("octaves", {"1  une_piste", "2  Ancien"});
  u.cliquer("cmdRecord");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCAccords);
  u.recentsPuisQuitter("chords", {"1  une_piste", "2  Ancien"});
}

TEST(RecentFilesWindow, MouseEntryScreenAfterAnOpen) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsPartition] = {u.chemin("Menuet.sca"), u.chemin("Ancien.sca"), "", ""};
  QImage page(1500, 2000, QImage::Format_RGB32);
  page.fill(Qt::white);
  ASSERT_TRUE(page.save(QString::fromStdString(u.chemin("Page1.bmp")), "BMP"));
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "sca" / "Valse.sca", u.chemin("Valse.sca"));
  u.cliquer(0);
  t.dialogs.openSaveAnswers = {u.chemin("Valse.sca")};
  u.cliquer(3);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisieSouris);
  u.recentsPuisQuitter("mouse entry", {"1  Valse", "2  Menuet", "3  Ancien"});
}

// A recent list holds only the files of its kind that were read or written,
// and a save dialog replaces without asking only such a file: not a MIDI file
// chosen last, nor the name a song carries from the file it came from.
TEST(RecentFilesWindow, AMidiFileOfEnteredNotesLeftAtItsCommandKeysNamesNothing) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsPia] = {u.chemin("Ancien.Pia"), "", "", ""};
  testing_support::MidiPas m(1);
  m.piste(testing_support::MidiPas::tempo());
  m.piste({0, 0x90, 60, 64, 10, 0x80, 60, 0, 0, 0x90, 2, 64, 10, 2, 0, 0, 0x90, 106, 64, 10, 106, 0});
  std::ofstream(u.chemin("Pas.mid"), std::ios::binary) << m.octets();
  u.cliquer(0);
  t.dialogs.openSaveAnswers = {u.chemin("Pas.mid")};
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.cancel(); });
  u.cliquer(9);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  ASSERT_EQ(t.dialogs.shown.back().text, t->texts[474]);

  // "Notes au Piano": a new recording, of no file.
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_EQ(u.w.windowTitle().toStdString(), t->texts[182]);
  u.recentsPuisQuitter("piano", {"1  Ancien"});
  u.menu("mnuEcran1");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t->Recents[app::App::RecentsPia], (std::array<std::string, 4>{u.chemin("Ancien.Pia"), "", "", ""}));
}

TEST(RecentFilesWindow, AComputerKeyboardFileStaysOutOfThePianoList) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsPia] = {u.chemin("Ancien.Pia"), "", "", ""};
  ASSERT_NO_FATAL_FAILURE(u.ouvrirUnePisteKey());
  u.menu("mnuEcran1");
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  u.recentsPuisQuitter("piano", {"1  Ancien"});
  u.menu("mnuEcran1");
  EXPECT_EQ(t->Recents[app::App::RecentsPia], (std::array<std::string, 4>{u.chemin("Ancien.Pia"), "", "", ""}));
  EXPECT_EQ(t->Recents[app::App::RecentsKey][0], u.chemin("une_piste.Key"));
}

TEST(RecentFilesWindow, TheImportedSongsWekIsNeitherRecentNorReplacedUntilSaved) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  t->Recents[app::App::RecentsWek] = {u.chemin("Ancien.Wek"), "", "", ""};
  fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "midi-import" / "chanson.mid", u.chemin("chanson.mid"));
  // The velocities of another song of that name, made earlier.
  std::ofstream(u.chemin("chanson.Wek"), std::ios::binary) << "autre chanson";
  auto importer = [&] {
    t.dialogs.openSaveAnswers = {u.chemin("chanson.mid")};
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
    u.cliquer(13);  // the *.Qvx command asks for the title: none given
    ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  };
  u.cliquer(0);
  ASSERT_NO_FATAL_FAILURE(importer());
  // Back to the start screen without saving: nothing was read or written.
  t.dialogs.answers = {plat::Answer::No};
  u.menu("mnuEcran1");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t->Recents[app::App::RecentsWek], (std::array<std::string, 4>{u.chemin("Ancien.Wek"), "", "", ""}));

  // Saved under the name proposed, that other file is replaced only if the
  // user says so.
  ASSERT_NO_FATAL_FAILURE(importer());
  t.dialogs.shown.clear();
  t.dialogs.answers = {plat::Answer::No};
  t.dialogs.openSaveScripts.push_back([](plat::OpenSaveModel& d) { d.action(); });
  u.choisir(t->texts[327], t->texts[331]);
  ASSERT_EQ(t.dialogs.openSaveRequests.back().name, "chanson.Wek");
  ASSERT_GE(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[1].buttons, plat::Buttons::YesNo) << t.dialogs.shown[1].text;
  EXPECT_EQ(tl::readWholeFile(u.chemin("chanson.Wek")), "autre chanson");
}
