// The listening screen tried as a new user would, in the window: the
// durations screen, "Ecouter la musique", Space plays the durations, Space
// stops them at the end of the first bar, and the return button brings the durations
// screen back on the bar reached.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

TEST(EcouteWindow, TheDurationsAreHeardAndTheScreenReturnsOnTheBarReached) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song& s = t->song;
  u.ecrireDur("Valse.Dur", {"P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", "480", "480",
                            "62 - D5", "480", "480", "!", "2 / 2", "", "64 - E5", "960", "960", "!", "3 / 3", "",
                            "65 - F5", "960", "960"});
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));

  u.menu("mnuEcouter");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranEcoute);
  const plat::GridControl& fg = t->grid.Fg2(0);
  EXPECT_EQ(fg.TextMatrix(1, 0), t->texts[133] + "1");
  EXPECT_TRUE(t->form.ctl("cmdBouton", 0).visible);

  // Space: the notes reach MIDI out, on the track's channel.
  t.midiOut.sent.clear();
  u.presser(Qt::Key_Space, " ", 65);
  listening::EtatEcoute& e = t->ecoute.etat;
  ASSERT_TRUE(e.EnLecture);
  auto noteOn = [](uint32_t m, int hauteur) {
    return (m & 0xF0u) == 0x90u && ((m >> 8) & 0x7Fu) == static_cast<uint32_t>(hauteur) && (m >> 16) > 0;
  };
  auto entendue = [&](int hauteur) {
    return std::any_of(t.midiOut.sent.begin(), t.midiOut.sent.end(), [&](uint32_t m) { return noteOn(m, hauteur); });
  };
  for (int n = 0; n < 2000 && t.timer.on && !entendue(62); ++n) t.timer.tick();
  EXPECT_TRUE(entendue(60));
  EXPECT_TRUE(entendue(62));
  EXPECT_FALSE(entendue(64));
  // The last note of bar 1 plays: the player has counted its bar line.
  EXPECT_EQ(e.NumeroMesure, 2);

  // Space again: playback stops, every note ended.
  u.presser(Qt::Key_Space, " ", 65);
  EXPECT_FALSE(e.EnLecture);
  EXPECT_FALSE(t.timer.on);

  // The return button: the durations screen, the table as typed, the cursor
  // in the bar reached.
  u.cliquer(0);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  int32_t barre = s.LigneCurseur;
  while (barre > 1 && s.table.get(barre, 1) != "!") --barre;
  EXPECT_EQ(s.table.get(barre, 2), "2 / 2");
  EXPECT_EQ(s.table.get(1, 1), "P");
  EXPECT_EQ(s.table.get(4, 1), "!");
}
