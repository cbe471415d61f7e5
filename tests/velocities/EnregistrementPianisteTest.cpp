// The pianist's recording: start button 15, the MIDI keyboard played through
// the scripted input on a manual clock, then the two buttons of the
// recording screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

struct Msg {
  int s, d1, d2;
};
// 144, 128 and 176 are the MIDI status bytes of note-on, note-off and control change on the first
// channel.
Msg on(int k, int v = 100) { return {144, k, v}; }
Msg off(int k, int v = 64) { return {128, k, v}; }
Msg cc(int c, int v) { return {176, c, v}; }

struct EnregistrementPianiste : ::testing::Test {
  TestApp t;
  // a, s and log are references reached through t, so t must be declared before them.
  app::App& a = *t;
  tl::Song& s = a.song;
  pitch::LogPianiste& log = a.etatPiano.log;

  void SetUp() override {
    t.startUp();
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    a.cmdBoutonClick(0);  // past the splash
    // A named input and the flag below are set before button 15 is pressed, so that the recording
    // finds a keyboard to listen to.
    t.midiIn.names = {"Clavier"};
    a.midiOut.MidiInPresent = true;
    t.clock.now = 1000;
    t.dialogs.shown.clear();
  }
  void demarrer() { a.cmdBoutonClick(15); }
  // A message played at clock time `ms`.
  void jouer(int64_t ms, Msg m) {
    // The clock is moved before the message is delivered, since the durations are worked out from
    // the time at which a message arrives.
    t.clock.now = ms;
    t.midiIn.deliver(m.s, m.d1, m.d2);
  }
  void jouer(const std::vector<Msg>& msgs) {
    // Messages follow one another at 100 ms: from the clock's start at 1000, the first is played
    // at 1100 and the second at 1200.
    for (const Msg& m : msgs) jouer(t.clock.now + 100, m);
  }
  std::vector<std::string> ligne(int32_t r) {
    std::vector<std::string> v;
    // Column 0 is included here, so index c of the result is column c of the table.
    for (int c = 0; c <= 7; ++c) v.push_back(s.table.get(r, c));
    return v;
  }
  std::string note(int h) { return tl::libelleNote(h, a.grid.NomsLettres(), a.grid.NomsBemols()); }
  using Ligne = std::vector<std::string>;
};

TEST_F(EnregistrementPianiste, StartAsksThenShowsTheTwoButtonsAndListens) {
  demarrer();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "<1054><1061>");
  EXPECT_EQ(t.dialogs.shown[0].title, "<1053>");
  EXPECT_EQ(t.dialogs.shown[0].buttons, plat::Buttons::OKCancel);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranEnregistrementPianiste);
  EXPECT_TRUE(a.form.menu("mnuSynth").visible);
  // 2 is the state expected while listening. The tests that cancel, stop or discard expect 0.
  EXPECT_EQ(t.midiIn.state(), 2);
  EXPECT_TRUE(t.timer.on);
  // The log holds one entry before a key is played. It becomes the bar row, so a recording of n
  // logged messages gives n + 1 rows.
  EXPECT_EQ(log.NbreLog, 1);
  EXPECT_EQ(log.CapaciteLog, 100000);

  const plat::Control& b0 = a.form.ctl("cmdBouton", 0);
  const plat::Control& b1 = a.form.ctl("cmdBouton", 1);
  EXPECT_EQ(b0.caption, "<1128>");
  EXPECT_EQ(b0.r, (plat::Rect{2000, 2000, 1000, 8000}));
  EXPECT_TRUE(b0.visible);
  EXPECT_EQ(b1.caption, "<1129>");
  EXPECT_EQ(b1.r, (plat::Rect{4500, 2000, 1000, 8000}));
  EXPECT_TRUE(b1.visible);
  // The start screen's buttons must be gone from the form, not just hidden. Buttons 0 and 1 stay
  // because the recording screen uses them again.
  for (int i = 2; i <= 16; ++i) EXPECT_FALSE(a.form.has("cmdBouton", i)) << i;
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(a.form.has("lblLabel", i)) << i;
  EXPECT_FALSE(a.form.ctl("lblLabel", 0).visible);
}

TEST_F(EnregistrementPianiste, CancelAtTheQuestionStaysOnTheStartScreen) {
  // The answer is queued before the click, because the question is asked while the click is
  // handled.
  t.dialogs.answers.push_back(plat::Answer::Cancel);
  demarrer();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_FALSE(t.timer.on);
  EXPECT_TRUE(a.form.has("cmdBouton", 16));
}

TEST_F(EnregistrementPianiste, StoppingAtOnceGivesTheBarLineAlone) {
  demarrer();
  a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  ASSERT_EQ(s.NbreLignes, 1);
  const Ligne l = ligne(1);
  EXPECT_EQ(l[0], "1");
  EXPECT_EQ(l[1], "1");
  EXPECT_EQ(l[2], "F1E");
  EXPECT_EQ(l[3], "1 / 1") << "the bar label as the screen's bar numbering writes it";
  EXPECT_EQ(l[5], "") << "no duration";
  EXPECT_EQ(l[6], "0");
  EXPECT_EQ(s.table.get(2, 2), "");
  // Input and timer are stopped, the recording screen's buttons gone.
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_FALSE(t.timer.on);
  EXPECT_FALSE(a.form.has("cmdBouton", 1));
  // Button 0 stays on the form and is hidden, whereas button 1 is removed.
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).visible);
  EXPECT_EQ(log.NbreLog, 1);
  // The log is cut back from its capacity of 100000 to two elements, the unused index 0 and the
  // first entry.
  EXPECT_EQ(log.LogType.size(), 2u);
  EXPECT_EQ(s.LigneCourante, 1);
  EXPECT_EQ(s.LigneCurseur, 1);
  EXPECT_EQ(a.grid.LignePrecedente(), 1);
}

