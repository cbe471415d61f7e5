// The 4 ms tick by screen, driven by a manual timer that advances a manual
// clock by the interval the tick asks for (4 ms, or less when a step is due
// sooner), and by late and irregular ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/TestApp.h"

namespace {

// A player whose step runs the test's function.
struct Lecteur : midi::StepPlayer {
  explicit Lecteur(std::function<void()> f) : f(std::move(f)) {}
  std::function<void()> f;
  void pas() override { f(); }
};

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
  EXPECT_EQ(t.timer.interval, 2) << "the next tick is asked for the due time";
  t.timer.tick();        // 30 ms
  EXPECT_EQ(t.midiOut.sent.size(), 3u);
  EXPECT_FALSE(t.timer.on);
}

TEST_F(TickFixture, ComputerKeyboardAuditionsEndTogetherThenOneByOne) {
  t->screen.set(app::EcranKeyPCNotes);
  auto auditionner = [&](int p) {
    t->midiOut.EnvoyerMidi(144, p, 64);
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
    midi::StepPlayer* midi::TimerTick::*pas;
  } cas[] = {{app::EcranPhrases, &midi::TimerTick::PlayMldAccpt}, {app::EcranEcoute, &midi::TimerTick::PlayDur}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecran);
    TestApp u;
    u->screen.set(c.ecran);
    std::vector<int> pasAuTick;
    int tick = 0;
    const std::vector<int> attentes{0, 30, 8, 1000};
    Lecteur lecteur{[&] {
      pasAuTick.push_back(tick);
      u->tick.AttenteMs = attentes[pasAuTick.size() % attentes.size()];
    }};
    u->tick.*c.pas = &lecteur;
    u->tick.demarrer(0);
    for (tick = 1; tick <= 20; ++tick) u.timer.tick();
    // Waits of 0, then 30 (8 ticks), then 8 (2 ticks), then 1000.
    EXPECT_EQ(pasAuTick, (std::vector<int>{1, 9, 11}));
    EXPECT_TRUE(u.timer.on);
    EXPECT_EQ(u->tick.NbreTicks, 9);
  }
}

// With an output that schedules 40 ms ahead, a player's step runs as soon
// as it is due within the look-ahead and its notes carry the step's due
// time: ticks up to 30 ms late change when the steps run, not when their
// notes sound. Outside a step (an echo, an audition) a note goes out at once.
TEST_F(TickFixture, StepsAheadOfTimeSendTheirNotesWithTheirDueTime) {
  for (const int ecran : {app::EcranPhrases, app::EcranEcoute}) {
    SCOPED_TRACE(ecran);
    TestApp u;
    u.clock.now = 1000;
    u.midiOut.lookAhead = 40;
    u->midiOut.MidiOutPret = true;
    u->midiOut.ouvrirDepuisEcran();
    u->screen.set(ecran);
    std::vector<int64_t> joues;
    int n = 0;
    Lecteur lecteur{[&] {
      joues.push_back(u.clock.now);
      u->midiOut.EnvoyerMidi(144, 60 + n % 12, 0);
      u->midiOut.EnvoyerMidi(144, 60 + ++n % 12, 100);
      u->tick.AttenteMs = 125;
    }};
    (ecran == app::EcranPhrases ? u->tick.PlayMldAccpt : u->tick.PlayDur) = &lecteur;
    u->tick.demarrer(125);
    int k = 0;
    while (u.clock.now < 1000 + 125 * 40) u.timer.tickAfter(u.timer.interval + (k++ % 7 == 0 ? 30 : 0));
    ASSERT_EQ(joues.size(), 40u);
    for (size_t i = 0; i < joues.size(); ++i) {
      const int64_t du = 1000 + 125 * static_cast<int64_t>(i + 1);
      EXPECT_LE(joues[i], du) << "step " << i << " runs before its due time";
      EXPECT_GE(joues[i], du - 40) << "step " << i << " runs at most 40 ms ahead";
      ASSERT_EQ(u.midiOut.timed[2 * i + 1].msg.d2, 100);
      EXPECT_EQ(u.midiOut.timed[2 * i + 1].ms, du) << "onset " << i << " sounds on its due time";
    }
    u.midiOut.timed.clear();
    u->midiOut.EnvoyerMidi(144, 40, 90);
    EXPECT_EQ(u.midiOut.timed.back().ms, u.clock.now) << "a note outside a step sounds at once";
  }
}

