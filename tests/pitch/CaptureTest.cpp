// The capture at the MIDI keyboard, driven as the device drives it: Record
// starts the scripted input, then messages arrive one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Traduire.h"
#include "midi/Voice.h"
#include "support/PianoPret.h"

namespace {

using testing_support::TestApp;
using pitch::CapturePiano;

// A raw MIDI message as the device hands it over: status byte, then two data bytes. The order
// matters, since tests also write messages by hand, such as {144, 60, 0}.
struct Msg {
  int s, d1, d2;
};
// The status values are those of MIDI channel 1: 144 note-on, 128 note-off, 176 control change.
// Tests add 1 by hand (145, 129) when they want channel 2.
Msg on(int k, int v = 100) { return {144, k, v}; }
Msg off(int k, int v = 64) { return {128, k, v}; }
Msg cc(int c, int v) { return {176, c, v}; }

// The piano screen as its set-up leaves it, Record not yet clicked.
struct EcranPianoPret {
  // `t` must stay declared first: members are initialised in declaration order, and `a` and `e`
  // are references reached through it.
  TestApp t;
  app::App& a = *t;
  pitch::EtatPiano& e = a.etatPiano;

  EcranPianoPret() {
    t.startUp();
    t.wave.opened = true;
    // Track 2 is free (the opening of a free track has tests of its own).
    testing_support::ecranPianoPret(t);
    a.form.ctl("optContinuerPiste").value = true;
    // The tests read buttons 0 to 5, so the further instances must be loaded before Record is
    // clicked.
    for (int i = 1; i <= 10; ++i) a.form.load("cmdBouton", i).visible = true;
    // Anything shown during the set-up is dropped here, so a test that counts dialogs sees only
    // its own.
    t.dialogs.shown.clear();
  }

