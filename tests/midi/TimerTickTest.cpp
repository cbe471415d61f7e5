// The 4 ms tick by screen, driven by a manual timer that advances a manual
// clock by 4 ms a tick.
#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace {

using Msg = plat::RecordingMidiOut::Msg;
using testing_support::TestApp;

struct TickFixture : ::testing::Test {
  TestApp t;
  midi::TimerTick& tk() { return t->tick; }
  void SetUp() override {
    t.clock.now = 1000;
    t->midiOut.MidiOutPret = true;
    t->midiOut.ouvrirDepuisEcran();
    t.midiOut.sent.clear();
  }
  // Ticks until the timer stops or `max` ticks; the number of ticks given.
  int ticksJusquArret(int max = 1000) {
    int n = 0;
    while (t.timer.on && n < max) {
      t.timer.tick();
      ++n;
    }
    return n;
  }
};

TEST_F(TickFixture, StaccatoTestNotesEndWhenTheirWaitIsReached) {
  struct Cas {
    int attente, ticks;
  } cas[] = {{30, 8}, {120, 30}, {4, 1}, {0, 1}, {5, 2}};
  t->screen.set(app::EcranDurees);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attente);
    t.midiOut.sent.clear();
    tk().demarrer(c.attente);
    EXPECT_EQ(ticksJusquArret(), c.ticks);
    EXPECT_EQ(t.midiOut.messages(), (std::vector<Msg>{{128, 60, 64}, {128, 61, 64}, {128, 62, 64}}));
    EXPECT_EQ(tk().NbreTicks, 0);
    EXPECT_FALSE(t.timer.on);
  }
}

TEST_F(TickFixture, LateTicksDoNotDelayTheDueTime) {
  t->screen.set(app::EcranDurees);
  tk().demarrer(30);
  t.timer.tick();        // 4 ms
  t.clock.now += 20;     // the user-interface thread was busy
  t.timer.tick();        // 28 ms: not yet
  EXPECT_TRUE(t.midiOut.sent.empty());
  t.timer.tick();        // 32 ms
  EXPECT_EQ(t.midiOut.sent.size(), 3u);
  EXPECT_FALSE(t.timer.on);
}

TEST_F(TickFixture, ComputerKeyboardAuditionsEndTogetherThenOneByOne) {
  t->screen.set(app::EcranKeyPCNotes);
  auto auditionner = [&](int p) {
    t->midiOut.envoyer(144, p, 64);
    ++t->midiOut.NotesEnCours[p];
    tk().demarrer(120);
  };
  auditionner(62);
  t.timer.tick();
  auditionner(62);
  t.timer.tick();
  auditionner(62);
  t.midiOut.sent.clear();
  // The first audition's wait governs: two ticks of it are gone.
  EXPECT_EQ(ticksJusquArret(), 28);
  EXPECT_EQ(t.midiOut.messages(), (std::vector<Msg>(3, Msg{128, 62, 64})));
  EXPECT_EQ(t->midiOut.NotesEnCours[62], 0);

  t.midiOut.sent.clear();
  auditionner(64);
  t.midiOut.sent.clear();
  EXPECT_EQ(ticksJusquArret(), 30);
  EXPECT_EQ(t.midiOut.messages(), (std::vector<Msg>{{128, 64, 64}}));
}

TEST_F(TickFixture, PlayersStepEachTimeTheirWaitIsReached) {
  struct Cas {
    int ecran;
    std::function<void()> midi::TimerTick::*pas;
  } cas[] = {{app::EcranPhrases, &midi::TimerTick::PlayMldAccpt}, {app::EcranEcoute, &midi::TimerTick::PlayDur}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecran);
    TestApp u;
    u->screen.set(c.ecran);
    std::vector<int> pasAuTick;
    int tick = 0;
    const std::vector<int> attentes{0, 30, 8, 1000};
    u->tick.*c.pas = [&] {
      pasAuTick.push_back(tick);
      u->tick.AttenteMs = attentes[pasAuTick.size() % attentes.size()];
    };
    u->tick.demarrer(0);
    for (tick = 1; tick <= 20; ++tick) u.timer.tick();
    // Waits of 0, then 30 (8 ticks), then 8 (2 ticks), then 1000.
    EXPECT_EQ(pasAuTick, (std::vector<int>{1, 9, 11}));
    EXPECT_TRUE(u.timer.on);
    EXPECT_EQ(u->tick.NbreTicks, 9);
  }
}

TEST_F(TickFixture, OtherScreensIgnoreTheTick) {
  t->screen.set(app::EcranVelocites);
  int pas = 0;
  tk().PlayMldAccpt = [&] { ++pas; };
  tk().PlayDur = [&] { ++pas; };
  t->midiOut.NotesEnCours[60] = 1;
  tk().demarrer(0);
  for (int i = 0; i < 50; ++i) t.timer.tick();
  EXPECT_EQ(tk().NbreTicks, 0);
  EXPECT_EQ(pas, 0);
  EXPECT_TRUE(t.midiOut.sent.empty());
  EXPECT_EQ(t->midiOut.NotesEnCours[60], 1);
  EXPECT_TRUE(t.timer.on);
}

TEST_F(TickFixture, RecordingClockAdvancesOnEveryTickWhateverTheWait) {
  t->screen.set(app::EcranEnregistrementPianiste);
  tk().TicsDepuisEvt = 0;
  tk().AttenteMs = 0;
  tk().demarrer(0);
  for (int i = 0; i < 25; ++i) t.timer.tick();
  EXPECT_EQ(tk().TicsDepuisEvt, 25);
  EXPECT_TRUE(t.timer.on);
  // A tick that comes 12 ms late stands for three.
  t.clock.now += 8;
  t.timer.tick();
  EXPECT_EQ(tk().TicsDepuisEvt, 28);
}

TEST_F(TickFixture, ATimerTurnedOnDirectlyCountsFromItsFirstTick) {
  t->screen.set(app::EcranDurees);
  t.clock.now += 5000;
  tk().AttenteMs = 30;
  t.timer.setEnabled(true);
  EXPECT_EQ(ticksJusquArret(), 8);
}

TEST_F(TickFixture, StoppingForgetsTheCountedTicks) {
  t->screen.set(app::EcranPhrases);
  tk().demarrer(100);
  for (int i = 0; i < 5; ++i) t.timer.tick();
  EXPECT_EQ(tk().NbreTicks, 5);
  tk().arreter();
  EXPECT_FALSE(t.timer.on);
  EXPECT_EQ(tk().NbreTicks, 0);
  int pas = 0;
  tk().PlayMldAccpt = [&] { ++pas; };
  t.clock.now += 10000;
  tk().demarrer(100);
  for (int i = 0; i < 24; ++i) t.timer.tick();
  EXPECT_EQ(pas, 0);
  t.timer.tick();
  EXPECT_EQ(pas, 1);
}

}  // namespace
