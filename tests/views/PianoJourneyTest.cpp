// Pitch entry at the piano tried as a new user would, in the window, with a
// scripted MIDI keyboard: the start screen's piano task, the calibration of
// the extreme keys, two tracks recorded, the *.Pia saved, "Encodage des
// d&urées" and the durations screen with its *.Dur dialog. Without a MIDI
// input the record button says so.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <filesystem>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

class Pianiste : public view_test::Utilisateur {
 public:
  Pianiste() { t.midiIn.names = {"Clavier MIDI"}; }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }
  std::string col(int32_t r, int c) { return t->song.table.get(r, c); }
  // A key pressed and released at the MIDI keyboard.
  void jouer(int key) {
    t.midiIn.deliver(144, key, 90);
    w.sync();
    t.midiIn.deliver(128, key, 0);
    w.sync();
  }
  // The track list's entry `rangee` clicked with the mouse.
  void choisirPiste(int rangee) {
    auto* liste = qobject_cast<QListWidget*>(w.widgetFor("lstListe"));
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(liste->isVisible());
    const QPointF centre = QRectF(liste->visualItemRect(liste->item(rangee))).center();
    QWidget* vue = liste->viewport();
    QMouseEvent appui(QEvent::MouseButtonPress, centre, vue->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vue, &appui);
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, vue->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vue, &relache);
    w.sync();
  }
  std::vector<int> codes(int piste) {
    const auto& v = t->etatPiano.enr.CodesPiste.at(static_cast<size_t>(piste));
    return {v.begin(), v.end()};
  }
};

}  // namespace