  // The track in hand is the free track `n`, selected in the list.
  void pisteLibre(int n) {
    // Count and track in hand get the same number because the free track is the last one. List
    // rows count from 0, so track 2 is row 1.
    e.NbrePistes = e.PisteCourante = n;
    a.Traduire();
    a.form.ctl("lstListe").listIndex = n - 1;
  }
  // The same click starts the capture or, when it is running, stops it; tests call this twice for
  // a full start and stop.
  void record() { a.controlClicks.at("cmdRecord")(0); }
  void jouer(const std::vector<Msg>& msgs) {
    for (const Msg& m : msgs) t.midiIn.deliver(m.s, m.d1, m.d2);
  }
  // Gives the codes of a track as plain ints to compare with a literal list. A track number beyond
  // the stored ones yields an empty list instead of an index past the end.
  std::vector<int> codes(int piste = 1) {
    if (piste >= static_cast<int>(e.enr.CodesPiste.size())) return {};
    const auto& v = e.enr.CodesPiste[static_cast<size_t>(piste)];
    return {v.begin(), v.end()};
  }
  // Counts how often a signal was heard: each signal is known by the start and end of its segment
  // in the wave, so the plays with exactly that pair are counted.
  int joues(midi::ItemVoix item) {
    const midi::Segment s = midi::segmentVoix(item, 0);
    return static_cast<int>(std::count(t.wave.played.begin(), t.wave.played.end(), std::pair{s.debut, s.fin}));
  }
};

// GoogleTest builds a new fixture for each TEST_F, so every one starts with a fresh application,
// and inheriting lets the test bodies use the helpers and `a`, `e`, `t` directly.
class Capture : public ::testing::Test, public EcranPianoPret {};

// What the pianist does and what the track then holds.
struct Geste {
  const char* nom;
  std::vector<Msg> msgs;
  // A positive code is a press of that key, a negative one its release.
  std::vector<int> codes;
  // The counter starts at 1, so 1 means no bar line was kept and 2 means one was.
  int mesure;           // the bar counter afterwards
  int marques;          // the track's mark count
  int repos, alertes;   // rest and warning signals heard
};

// Keys 24 and 106 are the extreme keys here: tapped alone they give commands, held under other
// keys they belong to a chord. In the last row 24 and 60 go down, and the release of 60 closes the
// chord, storing -60 and -24 at once. The later press of 62 is stored, but neither its release nor
// the real release of 24 adds a code.
TEST(CaptureGestes, GesturesBecomeCodesBarsAndSignals) {
  const Msg n60 = on(60), f60 = off(60);
  auto tape = [](int k) { return std::vector<Msg>{on(k), off(k)}; };
  // Joins the groups of messages in order, so that a row can mix single notes with whole taps.
  auto suite = [](std::initializer_list<std::vector<Msg>> parts) {
    std::vector<Msg> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  // Gestures are stored as repeated taps, in the counts the decoder tests read back: a rest is two
  // taps (6, -6, 6, -6, or with 7 when it directly follows another rest, or with 3 for the sustain
  // pedal), a warning four. A lone tap of 24 keeps 24, -24 and moves the bar counter from 1 to 2.
  // Two or three taps disappear at the next key, leaving 60, -60, 62, while four stay and sound
  // the warning.
  const std::vector<Geste> gestes = {
      {"ordinary key", {n60, f60}, {60, -60}, 1, 1, 0, 0},
      {"note-on at velocity 0 is a release", {n60, {144, 60, 0}}, {60, -60}, 1, 1, 0, 0},
      {"one tap is a bar line", suite({{n60, f60}, tape(24)}), {60, -60, 24, -24}, 2, 2, 0, 0},
      {"one tap of the high key", suite({{n60, f60}, tape(106), {on(62)}}), {60, -60, 106, -106, 62}, 2, 2, 0, 0},
      {"two taps withdrawn by the next key", suite({{n60, f60}, tape(24), tape(24), {on(62)}}), {60, -60, 62}, 1, 1,
       0, 0},
      {"three taps withdrawn by the next key", suite({{n60, f60}, tape(24), tape(24), tape(24), {on(62)}}),
       {60, -60, 62}, 1, 1, 0, 0},
      {"four taps are a warning, all kept", suite({{n60, f60}, tape(24), tape(24), tape(24), tape(24), {on(62)}}),
       {60, -60, 24, -24, 24, -24, 24, -24, 24, -24, 62}, 1, 1, 0, 1},
      {"two extreme keys are a rest", {n60, f60, on(24), on(106), off(24), off(106)}, {60, -60, 6, -6, 6, -6}, 1, 1,
       1, 0},
      {"two rests in a row alternate", {n60, f60, on(24), on(106), off(24), off(106), on(106), on(24), off(24), off(106)},
       {60, -60, 6, -6, 6, -6, 7, -7, 7, -7}, 1, 1, 2, 0},
      {"sustain pedal down and up is a rest", {n60, f60, cc(64, 127), cc(64, 0)}, {60, -60, 3, -3, 3, -3}, 1, 1, 1, 0},
      {"sustain down twice signals once", {cc(64, 127), cc(64, 100), cc(64, 0)}, {3, -3, 3, -3}, 1, 1, 1, 0},
      {"sustain up without down stores nothing", {n60, f60, cc(64, 0)}, {60, -60}, 1, 1, 0, 0},
      {"soft pedal is a warning", {cc(67, 127), cc(67, 0)}, {4, -4, 4, -4, 4, -4, 4, -4}, 1, 1, 0, 1},
      {"other controllers are ignored", {cc(7, 100), {224, 0, 64}, {192, 5, 0}, n60}, {60}, 1, 1, 0, 0},
      {"chord held on an extreme key", {on(24), n60, on(64), f60, off(64), off(24)}, {24, 60, 64, -60, -64, -24}, 1,
       1, 0, 0},
      {"keys after the chord closed keep no release", {on(24), n60, f60, on(62), off(62), off(24)},
       {24, 60, -60, -24, 62}, 1, 1, 0, 0},
  };
  for (const Geste& g : gestes) {
    SCOPED_TRACE(g.nom);
    EcranPianoPret p;  // the capture's state carries over between messages
    p.record();
    p.jouer(g.msgs);
    EXPECT_EQ(p.codes(), g.codes);
    EXPECT_EQ(p.e.NumeroMesure, g.mesure);
    // Slot 0 of a track's bar marks holds their count, which is 1 before any bar line is played.
    EXPECT_EQ(p.e.enr.barre(1, 0), g.marques);
    EXPECT_EQ(p.joues(midi::ItemVoix::Silence), g.repos);
    EXPECT_EQ(p.joues(midi::ItemVoix::Avertissement), g.alertes);
  }
}

// After the first tap the counter reads 2 and mark 2 is filled. The second tap must undo all of
// it: caption, count, the mark itself and the index, or a stale mark would remain behind the
// count.
TEST_F(Capture, TapShowsTheBarCounterAndASecondTapTakesItBack) {
  record();
  jouer({on(60), off(60), on(24), off(24)});
  EXPECT_EQ(a.form.ctl("lblMax").caption, a.texts[924] + " 2");
  EXPECT_EQ(e.enr.barre(1, 2), 2);
  jouer({on(24), off(24)});
  EXPECT_EQ(a.form.ctl("lblMax").caption, a.texts[924] + " 1");
  EXPECT_EQ(e.enr.barre(1, 0), 1);
  EXPECT_EQ(e.enr.barre(1, 2), 0);
  EXPECT_EQ(e.IndexBarre, 1);
}

// The velocity struck is not echoed: 30 on key 60 comes out as 82, and 10 on key 106 as 92.
// Releases go out with velocity 0 in the form they came, as note-on or note-off, and the channel
// is kept (145 stays 145). The pedal message is not echoed at all.
TEST_F(Capture, EchoAtFixedVelocitiesReleasesAtZero) {
  record();
  jouer({on(60, 30), {144, 60, 0}, on(106, 10), off(106, 0), {145, 50, 127}, cc(64, 127)});
  using M = plat::RecordingMidiOut::Msg;
  const std::vector<M> attendu = {{144, 60, 82}, {144, 60, 0}, {144, 106, 92}, {128, 106, 0}, {145, 50, 82}};
  EXPECT_EQ(t.midiOut.messages(), attendu);
}

TEST_F(Capture, FirstReleaseOpensTheFreeTrack) {
  pisteLibre(1);
  record();
  jouer({on(60)});
  // The press alone leaves the track count and the modified flag as they were; only the release
  // opens the track.
  EXPECT_EQ(e.NbrePistes, 1);
  EXPECT_FALSE(a.song.Modifie);
  // A value other than 1 is forced here, so that the return to 1 below can only come from opening
  // the track.
  e.NumeroMesure = 5;
  jouer({off(60)});
  EXPECT_EQ(e.NbrePistes, 2);
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(e.NumeroMesure, 1);
  EXPECT_EQ(e.IndexBarre, 1);
  EXPECT_TRUE(a.form.ctl("optContinuerPiste").value);
  EXPECT_FALSE(a.form.ctl("optPisteVierge").value);
  EXPECT_EQ(codes(), (std::vector<int>{60, -60}));
  EXPECT_EQ(a.form.ctl("lstListe").items, app::lignesPistes(a.texts, 2));
  // Track 1 stays selected although a new free track now follows it in the list.
  EXPECT_EQ(a.form.ctl("lstListe").listIndex, 0);
  // The track is open now: the next release opens no other.
  jouer({on(62), off(62)});
  EXPECT_EQ(e.NbrePistes, 2);
}

// Pressing the pedal is enough, with no key released, and the list gains its line for the new free
// track as well.
TEST_F(Capture, SustainPedalOpensTheFreeTrackToo) {
  pisteLibre(1);
  record();
  jouer({cc(64, 127)});
  EXPECT_EQ(e.NbrePistes, 2);
  EXPECT_EQ(a.form.ctl("lstListe").items, app::lignesPistes(a.texts, 2));
}

TEST_F(Capture, WritingTheTrackFromItsStartTakesEffectAtTheNextMessage) {
  e.enr.CodesPiste[1] = {60, -60, 62, -62};
  e.NbrePistes = 2;
  e.PisteCourante = 2;
  a.Traduire();
  // The user chose track 1 with "Ecrire la Piste depuis le début".
  a.form.ctl("lstListe").listIndex = 0;
  a.form.ctl("optPisteVierge").value = true;
  a.form.ctl("optContinuerPiste").value = false;
  // The choice of a track stays pending under this flag until a message arrives, while
  // `PisteCourante` still names the old track.
  e.ChoixPisteEnAttente = true;
  record();
  // Starting the input erases nothing yet: the four old codes go when the first message takes the
  // track over, and that message's own code, 64, is then the only one.
  EXPECT_EQ(codes(1).size(), 4u);
  jouer({on(64)});
  EXPECT_EQ(e.PisteCourante, 1);
  EXPECT_FALSE(e.ChoixPisteEnAttente);
  EXPECT_EQ(codes(1), (std::vector<int>{64}));
  EXPECT_EQ(a.form.ctl("lblLabelPiste").caption, a.texts[5] + "\r\n" + a.texts[6]);
}

TEST_F(Capture, ContinuingAChosenTrackKeepsItsCodes) {
  e.enr.CodesPiste[1] = {60, -60};
  e.NbrePistes = 2;
  e.PisteCourante = 2;
  a.Traduire();
  a.form.ctl("lstListe").listIndex = 0;
  e.ChoixPisteEnAttente = true;
  record();
  // A program change does not take the track over; any other controller does.
  jouer({{192, 3, 0}});
  EXPECT_EQ(e.PisteCourante, 2);
  // Controller 7 stores no code, yet it completes the pending choice, so the track in hand becomes
  // 1 before any key is played.
  jouer({cc(7, 100)});
  EXPECT_EQ(e.PisteCourante, 1);
  jouer({on(62)});
  // The new code goes after the old ones, because "continue" is selected and not "write from the
  // start".
  EXPECT_EQ(codes(1), (std::vector<int>{60, -60, 62}));
}

TEST_F(Capture, FullTrackStopsTheInputAndSays424) {
  // Leaves room for exactly one code. The press of 61 takes it, and the input still runs (state 2)
  // with the track full.
  e.enr.CodesPiste[1].assign(pitch::EnregistrementPiano::kCodesParPiste - 1, 60);
  e.NbrePistes = 2;
  a.Traduire();
  a.form.ctl("lstListe").listIndex = 0;
  record();
  jouer({on(61)});
  EXPECT_EQ(e.enr.NbreCodesPiste(1), pitch::EnregistrementPiano::kCodesParPiste);
  EXPECT_EQ(t.midiIn.state(), 2);
  // The count is read before the overflowing messages, so that the difference below is theirs
  // alone.
  const int bips = t.dialogs.beeps;
  // Only the first of these three messages finds the input running: it stops it with one beep and
  // one dialog. The other two arrive at a stopped input, hence no second beep or message.
  jouer({off(61), on(62), off(62)});
  EXPECT_EQ(e.enr.NbreCodesPiste(1), pitch::EnregistrementPiano::kCodesParPiste);
  EXPECT_EQ(t.dialogs.beeps, bips + 1);
  EXPECT_EQ(t.midiIn.state(), 0);
  const std::vector<std::string> messages = t.dialogs.messages();
  // A fatal check, since back() on an empty list is undefined.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), a.texts[424]);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), a.texts[424]), 1);
  // The screen is usable again; Record keeps its colour until clicked.
  EXPECT_TRUE(a.form.ctl("cmdRecord").visible);
  EXPECT_EQ(a.form.ctl("cmdRecord").backColor, CapturePiano::kRougeRecord);
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(a.form.ctl("cmdBouton", i).enabled) << i;
  EXPECT_TRUE(a.form.menu("mnuOuvrirPit").enabled);
  EXPECT_TRUE(a.form.menu("mnuSynth").enabled);
}

TEST_F(Capture, FullTrackMidGestureStoresNoPartOfIt) {
  // Leaves room for two codes, while a pedal rest needs four (3, -3, 3, -3). The track ends
  // exactly full, on -3, and the input is stopped.
  e.enr.CodesPiste[1].assign(pitch::EnregistrementPiano::kCodesParPiste - 2, 60);
  record();
  jouer({cc(64, 127), cc(64, 0)});
  EXPECT_EQ(e.enr.NbreCodesPiste(1), pitch::EnregistrementPiano::kCodesParPiste);
  EXPECT_EQ(codes().back(), -3);
  EXPECT_EQ(t.midiIn.state(), 0);
}

// The input is opened by hand because Record plays no part on these screens. The last press wins,
// on whatever channel: 30, then 101 on channel 2, gives 101, and the release of 40 changes
// nothing. Keys are neither echoed nor stored as codes.
TEST_F(Capture, CalibrationScreensTakeTheKeyPlayed) {
  for (int ecran : {app::EcranExtremesBasses, app::EcranExtremesHautes}) {
    a.screen.EcranCourant = ecran;
    t.midiIn.open();
    t.midiIn.start();
    jouer({on(30), off(30, 0), {145, 101, 80}, {129, 40, 0}});
    EXPECT_EQ(a.gridKeys.NoteExtremeChoisie(), 101);
    EXPECT_TRUE(t.midiOut.messages().empty());
    EXPECT_TRUE(codes().empty());
  }
}

TEST_F(Capture, PianistLogEntriesAndTheirDelays) {
  a.midiOut.MidiInPresent = false;  // logged all the same
  a.screen.EcranCourant = app::EcranEnregistrementPianiste;
  e.log.demarrer();
  t.clock.now = 1000;
  // Each delay is measured from this time, so it must match the clock for the first delay to be
  // predictable.
  e.tempsDernierLog = 1000;
  t.midiIn.open();
  t.midiIn.start();
  struct Pas {
    int64_t temps;
    Msg m;
  };
  const std::vector<Pas> pas = {{1010, on(60, 70)},     {1013, {144, 60, 0}}, {1021, off(62, 40)}, {1030, cc(64, 100)},
                                {1031, cc(7, 100)},     {1040, cc(67, 10)},   {1042, {224, 0, 64}}, {1050, cc(64, 64)}};
  for (const Pas& p : pas) {
    t.clock.now = p.temps;
    jouer({p.m});
  }
  const pitch::LogPianiste& l = e.log;
  // Six of the eight messages are logged; the first entry goes to index 2, so the last is 7, and
  // the loop below reads at i + 2.
  ASSERT_EQ(l.NbreLog, 7);
  const std::vector<std::string> types = {"NoteOn", "Noff", "Noff", "Ped", "Ped*", "Ped"};
  const std::vector<int> d1 = {60, 60, 62, 1, 3, 1}, d2 = {70, 0, 40, 100, 10, 64};
  // A delay is the elapsed clock time divided by 4: 1000 to 1010 gives 2.5, 1010 to 1013 gives
  // 0.75. Ignored messages do not reset the reference, so the entry at 1040 counts from 1030 and
  // not from the controller 7 message at 1031.
  const std::vector<double> delais = {2.5, 0.75, 2.0, 2.25, 2.5, 2.5};
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.LogType[i + 2], types[i]);
    EXPECT_EQ(l.LogData1[i + 2], d1[i]);
    EXPECT_EQ(l.LogData2[i + 2], d2[i]);
    EXPECT_DOUBLE_EQ(l.LogDelai[i + 2], delais[i]);
  }
  EXPECT_TRUE(t.midiOut.messages().empty());
}