TEST_F(EnregistrementPianiste, ConvertedRecordingIsUnsavedWorkWithRoomToGrow) {
  demarrer();
  jouer({on(60), off(60)});
  a.cmdBoutonClick(0);
  ASSERT_EQ(s.NbreLignes, 3);
  EXPECT_TRUE(s.Modifie) << "the recording exists nowhere else yet";
  // The table, its marks and their second list are sized by the common rule,
  // not to the recording: rows can be added on the velocities screen.
  EXPECT_GE(s.table.upperRow(), s.NbreLignes + 3000);
  // Row 0 has a mark too, so the list is one longer than the highest row number.
  EXPECT_EQ(s.MarquesLigne.size(), static_cast<size_t>(s.table.upperRow()) + 1);
  EXPECT_EQ(a.velocites.etat.MarquesLigne2.size(), s.MarquesLigne.size());
}

// A note-off carries in column 2 the row of its note-on. The two note-offs of pitch 60 show the
// search going backwards: row 4 finds row 2, and row 6 finds the newer row 5.
TEST_F(EnregistrementPianiste, NoteOffsNameTheNearestEarlierNoteOnOfTheirPitch) {
  demarrer();
  // The sixth message is a note-on with velocity 0, which MIDI treats as a note-off. It becomes
  // row 7 with the function "5", not a new "FA" row.
  jouer({on(60, 70), on(62, 80), off(60, 30), on(60, 90), off(60, 40), {144, 60, 0}, off(64, 50), off(62, 20)});
  a.cmdBoutonClick(0);
  ASSERT_EQ(s.NbreLignes, 9);
  struct Attendu {
    int32_t ligne;
    std::string fct;
    int hauteur;
    std::string velo;
  };
  // Row 7: the key's note-on already had its note-off; row 8: pitch 64 was
  // never pressed.
  for (const Attendu& e : {Attendu{2, "FA", 60, "70"}, Attendu{3, "FA", 62, "80"}, Attendu{4, "2", 60, "30"},
                           Attendu{5, "FA", 60, "90"}, Attendu{6, "5", 60, "40"}, Attendu{7, "5", 60, "0"},
                           Attendu{8, "1", 64, "50"}, Attendu{9, "3", 62, "20"}}) {
    SCOPED_TRACE(e.ligne);
    const Ligne l = ligne(e.ligne);
    EXPECT_EQ(l[0], std::to_string(e.ligne));
    EXPECT_EQ(l[1], "1");
    EXPECT_EQ(l[2], e.fct);
    EXPECT_EQ(l[3], note(e.hauteur));
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[6], e.velo);
    EXPECT_EQ(l[7], "");
  }
}

// Controller 67 is written as pedal 3 and controller 64 as pedal 1. The value 10 gives "Ped*"
// although it is not zero, so a release does not need a zero.
TEST_F(EnregistrementPianiste, PedalsKeepTheirNumberAndValue) {
  demarrer();
  jouer({cc(67, 100), cc(67, 0), cc(64, 127), cc(7, 90), cc(64, 10)});
  a.cmdBoutonClick(0);
  ASSERT_EQ(s.NbreLignes, 5) << "the volume controller is not logged";
  const std::vector<Ligne> attendu = {{"Ped", "3", "100"}, {"Ped*", "3", "0"}, {"Ped", "1", "127"}, {"Ped*", "1", "10"}};
  for (int32_t r = 2; r <= 5; ++r) {
    const Ligne l = ligne(r);
    EXPECT_EQ((Ligne{l[2], l[3], l[6]}), attendu[static_cast<size_t>(r - 2)]) << r;
    EXPECT_EQ(l[1], "1");
  }
}

TEST_F(EnregistrementPianiste, DurationsFollowTheClockWhenTicksComeLate) {
  demarrer();
  // The timer ticks seldom and at odd times; the events' times decide.
  t.timer.tickAfter(350);
  t.timer.tickAfter(150);
  jouer(1500, on(60));  // the wait before the first event is not kept
  t.timer.tickAfter(437);
  // 500 ms make 240 units, or 0.48 a millisecond. So 130 ms give 62.4, written 62, 1 ms gives 0,
  // and 1000 ms give 480. A duration is put on the row of the event that begins it.
  jouer(2000, on(64));  // 500 ms: a quarter note
  t.timer.tickAfter(9);
  jouer(2130, off(60));  // 130 ms
  jouer(2131, off(64));  // 1 ms
  t.timer.tickAfter(1000);
  jouer(3131, on(67));  // 1 s, the last event: no duration
  a.cmdBoutonClick(0);
  ASSERT_EQ(s.NbreLignes, 6);
  std::vector<std::string> durees;
  for (int32_t r = 1; r <= 6; ++r) durees.push_back(s.table.get(r, 5));
  EXPECT_EQ(durees, (std::vector<std::string>{"", "240", "62", "0", "480", ""}));
}

TEST_F(EnregistrementPianiste, StopAndCancelDiscardsTheRecording) {
  demarrer();
  jouer({on(60), off(60)});
  a.cmdBoutonClick(1);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_FALSE(t.timer.on);
  EXPECT_EQ(log.NbreLog, 1);
  EXPECT_EQ(log.LogType.size(), 2u);
  EXPECT_FALSE(s.Modifie);
  // The keyboard is no longer heard.
  jouer({on(62)});
  // A count still at 1 shows that the late key was not appended to the emptied log.
  EXPECT_EQ(log.NbreLog, 1);
}

}  // namespace