TEST(PianoJourney, FromTheStartScreenToTheDurationsOfTwoRecordedTracks) {
  Pianiste u;
  TestApp& t = u.t;
  u.cliquer(0);  // OK on the splash
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);

  // The piano task: the screen, its message about the real pianist.
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().title, t->texts[1053]);
  // The keyboard plugged in, chosen in the Synth menu.
  t.dialogs.devices.push_back({true, 0, 0});
  u.menu("mnuSynth");
  EXPECT_TRUE(t->midiOut.MidiInPresent);
  EXPECT_FALSE(t->etatPiano.NotesExtremesConnues);
  auto* continuer = qobject_cast<QAbstractButton*>(u.w.widgetFor("optContinuerPiste"));
  ASSERT_NE(continuer, nullptr);
  EXPECT_EQ(continuer->text().toStdString(), "Continuer la Piste");
  // Nothing of the start screen is left beside the piano screen.
  EXPECT_EQ(u.w.widgetFor("cmdBouton", 11), nullptr);

  // Recording is refused until the extreme keys are known.
  u.cliquer("cmdRecord");
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[68]);
  EXPECT_EQ(t.midiIn.state(), 0);

  // The calibration: the lowest note offered first is 24, the key played
  // takes its place; the highest offered is 106.
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranExtremesBasses);
  EXPECT_EQ(t->gridKeys.NoteExtremeChoisie(), 24);
  t.midiIn.deliver(144, 23, 70);
  u.w.sync();
  EXPECT_EQ(t->form.ctl("lstFct").listIndex, 22) << "the list shows the key played";
  EXPECT_EQ(t->gridKeys.NoteExtremeChoisie(), 23);
  u.cliquer(1);  // OK
  ASSERT_EQ(t->screen.EcranCourant, app::EcranExtremesHautes);
  EXPECT_EQ(t->gridKeys.NoteExtremeChoisie(), 106);
  u.cliquer(1);  // OK
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_TRUE(t->etatPiano.NotesExtremesConnues);
  EXPECT_EQ(t->etatPiano.BorneBasse, 23);
  EXPECT_EQ(t->etatPiano.BorneHaute, 106);

  // Track 1: C, E, a bar line with the low extreme key, G.
  u.cliquer("cmdRecord");
  ASSERT_EQ(t.midiIn.state(), 2);
  EXPECT_EQ(t->form.ctl("cmdRecord").caption, "Stop rec&ording");
  u.jouer(60);
  u.jouer(64);
  u.jouer(23);
  u.jouer(67);
  EXPECT_EQ(u.codes(1), (std::vector<int>{60, -60, 64, -64, 23, -23, 67, -67}));
  EXPECT_EQ(t->etatPiano.NbrePistes, 2) << "the first release opened the free track";
  EXPECT_EQ(t->etatPiano.NumeroMesure, 2);
  ASSERT_FALSE(t.midiOut.messages().empty());
  EXPECT_EQ(t.midiOut.messages().back(), (plat::RecordingMidiOut::Msg{128, 67, 0})) << "each key is heard";
  u.cliquer("cmdRecord");  // stop
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_EQ(t->form.ctl("cmdRecord").caption, "Rec&ord");

  // Track 2, chosen in the list: a chord of two notes.
  u.choisirPiste(1);
  EXPECT_EQ(t->etatPiano.PisteCourante, 2);
  u.cliquer("cmdRecord");
  t.midiIn.deliver(144, 48, 80);
  t.midiIn.deliver(144, 55, 80);
  t.midiIn.deliver(128, 48, 0);
  t.midiIn.deliver(128, 55, 0);
  u.w.sync();
  u.cliquer("cmdRecord");
  EXPECT_EQ(u.codes(2), (std::vector<int>{48, 55, -48, -55}));
  EXPECT_EQ(t->etatPiano.NbrePistes, 3);
  EXPECT_TRUE(t->song.Modifie);

  // Saved as a piano work file.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Chanson.txt"));
  u.menu("mnuSousPit");
  ASSERT_TRUE(fs::exists(u.chemin("Chanson.Pia")));
  EXPECT_FALSE(t->song.Modifie);
  EXPECT_NE(t.dialogs.shown.back().text.find("Chanson.Pia"), std::string::npos) << "the name given is told";

  // Into the durations: the rows of both tracks, the *.Dur dialog at once.
  t.dialogs.openSaveAnswers.push_back(u.chemin("Chanson.Dur"));
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  ASSERT_FALSE(t.dialogs.openSaveRequests.empty());
  EXPECT_EQ(t.dialogs.openSaveRequests.back().filter.find("dur") != std::string::npos ||
                t.dialogs.openSaveRequests.back().filter.find("Dur") != std::string::npos,
            true);
  EXPECT_TRUE(fs::exists(u.chemin("Chanson.Dur")));
  // Each track numbered from its first bar; the bar line tapped is bar 2.
  const std::vector<std::vector<std::string>> lignes = {
      {"P", "1", ""},          {"!", "1 / 1", ""},         {"60 - C5", ",,,,,,,", ",,,,,,,"},
      {"64 - E5", ",,,,,,,", ",,,,,,,"}, {"!", "2 / 2", ""}, {"67 - G5", ",,,,,,,", ",,,,,,,"},
      {"P", "2", ""},          {"!", "1 / 1", ""},         {"48 - C4", ",,,,,,,", ""},
      {"55 - G4", "", ",,,,,,,"}};
  for (size_t i = 0; i < lignes.size(); ++i)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(u.col(static_cast<int32_t>(i + 1), c), lignes[i][static_cast<size_t>(c - 1)]) << i + 1 << "," << c;
  EXPECT_EQ(t.midiIn.state(), 0);
}

TEST(PianoJourney, WithoutAMidiInputRecordSaysSo) {
  Pianiste u;
  TestApp& t = u.t;
  t.midiIn.names.clear();
  u.cliquer(0);
  u.cliquer(1);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_FALSE(t->midiOut.MidiInPresent);
  u.cliquer("cmdRecord");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[574]);
  EXPECT_EQ(t.dialogs.shown.back().title, t->texts[572]);
  EXPECT_EQ(t->form.ctl("cmdRecord").caption, "Rec&ord");
}