TEST_F(Capture, PianistLogGrowsKeepingItsEntries) {
  a.screen.EcranCourant = app::EcranEnregistrementPianiste;
  e.log.demarrer();
  e.log.LogData1[5] = 77;
  // Puts the log just below its growth limit. With a capacity of 100000 the count is 99899; the
  // first press makes it 99900 and nothing grows, the second makes it 99901 and the capacity rises
  // by 20000.
  e.log.NbreLog = e.log.CapaciteLog - 101;
  t.midiIn.open();
  t.midiIn.start();
  jouer({on(60)});
  EXPECT_EQ(e.log.CapaciteLog, 100000);
  jouer({on(61)});
  EXPECT_EQ(e.log.CapaciteLog, 120000);
  // The arrays have one element more than the capacity, so that the capacity itself is a valid
  // index.
  EXPECT_EQ(e.log.LogData1.size(), 120001u);
  EXPECT_EQ(e.log.LogData1[5], 77);
  EXPECT_EQ(e.log.LogData1[static_cast<size_t>(e.log.NbreLog)], 61);
}

// The log is not started here, so the handler itself must provide the storage before it writes its
// first entry, again at index 2.
TEST_F(Capture, PianistLogWithoutAStartedRecordingMakesRoom) {
  a.screen.EcranCourant = app::EcranEnregistrementPianiste;
  t.midiIn.open();
  t.midiIn.start();
  jouer({on(60)});
  EXPECT_EQ(e.log.NbreLog, 2);
  EXPECT_EQ(e.log.LogType[2], "NoteOn");
}