// A stop from the keyboard between two steps: the step handed over ahead
// never sounds, the note heard ends at the stop, and nothing else is queued.
// A player that stops on its own due time keeps what that step sent.
TEST_F(TickFixture, AStopCancelsWhatWasHandedOverBeyondIt) {
  t.midiOut.lookAhead = 40;
  t->screen.set(app::EcranEcoute);
  int n = 0;
  bool finir = false;
  Lecteur lecteur{[&] {
    t->midiOut.EnvoyerMidi(144, 60 + n, 0);
    t->midiOut.EnvoyerMidi(144, 60 + ++n, 100);
    t->tick.AttenteMs = 100;
    if (finir) {
      t->midiOut.EnvoyerMidi(144, 60 + n, 0);
      tk().arreter();
    }
  }};
  tk().PlayDur = &lecteur;
  t.midiOut.timed.clear();
  tk().demarrer(100);
  while (t.clock.now < 1000 + 380) t.timer.tick();
  // The step due at 1400 was handed over at 1360 or later.
  ASSERT_EQ(n, 4);
  tk().arreter();
  using T = plat::RecordingMidiOut::Timed;
  const std::vector<T> attendu{{1100, {144, 60, 0}}, {1100, {144, 61, 100}}, {1200, {144, 61, 0}},
                               {1200, {144, 62, 100}}, {1300, {144, 62, 0}}, {1300, {144, 63, 100}},
                               {1380, {144, 63, 0}}};
  EXPECT_EQ(t.midiOut.timed, attendu);
  EXPECT_EQ(t.midiOut.cancels, std::vector<int64_t>{1380});

  // The player stops itself in its step due at 1500: its own messages stay.
  t.midiOut.timed.clear();
  t.midiOut.cancels.clear();
  finir = true;
  tk().demarrer(100);
  while (t.timer.on && t.clock.now < 2000) t.timer.tick();
  EXPECT_EQ(t.midiOut.cancels, std::vector<int64_t>{1480});
  EXPECT_EQ(t.midiOut.timed, (std::vector<T>{{1480, {144, 64, 0}}, {1480, {144, 65, 100}}, {1480, {144, 65, 0}}}));
}

