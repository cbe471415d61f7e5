// The MIDI keyboard heard without being kept, reached in the window as a user
// reaches it: the menu "Midi" of the start screen and its entry captioned with
// the screen's title, the notes of the chosen channel played on the keyboard
// coming out of MIDI out, the return button, and the menu gone from every
// other screen and captioned in Dutch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowFixtures.h"
#include "listening/EcouteMidiIn.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

using Msg = plat::RecordingMidiOut::Msg;
const std::string kTitre = listening::kTitreEcouteMidiIn;

}  // namespace

TEST(EcouteMidiInWindow, TheStartScreensMidiMenuLeadsToTheKeyboardHeard) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  t.midiIn.names = {"Clavier MIDI"};
  const std::string midi = t->texts[338];
  EXPECT_EQ(u.menuDeLaBarre(midi), nullptr) << "not on the splash";
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(u.entrees(midi), std::vector<std::string>{kTitre});

  // The entry: screen 52, titled as the entry, listening on channel 2.
  u.choisir(midi, kTitre);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranEcouteMidiIn);
  EXPECT_EQ(u.w.windowTitle().toStdString(), "Trelludio : " + kTitre);
  EXPECT_EQ(u.menuDeLaBarre(midi), nullptr) << "the menu goes with the start screen";
  EXPECT_EQ(t.midiIn.state(), 2);
  t.midiOut.sent.clear();
  t.midiIn.deliver(145, 60, 100);
  t.midiIn.deliver(144, 62, 100);  // channel 1: not heard
  t.midiIn.deliver(129, 60, 0);
  u.w.sync();
  EXPECT_EQ(t.midiOut.messages(), (std::vector<Msg>{{145, 60, 100}, {129, 60, 0}}));

  // Back to the start screen by the return button: the input closed, the
  // menu there again.
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_EQ(u.entrees(midi), std::vector<std::string>{kTitre});

  // Not on a work screen.
  u.cliquer(7);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(u.menuDeLaBarre(midi), nullptr);
}

TEST(EcouteMidiInWindow, InDutchTheMenuIsTranslatedAndTheEntryKeepsTheScreensTitle) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  testing_support::ecrireTableFixture(t.programDir(), "TlxTaal.nl", "NL");
  u.cliquer(0);
  u.choisir("F/N/E", "Nederlands");
  ASSERT_EQ(t->texts[338], "NL338");
  EXPECT_EQ(u.entrees("NL338"), std::vector<std::string>{kTitre});
}