TEST_F(Capture, RecordStartsAndStops) {
  record();
  plat::Control& rec = a.form.ctl("cmdRecord");
  EXPECT_EQ(t.midiIn.state(), 2);
  EXPECT_EQ(rec.backColor, CapturePiano::kRougeRecord);
  // The "&" marks the access key, which is the letter o in both captions, so the same shortcut
  // starts and stops.
  EXPECT_EQ(rec.caption, "Stop rec&ording");
  EXPECT_TRUE(rec.visible);
  EXPECT_EQ(a.form.focus, "cmdRecord");
  for (int i = 0; i <= 5; ++i) EXPECT_FALSE(a.form.ctl("cmdBouton", i).enabled) << i;
  for (const char* m : {"mnuOuvrirPit", "mnuSousPit", "mnuSousSco", "mnuSynth", "mnuNouveauPia"})
    EXPECT_FALSE(a.form.menu(m).enabled) << m;
  EXPECT_FALSE(a.form.menu("mnuFichierRecent", 0).enabled);

  // The last key is left down on purpose: stopping must work with a note still held.
  jouer({on(60), off(60), on(62)});
  record();
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_EQ(rec.backColor, CapturePiano::kVertRecord);
  EXPECT_EQ(rec.caption, "Rec&ord");
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(a.form.ctl("cmdBouton", i).enabled) << i;
  EXPECT_TRUE(a.form.menu("mnuSynth").enabled);
  EXPECT_EQ(e.NbrePistes, 2);  // the track in hand is not the free one: no track added
}