TEST_F(TickFixture, OtherScreensIgnoreTheTick) {
  t->screen.set(app::EcranVelocites);
  int pas = 0;
  Lecteur lecteur{[&] { ++pas; }};
  tk().PlayMldAccpt = &lecteur;
  tk().PlayDur = &lecteur;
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

// Systems whose ticks do not come when asked: a tick that comes `ecart` ms
// after the one before, or a single stall of the user-interface thread.
struct TicksIrreguliers {
  const char* nom;
  int ecart;
  bool uneFois;  // one stall in the middle, the other ticks when asked
};
const TicksIrreguliers kIrreguliers[] = {
    {"ticks 3 ms apart", 3, false}, {"ticks 5 ms apart", 5, false}, {"ticks 6 ms apart", 6, false},
    {"ticks 7 ms apart", 7, false}, {"a 200 ms stall", 200, true},
};

// Five minutes of 125 ms steps of the listening player from `t0`; the clock
// at each step. `ecartApres(n, pas)` gives the time before the next tick
// (0: when asked), knowing the ticks given and whether the last one stepped.
std::vector<int64_t> cinqMinutesDePas(const std::function<int(int, bool)>& ecartApres) {
  constexpr size_t kPas = 5 * 60 * 1000 / 125;
  TestApp u;
  u.clock.now = 1000;
  u->screen.set(app::EcranEcoute);
  std::vector<int64_t> pas;
  Lecteur lecteur{[&] {
    pas.push_back(u.clock.now);
    u->tick.AttenteMs = 125;
    if (pas.size() == kPas) u->tick.arreter();
  }};
  u->tick.PlayDur = &lecteur;
  u->tick.demarrer(125);
  bool aAgi = false;
  for (int n = 0; u.timer.on && n < 1000000; ++n) {
    const size_t avant = pas.size();
    const int ecart = ecartApres(n, aAgi);
    if (ecart > 0) u.timer.tickAfter(ecart);
    else u.timer.tick();
    aAgi = pas.size() > avant;
  }
  EXPECT_EQ(pas.size(), kPas);
  return pas;
}

// How late each step came after its due time (negative: early).
std::vector<int64_t> retards(const std::vector<int64_t>& pas, int64_t debut) {
  std::vector<int64_t> r;
  for (size_t k = 0; k < pas.size(); ++k) r.push_back(pas[k] - (debut + 125 * static_cast<int64_t>(k + 1)));
  return r;
}

TEST(TimerSchedule, PlayerStepsKeepTheirScheduleOnALateSystem) {
  for (const TicksIrreguliers& c : kIrreguliers) {
    SCOPED_TRACE(c.nom);
    // Late ticks now and then: the tick after each step (its own work made
    // it late), or one stall half-way through; the others come when asked.
    const std::vector<int64_t> r = retards(cinqMinutesDePas([&c](int n, bool aAgi) {
      if (c.uneFois) return n == 20000 ? c.ecart : 0;
      return aAgi ? c.ecart : 0;
    }), 1000);
    ASSERT_FALSE(r.empty());
    EXPECT_GE(*std::min_element(r.begin(), r.end()), 0) << "no step comes early";
    EXPECT_LE(r.back(), 1) << "the last onset keeps its schedule";
    if (c.uneFois) continue;
    // Every tick `ecart` ms apart, whatever is asked: a step can come no
    // nearer its due time than the ticks allow, but it never drifts.
    const std::vector<int64_t> grossiers = retards(cinqMinutesDePas([&c](int, bool) { return c.ecart; }), 1000);
    ASSERT_FALSE(grossiers.empty());
    EXPECT_GE(*std::min_element(grossiers.begin(), grossiers.end()), 0);
    EXPECT_LT(*std::max_element(grossiers.begin(), grossiers.end()), c.ecart);
  }
}

TEST(TimerSchedule, RecordingClockCountsTheTimeOfIrregularTicks) {
  for (const TicksIrreguliers& c : kIrreguliers) {
    SCOPED_TRACE(c.nom);
    TestApp u;
    u.clock.now = 1000;
    u->screen.set(app::EcranEnregistrementPianiste);
    u->tick.TicsDepuisEvt = 0;
    u->tick.demarrer(0);
    int faux = 0;  // ticks after which the clock is not the time passed, in 4 ms units
    for (int n = 1; n <= 75000; ++n) {
      u.timer.tickAfter(c.uneFois ? (n == 100 ? c.ecart : 4) : c.ecart);
      if (u->tick.TicsDepuisEvt != (u.clock.now - 1000) / 4) ++faux;
    }
    EXPECT_EQ(faux, 0);
    EXPECT_EQ(u->tick.TicsDepuisEvt, (u.clock.now - 1000) / 4);
  }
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
  Lecteur lecteur{[&] { ++pas; }};
  tk().PlayMldAccpt = &lecteur;
  t.clock.now += 10000;
  tk().demarrer(100);
  for (int i = 0; i < 24; ++i) t.timer.tick();
  EXPECT_EQ(pas, 0);
  t.timer.tick();
  EXPECT_EQ(pas, 1);
}

}  // namespace