// The last track holds a code when the recording stops, so a new free track is added after it. The
// track in hand stays 2 while the count becomes 3, which is why the second start and stop adds
// nothing.
TEST_F(Capture, StoppingWithCodesInTheFreeTrackAddsATrack) {
  pisteLibre(2);
  record();
  jouer({on(60)});  // a press only: the free track is not opened yet
  record();
  EXPECT_EQ(e.NbrePistes, 3);
  record();
  record();  // the track in hand is no longer the last one: no other track
  EXPECT_EQ(e.NbrePistes, 3);
}

TEST_F(Capture, RecordRefusesWithoutInputOrExtremes) {
  struct Cas {
    const char* nom;
    bool entree, extremes;
    int texte, titre;
  };
  // Each case breaks one condition and meets the other, so the dialog shown can only come from
  // that condition.
  for (const Cas& c : {Cas{"no MIDI in device", false, true, 574, 572}, Cas{"extremes unknown", true, false, 68, 67}}) {
    SCOPED_TRACE(c.nom);
    a.midiOut.MidiInPresent = c.entree;
    e.NotesExtremesConnues = c.extremes;
    t.dialogs.shown.clear();
    record();
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[c.texte]);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[c.titre]);
    // Without this check a missing text would go unnoticed, as an empty dialog would equal an
    // empty string.
    EXPECT_FALSE(a.texts[c.texte].empty());
    EXPECT_EQ(t.midiIn.state(), 0);
    EXPECT_EQ(a.form.ctl("cmdRecord").backColor, CapturePiano::kVertRecord);
    EXPECT_TRUE(a.form.ctl("cmdBouton", 0).enabled);
    // Keys played after the refusal must leave no trace, because the input was never started.
    jouer({on(60), off(60)});
    EXPECT_TRUE(codes().empty());
  }
}

TEST_F(Capture, RecordWithoutOutputShowsTheDeviceDialogFirst) {
  a.midiOut.MidiOutPret = false;
  t.midiOut.open_ = false;
  // Queues the accepting answer that the device dialog returns; Record then carries on and starts
  // the input in the same click.
  t.dialogs.devices.push_back({true, 0, 0});
  record();
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown[0].kind, "device");
  EXPECT_EQ(t.midiIn.state(), 2);
}

// Unlike a second click on Record, which turns the button green, this way of stopping leaves it
// red. The menus, buttons and focus come back all the same.
TEST_F(Capture, LabelClickEndsTheCapture) {
  pisteLibre(2);
  record();
  jouer({on(60)});
  // Shown first, so that the check below proves the click hid it.
  a.form.ctl("lblLabel", 0).visible = true;
  a.controlClicks.at("lblLabel")(0);
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_EQ(e.NbrePistes, 3);  // the last track held a code
  EXPECT_FALSE(a.form.ctl("lblLabel", 0).visible);
  EXPECT_TRUE(a.form.ctl("cmdRecord").visible);
  EXPECT_EQ(a.form.ctl("cmdRecord").backColor, CapturePiano::kRougeRecord);
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(a.form.ctl("cmdBouton", i).enabled) << i;
  for (const char* m : {"mnuOuvrirPit", "mnuSousPit", "mnuSynth"}) EXPECT_TRUE(a.form.menu(m).enabled) << m;
  EXPECT_EQ(a.form.focus, "cmdRecord");
}

TEST_F(Capture, LabelClickOnAnEmptyLastTrackAddsNone) {
  pisteLibre(2);
  record();
  // The device is taken away after the start, to separate the two effects of the click: the screen
  // is released, but the input state stays as it was.
  a.midiOut.MidiInPresent = false;
  a.controlClicks.at("lblLabel")(3);
  EXPECT_EQ(e.NbrePistes, 2);
  EXPECT_EQ(t.midiIn.state(), 2);  // no input device: the control is not touched
  EXPECT_TRUE(a.form.ctl("cmdBouton", 2).enabled);
}

TEST_F(Capture, LabelClickElsewhereDoesNothing) {
  pisteLibre(1);
  a.screen.EcranCourant = app::EcranDurees;
  // Track 1 is the last one and holds a code, which on the piano screen would add a track; only
  // the current screen prevents it.
  e.enr.CodesPiste[1] = {60};
  a.controlClicks.at("lblLabel")(0);
  EXPECT_EQ(e.NbrePistes, 1);
}

TEST_F(Capture, RecordKeys) {
  record();
  a.controlKeyDown.at("cmdRecord")(-1, 'Q', plat::vk::CtrlMask);
  EXPECT_TRUE(a.gridKeys.drapeaux().ModeCtrlQ);
  // In Ctrl+Q mode "+" is the score pane's: the track stays. The release of
  // Q ends the mode, the pane hidden too.
  const int choix = a.form.ctl("lstListe").listIndex;
  a.controlKeyPress.at("cmdRecord")(-1, '+');
  EXPECT_EQ(a.form.ctl("lstListe").listIndex, choix);
  a.controlKeyUp.at("cmdRecord")(-1, 'Q', plat::vk::CtrlMask);
  EXPECT_FALSE(a.gridKeys.drapeaux().ModeCtrlQ);

  // Space pauses: the picture takes the focus; Enter on it stops the input.
  a.controlKeyPress.at("cmdRecord")(-1, ' ');
  EXPECT_FALSE(a.form.ctl("cmdRecord").visible);
  EXPECT_TRUE(a.form.ctl("Picture1").visible);
  EXPECT_EQ(a.form.focus, "Picture1");
  // Any other key on the picture leaves the input running, so a stray press during a pause does
  // not end the recording.
  a.controlKeyPress.at("Picture1")(-1, 'x');
  EXPECT_EQ(t.midiIn.state(), 2);
  a.controlKeyPress.at("Picture1")(-1, plat::vk::Return);
  EXPECT_EQ(t.midiIn.state(), 0);
  EXPECT_FALSE(a.form.ctl("Picture1").visible);
  EXPECT_TRUE(a.form.ctl("cmdRecord").visible);
  EXPECT_EQ(a.form.focus, "cmdRecord");

  // "+" and "-" move the list's selection within its entries.
  plat::Control& liste = a.form.ctl("lstListe");
  a.controlKeyPress.at("cmdRecord")(-1, '-');
  EXPECT_EQ(liste.listIndex, 0);
  a.controlKeyPress.at("cmdRecord")(-1, '+');
  EXPECT_EQ(liste.listIndex, 1);
  // Starting from the last entry, "+" must stay there and not run past the end; "-" stops at 0 in
  // the same way.
  liste.listIndex = static_cast<int>(liste.items.size()) - 1;
  a.controlKeyPress.at("cmdRecord")(-1, '+');
  EXPECT_EQ(liste.listIndex, static_cast<int>(liste.items.size()) - 1);
  EXPECT_EQ(a.form.focus, "cmdRecord");

  // F8 without bar marks on the score leaves the screen as it is.
  a.controlKeyUp.at("cmdRecord")(-1, plat::vk::F8, 0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranSaisiePiano);
}

// On the piano screen the space bar would hide the button and show the picture.
TEST_F(Capture, RecordKeysActOnThePianoScreenOnly) {
  a.screen.EcranCourant = app::EcranDurees;
  a.controlKeyPress.at("cmdRecord")(-1, ' ');
  EXPECT_TRUE(a.form.ctl("cmdRecord").visible);
}

}  // namespace

TEST_F(Capture, F8ListsTheBarsOfTheScoreMarksAndEnterComesBack) {
  // Bar marks on the score pages (the one with "%" is no bar start).
  for (const char* t : {"1", "4 %", "9"}) a.partition.marques.liste.push_back({.TexteInscription = t});
  // Bar 3 must come up selected, which is row 2 of a list counted from 0.
  e.NumeroMesure = 3;
  a.controlKeyUp.at("cmdRecord")(-1, plat::vk::F8, 0);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranListeMesuresPiano);
  const plat::Control& liste = a.form.ctl("lstFct");
  // Nine rows come from the marks "1" and "9": the list runs through all the bars up to the last
  // mark, not just those that have one.
  ASSERT_EQ(liste.items.size(), 9u);
  EXPECT_EQ(liste.items.back(), "9");
  EXPECT_EQ(liste.listIndex, 2);
  EXPECT_EQ(a.form.focus, "lstFct");
  // Enter in the list presses the list's OK: back on the piano screen.
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_EQ(e.NumeroMesure, 1) << "the screen laid out again starts at bar 1";
}
