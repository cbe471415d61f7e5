// The phrase-list player on the application as wired: the per-row arrays of
// the phrases screen filled from a small table, the manual clock and timer
// driving the tick, and the recording MIDI sink stamping each message.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "phrases/LecteurPhrasesTable.h"
#include "platform/FluidSynthCore.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;
using Msg = plat::RecordingMidiOut::Msg;

using Ligne = testing_support::LignePhrases;

// A message and the time it was sent, from the start of the playback.
struct Evt {
  int64_t ms;
  int status, d1, d2;
  bool operator==(const Evt&) const = default;
};

void PrintTo(const Evt& e, std::ostream* os) {
  *os << "{" << e.ms << ", " << e.status << ", " << e.d1 << ", " << e.d2 << "}";
}

struct LecteurFixture : ::testing::Test {
  TestApp t;
  phrases::EtatPhrases& etat() { return t->phrases.etat; }
  phrases::LecteurPhrases& lecteur() { return t->phrases.lecteur; }
  int64_t t0 = 0;

  LecteurFixture() {
    t.startUp();
    t.clock.now = 10000;
    t->midiOut.MidiOutPret = true;
    t->midiOut.ouvrirDepuisEcran();
    t->screen.set(app::EcranPhrases);
    // The controls the phrases screen creates for itself.
    t->form.load("lblLabel", 2);
  }

  // Fills the arrays as the phrases screen does on entry.
  void charger(const std::vector<Ligne>& lignes) { testing_support::chargerPhrases(etat(), t->song, lignes); }

  void regler(const char* partie, bool sonsDifferents = false, int32_t tempo = 120, int32_t offset = 0) {
    etat().PartieJouee = partie;
    etat().SonsDifferents = sonsDifferents;
    t->song.TempoGeneral = tempo;
    etat().OffsetMelodie = offset;
  }

  void demarrer(int32_t ligne = 1) {
    t.midiOut.timed.clear();
    t0 = t.clock.now;
    lecteur().demarrer(ligne);
  }
  // Ticks while the timer runs, up to `ms` after the start.
  void avancer(int64_t ms) {
    while (t.timer.on && t.clock.now - t0 < ms) t.timer.tick();
  }
  std::vector<Evt> journal() const {
    std::vector<Evt> out;
    for (const auto& m : t.midiOut.timed) out.push_back({m.ms - t0, m.msg.status, m.msg.d1, m.msg.d2});
    return out;
  }
  // The log of a whole playback.
  std::vector<Evt> jouer(int32_t ligne = 1, int64_t ms = 20000) {
    demarrer(ligne);
    avancer(ms);
    return journal();
  }
  // The log `attendu` followed, when the part list's Space stopped the
  // playback at the end, by what stops the notes it left sounding.
  std::vector<Evt> avecArret(std::vector<Evt> attendu) {
    if (t->phrases.etat.EnLecture || attendu.empty()) return attendu;
    const int64_t fin = attendu.back().ms;
    std::array<int, 128> canal1{}, canal2{};
    for (const Evt& e : attendu) {
      if (e.status == 144) ++canal1[static_cast<size_t>(e.d1)];
      if (e.status == 145) ++canal2[static_cast<size_t>(e.d1)];
      if (e.status == 128 && canal1[static_cast<size_t>(e.d1)] > 0) --canal1[static_cast<size_t>(e.d1)];
      if (e.status == 129 && canal2[static_cast<size_t>(e.d1)] > 0) --canal2[static_cast<size_t>(e.d1)];
    }
    for (int p = 1; p <= 127; ++p) {
      for (int n = 0; n < canal1[static_cast<size_t>(p)]; ++n) attendu.push_back({fin, 144, p, 0});
      for (int n = 0; n < canal2[static_cast<size_t>(p)]; ++n) attendu.push_back({fin, 145, p, 0});
    }
    for (int c = 0; c < 16; ++c) {
      attendu.push_back({fin, 176 + c, 64, 0});
      attendu.push_back({fin, 176 + c, 67, 0});
    }
    for (int c = 0; c < 16; ++c) attendu.push_back({fin, 176 + c, 123, 0});
    // The part list's Space, which ends the playback, silences both parts
    // once more.
    attendu.push_back({fin, 176, 123, 0});
    attendu.push_back({fin, 177, 123, 0});
    return attendu;
  }
  void verifier(const std::vector<Evt>& joue, const std::vector<Evt>& attendu) {
    EXPECT_EQ(joue, avecArret(attendu));
  }
  plat::Control& label(const char* nom, int index = -1) { return t->form.ctl(nom, index); }
};

// Two onsets of both parts, then a melody+ and an accompaniment+ onset, then
// an accompaniment- note; note-offs refer to their note-on rows.
const std::vector<Ligne> kDeuxParties = {
    {"F1E", 0, 0, 0, "1"},  // 1
    {"FM", 60, 80, 0},      // 2
    {"FA", 48, 60, 240},    // 3
    {"2", 60, 0, 0},        // 4
    {"3", 48, 0, 0},        // 5
    {"FA+", 52, 70, 0},     // 6
    {"FM+", 64, 90, 240},   // 7
    {"6", 52, 0, 0},        // 8
    {"7", 64, 0, 0},        // 9
    {"FA-", 55, 50, 120},   // 10
    {"10", 55, 0, 0},       // 11
};

TEST_F(LecteurFixture, EachPartIsHeardInItsOwnRhythm) {
  struct Cas {
    const char* nom;
    const char* partie;
    bool sonsDifferents;
    int32_t tempo, offset;
    std::vector<Evt> attendu;
  } cas[] = {
      {"Duo, same sounds: FM, FA, FA- heard; melody +15, FA- accented",
       "Duo", false, 120, 0,
       {{0, 144, 60, 95}, {0, 144, 48, 60},
        {500, 128, 60, 80}, {500, 128, 48, 60},
        {1000, 144, 55, 65},
        {1250, 128, 55, 50}}},
      {"Duo, different sounds: melody on channel 2 with its offset, no FA-",
       "Duo", true, 120, 10,
       {{0, 145, 60, 90}, {0, 144, 48, 60},
        {500, 129, 60, 80}, {500, 128, 48, 60}, {500, 144, 52, 70}, {500, 145, 64, 100},
        {1000, 128, 52, 70}, {1000, 129, 64, 90}}},
      {"Mld: the accompaniment's durations keep the rhythm",
       "Mld", false, 120, 0,
       {{0, 144, 60, 95}, {500, 128, 60, 80}, {500, 144, 64, 105}, {1000, 128, 64, 90}}},
      {"Accpt: FA and FA+ on channel 1, no accent",
       "Accpt", false, 120, 0,
       {{0, 144, 48, 60}, {500, 128, 48, 60}, {500, 144, 52, 70}, {1000, 128, 52, 70}}},
      {"Duo at tempo 90: each wait rounded, the schedule their sum",
       "Duo", false, 90, 0,
       {{0, 144, 60, 95}, {0, 144, 48, 60},
        {667, 128, 60, 80}, {667, 128, 48, 60},
        {1334, 144, 55, 65},
        {1667, 128, 55, 50}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(kDeuxParties);
    regler(c.partie, c.sonsDifferents, c.tempo, c.offset);
    verifier(jouer(), c.attendu);
    lecteur().Interrompre();
  }
}

TEST_F(LecteurFixture, FaMinusLosesItsAccentOnlyBesideAnFaPlusOfItsPitch) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> lignes;
    int velocite;  // of the FA- note-on
  } cas[] = {
      {"FA+ of the same pitch in the slice", {{"FA+", 55, 70, 0}, {"FA-", 55, 50, 240}}, 50},
      {"FA+ after it in the slice", {{"FA-", 55, 50, 0}, {"FA+", 55, 70, 240}}, 50},
      {"FA+ and FM+ of the same pitch", {{"FA+", 55, 70, 0}, {"FM+", 55, 70, 0}, {"FA-", 55, 50, 240}}, 65},
      {"FA+ of another pitch", {{"FA+", 57, 70, 0}, {"FA-", 55, 50, 240}}, 65},
      {"FA+ in the slice before", {{"FA+", 55, 70, 240}, {"FA-", 55, 50, 240}}, 65},
      {"alone", {{"FA-", 55, 50, 240}}, 65},
      {"accent capped", {{"FA-", 55, 120, 240}}, 127},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.lignes);
    regler("Duo");
    const std::vector<Evt> j = jouer();
    auto fa = std::find_if(j.begin(), j.end(), [](const Evt& e) { return e.status == 144 && e.d1 == 55; });
    ASSERT_NE(fa, j.end());
    EXPECT_EQ(fa->d2, c.velocite);
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const Evt& e) { return e.status == 144 && e.d2 > 0; }), 1)
        << "FA+ and FM+ are not heard with the same sounds";
    lecteur().Interrompre();
  }
}

TEST_F(LecteurFixture, VelocitiesAreBroughtWithinRangeAsThePartRequires) {
  struct Cas {
    const char* code;
    bool sonsDifferents;
    int32_t offset, velo;
    Msg attendu;
  } cas[] = {
      {"FM", false, 0, 120, {144, 60, 127}},   // 120 + 15
      {"FM", false, 0, -20, {144, 60, 5}},     // -5
      {"FM+", false, 0, 112, {144, 60, 127}},  // Mld hears FM+ (below)
      {"FM", true, -30, 20, {145, 60, 5}},     // -10
      {"FM", true, 30, 110, {145, 60, 127}},   // 140
      {"FM", true, -5, 50, {145, 60, 45}},
      {"FA", false, 0, 0, {144, 60, 0}},       // kept as it is
      {"FA", true, 0, 140, {144, 60, 127}},    // the sender's cap
      {"FA+", true, 0, 40, {144, 60, 40}},
      // A row tagged as melody plays as melody, on channel 1 and unchanged.
      {"FM     :FA", true, 10, 50, {144, 60, 50}},
      {"FM     :FA", false, 0, 50, {144, 60, 50}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.velo));
    charger({{c.code, 60, c.velo, 240}});
    regler(std::string(c.code) == "FM+" ? "Mld" : "Duo", c.sonsDifferents, 120, c.offset);
    verifier(jouer(), {{0, c.attendu.status, c.attendu.d1, c.attendu.d2}});
    lecteur().Interrompre();
  }
}

TEST_F(LecteurFixture, PedalRowsSendTheirControllerAndTheIndicatorAlternates) {
  struct Cas {
    int32_t genre;
    int controleur;  // 0: nothing sent
  } cas[] = {{1, 64}, {2, 66}, {3, 67}, {0, 0}, {4, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.genre);
    charger({{"Ped", c.genre, 0, 0}, {"FM", 60, 80, 240}, {"2", 60, 0, 0}, {"Ped*", c.genre, 0, 0}});
    regler("Duo");
    std::vector<Evt> attendu;
    if (c.controleur) attendu.push_back({0, 176, c.controleur, 127});
    attendu.push_back({0, 144, 60, 95});
    attendu.push_back({500, 128, 60, 80});
    if (c.controleur) attendu.push_back({500, 176, c.controleur, 0});
    verifier(jouer(), attendu);
    lecteur().Interrompre();
  }

  // Two passages in a row: red, then blue, then red again.
  charger({{"Ped", 1, 0, 0},
           {"FM", 60, 80, 240},
           {"Ped*", 1, 0, 0},
           {"Ped", 1, 0, 0},
           {"FM", 62, 80, 240},
           {"Ped*", 1, 0, 0},
           {"Ped", 1, 0, 0},
           {"FM", 64, 80, 240},
           {"FM", 65, 80, 240}});
  regler("Duo");
  etat().CouleurPedaleRouge = true;
  std::vector<uint32_t> couleurs;
  demarrer();
  for (int pas = 0; pas < 3; ++pas) {
    EXPECT_EQ(label("lblLabel", 2).caption, "Pédale");
    EXPECT_EQ(label("lblLabel", 2).foreColor, plat::kWhite);
    couleurs.push_back(label("lblLabel", 2).backColor);
    EXPECT_TRUE(etat().PedaleEnfoncee);
    avancer(t.clock.now - t0 + 500);
  }
  EXPECT_EQ(couleurs, (std::vector<uint32_t>{plat::kBlue, plat::kRed, plat::kBlue}));
  lecteur().Interrompre();
}

// A phrase start between two notes, then an accompaniment note.
const std::vector<Ligne> kPhrase = {
    {"F1E", 0, 0, 0, "1"},  // 1
    {"FM", 60, 80, 240},    // 2
    {"2", 60, 0, 0},        // 3
    {"FR", 0, 0, 0},        // 4
    {"FA", 48, 60, 240},    // 5
    {"5", 48, 0, 0},        // 6
    {"FM", 62, 80, 240},    // 7
    {"7", 62, 0, 0},        // 8
};

TEST_F(LecteurFixture, APhraseStartPauses2000MsAndShowsThePhraseInGreen) {
  struct Cas {
    const char* partie;
    std::vector<Evt> attendu;
  } cas[] = {
      // The accompaniment note comes 2000 ms after the phrase start.
      {"Duo", {{0, 144, 60, 95}, {500, 128, 60, 80}, {2500, 144, 48, 60}, {3000, 128, 48, 60},
               {3000, 144, 62, 95}, {3500, 128, 62, 80}}},
      // The melody waits the pause, then the accompaniment's duration.
      {"Mld", {{0, 144, 60, 95}, {500, 128, 60, 80}, {3000, 144, 62, 95}, {3500, 128, 62, 80}}},
      // Tempo 60: the melody's 1000 ms go by in silence, the pause stays 2000 ms.
      {"Accpt", {{3000, 144, 48, 60}, {4000, 128, 48, 60}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.partie);
    charger(kPhrase);
    regler(c.partie, false, std::string(c.partie) == "Accpt" ? 60 : 120);
    t->song.NumeroPhrase = 1;
    verifier(jouer(), c.attendu);
    lecteur().Interrompre();
  }

  // The label during the pause and after it.
  charger(kPhrase);
  regler("Duo");
  t->song.NumeroPhrase = 1;
  demarrer();
  avancer(500);
  EXPECT_EQ(label("lblMessage2").caption, "Phrase # 2");
  EXPECT_EQ(label("lblMessage2").backColor, plat::kGreen);
  EXPECT_EQ(t->song.NumeroPhrase, 2);
  avancer(2400);
  EXPECT_EQ(label("lblMessage2").backColor, plat::kGreen);
  avancer(2500);
  EXPECT_EQ(label("lblMessage2").backColor, plat::kWindowColour);
  lecteur().Interrompre();
}

TEST_F(LecteurFixture, BarLinesShowTheBarExceptAtTheStartRow) {
  charger({{"F1E", 0, 0, 0, "1"},
           {"FM", 60, 80, 240},
           {"2", 60, 0, 0},
           {"F1E", 0, 0, 0, "12a"},
           {"FR", 0, 0, 0},
           {"FM", 62, 80, 240},
           {"6", 62, 0, 0}});
  regler("Duo");
  t->song.NumeroPhrase = 3;
  label("lblEndroit").caption = "avant";
  label("lblMessage2").caption = "avant";
  t->grid.setPartitionAActualiser(false);
  demarrer();
  EXPECT_EQ(label("lblEndroit").caption, "avant") << "the start row's bar line is passed";
  EXPECT_EQ(label("lblMessage2").caption, "avant");
  EXPECT_FALSE(t->grid.PartitionAActualiser());
  avancer(500);
  EXPECT_EQ(label("lblEndroit").caption, "Mesure = 12a");
  EXPECT_TRUE(t->grid.PartitionAActualiser());
  EXPECT_EQ(t->song.NumeroPhrase, 4) << "the phrase start after the bar line in the same step";
  lecteur().Interrompre();

  // Starting on a phrase start: no pause, no phrase counted.
  charger(kPhrase);
  t->song.NumeroPhrase = 2;
  verifier(jouer(4), {{0, 144, 48, 60}, {500, 128, 48, 60}, {500, 144, 62, 95}, {1000, 128, 62, 80}});
  EXPECT_EQ(t->song.NumeroPhrase, 2);
  lecteur().Interrompre();
}

TEST_F(LecteurFixture, RestsAndRowsNotHeardMarkTimeOnly) {
  charger({{"FMes", 0, 0, 480},  // a time signature's column 5 is no time
           {"FM", 60, 80, 240},
           {"2", 60, 0, 0},
           {"", 0, 0, 240},      // a rest
           {"FArm", 0, 0, 0},
           {"FM", 62, 80, 240},
           {"6", 62, 0, 0}});
  regler("Duo");
  verifier(jouer(), {{0, 144, 60, 95}, {500, 128, 60, 80}, {1000, 144, 62, 95}, {1500, 128, 62, 80}});
  lecteur().Interrompre();

  // A part without a note: only the pedal marks are sent, then the end.
  charger({{"Ped", 1, 0, 0}, {"FA", 48, 60, 240}, {"2", 48, 0, 0}, {"Ped*", 1, 0, 240}, {"FA", 50, 60, 240}});
  regler("Mld");
  verifier(jouer(), {{0, 176, 64, 127}, {500, 176, 64, 0}});
  EXPECT_EQ(t->song.LigneCourante, 5) << "the current row stays within the rows";
  lecteur().Interrompre();
}

TEST_F(LecteurFixture, StartTakesThePedalStateOfTheMarksBeforeIt) {
  charger({{"Ped", 1, 0, 0}, {"FM", 60, 80, 240}, {"Ped*", 1, 0, 0}, {"Ped", 2, 0, 0}, {"FM", 62, 80, 240},
           {"5", 62, 0, 0}});
  regler("Duo");
  demarrer(5);
  EXPECT_TRUE(etat().EnLecture);
  EXPECT_TRUE(etat().PedaleEnfoncee);
  EXPECT_TRUE(etat().PedaleOuverte);
  EXPECT_EQ(etat().NbreEvenementsPedale, 3);
  EXPECT_EQ(std::vector<int32_t>(etat().EvenementsPedale.begin() + 1, etat().EvenementsPedale.begin() + 4),
            (std::vector<int32_t>{-1, -3, -4}));
  EXPECT_EQ(label("lblLabel", 2).caption, "Pédale");
  EXPECT_EQ(journal(), (std::vector<Evt>{{0, 144, 62, 95}})) << "the first step sounds at once";
  EXPECT_TRUE(t.timer.on);
  lecteur().Interrompre();

  // From the release: the pedal is up, then the first step sends the
  // release, the next press (kind 2) and the note.
  demarrer(3);
  EXPECT_FALSE(etat().PedaleOuverte);
  EXPECT_EQ(etat().NbreEvenementsPedale, 2);
  EXPECT_EQ(journal(), (std::vector<Evt>{{0, 176, 64, 0}, {0, 176, 66, 127}, {0, 144, 62, 95}}));
  lecteur().Interrompre();
}

TEST_F(LecteurFixture, InterrompreStopsEveryNoteAndTheTimer) {
  charger(kDeuxParties);
  regler("Duo", true);
  demarrer();
  avancer(500);  // 52 and 64 sound, 64 on channel 2
  etat().EntreeRecue = true;
  etat().PedaleEnfoncee = true;
  t->midiOut.NotesRetenuesPedale[40] = 1;
  t.midiOut.timed.clear();
  t->ports.phrases->Interrompre();  // as the main window does
  std::vector<Msg> attendu{{144, 40, 0}, {144, 52, 0}, {145, 64, 0}};
  for (int c = 0; c < 16; ++c) {
    attendu.push_back({176 + c, 64, 0});
    attendu.push_back({176 + c, 67, 0});
  }
  for (int c = 0; c < 16; ++c) attendu.push_back({176 + c, 123, 0});
  std::vector<Msg> envoye;
  for (const auto& m : t.midiOut.timed) envoye.push_back(m.msg);
  EXPECT_EQ(envoye, attendu);
  EXPECT_FALSE(etat().EnLecture);
  EXPECT_FALSE(t->ports.phrases->phrasesEnLecture());
  EXPECT_FALSE(t.timer.on);
  EXPECT_EQ(t->tick.NbreTicks, 0);
  EXPECT_EQ(t->midiOut.NotesEnCours[52] + t->midiOut.NotesEnCours2[64], 0);
  // The pedal passage held with Enter ends at the current row.
  EXPECT_FALSE(etat().EntreeRecue);
  EXPECT_FALSE(etat().PedaleEnfoncee);
  EXPECT_EQ(etat().NbreEvenementsPedale, 1);
  EXPECT_EQ(etat().EvenementsPedale[1], t->song.LigneCourante);
  // Nothing more comes.
  t.timer.tick();
  t.timer.tick();
  EXPECT_TRUE(t.midiOut.timed.size() == attendu.size());
}

TEST_F(LecteurFixture, TheEndOfTheListStopsEveryNote) {
  // The last note is left sounding: its note-off row is missing.
  charger({{"FM", 60, 80, 240}, {"FA", 48, 60, 240}});
  regler("Duo");
  demarrer();
  avancer(600);
  // The end hands a Space to the part list, which stops as the user's does.
  EXPECT_FALSE(etat().EnLecture);
  EXPECT_FALSE(t.timer.on);
  EXPECT_EQ(t->midiOut.NotesEnCours[60] + t->midiOut.NotesEnCours[48], 0);
  const std::vector<Evt> j = journal();
  for (const Evt& e : {Evt{500, 144, 48, 0}, Evt{500, 144, 60, 0}, Evt{500, 176, 123, 0}, Evt{500, 191, 123, 0}})
    EXPECT_NE(std::find(j.begin(), j.end(), e), j.end()) << e.status << " " << e.d1;
}

// `n` quarter notes, each followed by its note-off row.
std::vector<Ligne> noires(int n) {
  std::vector<Ligne> lignes;
  for (int i = 0; i < n; ++i) {
    lignes.push_back({"FM", 60 + i % 12, 70, 240});
    lignes.push_back({std::to_string(2 * i + 1), 60 + i % 12, 0, 0});
  }
  return lignes;
}

TEST_F(LecteurFixture, LateTicksNeitherDelayNorDriftTheOnsets) {
  // 200 quarter notes at tempo 100 (600 ms each): the ticks come up to
  // 1 ms after the interval asked for.
  charger(noires(200));
  regler("Mld", false, 100);
  demarrer();
  int n = 0;
  while (t.timer.on && t.clock.now - t0 < 200 * 600 + 100) t.timer.tickAfter(t.timer.interval + (n++ % 3 == 0 ? 1 : 0));
  int64_t pire = 0;
  int onsets = 0;
  for (const Evt& e : journal()) {
    if (e.status != 144) continue;
    const int64_t du = int64_t{600} * onsets++;
    pire = std::max<int64_t>(pire, std::llabs(e.ms - du));
  }
  EXPECT_EQ(onsets, 200);
  EXPECT_LE(pire, 1);
  lecteur().Interrompre();
}

// With an output that schedules, the steps run up to 40 ms ahead and hand
// their notes over with their due times: ticks up to 30 ms late change when
// a step runs, never when its notes sound.
TEST_F(LecteurFixture, AheadOfTimeStepsSoundOnTimeWhateverTheTicksLateness) {
  t.midiOut.lookAhead = 40;
  charger(noires(50));
  regler("Mld", false, 100);
  demarrer();
  int n = 0;
  while (t.timer.on && t.clock.now - t0 < 50 * 600 + 100) t.timer.tickAfter(t.timer.interval + (n++ % 5 == 0 ? 30 : 0));
  int onsets = 0, fins = 0;
  for (const Evt& e : journal()) {
    if (e.status != 144) continue;
    if (e.d2 > 0) {
      EXPECT_EQ(e.ms, int64_t{600} * onsets++) << "onset " << onsets;
    } else if (fins < 50) {
      EXPECT_EQ(e.ms, int64_t{600} * ++fins) << "note-off " << fins;
    }
  }
  EXPECT_EQ(onsets, 50);
  EXPECT_FALSE(etat().EnLecture) << "the end of the list stops the playback";
}

// Keys that mark "the row heard" while the steps run ahead take the row of
// the step due by now, not the row handed over last; Space stops on it, and
// the note handed over for later never sounds while the one heard ends.
TEST_F(LecteurFixture, KeysByEarTakeTheRowHeardNotTheRowHandedOverAhead) {
  t.midiOut.lookAhead = 40;
  std::vector<Ligne> lignes;
  for (int i = 0; i < 6; ++i) {
    lignes.push_back({"FM", 60 + i, 70, 240});
    lignes.push_back({std::to_string(2 * i + 1), 60 + i, 0, 0});
  }
  charger(lignes);
  regler("Mld", false, 100);
  demarrer();
  // 1180 ms: the step due at 1200 (rows 4 and 5: 61 ends, 62 starts) is
  // handed over; the step due at 600 (rows 2 and 3) is heard.
  avancer(1180);
  ASSERT_EQ(t->song.LigneCourante, 6);
  EXPECT_EQ(lecteur().ligneEntendue(), 4);
  t->phrases.touches.lstPisteKeyPress(1, 'A');
  EXPECT_EQ(etat().ArretsLecture, std::vector<int32_t>{5}) << "the group of the row heard, as without look-ahead";
  t->phrases.touches.lstPisteKeyDown(1, plat::vk::Return, 0);
  EXPECT_EQ(etat().EvenementsPedale[static_cast<size_t>(etat().NbreEvenementsPedale)], 4);
  t->phrases.touches.lstPisteKeyUp(1, plat::vk::Return, 0);
  const int64_t arret = t.clock.now - t0;
  t->phrases.touches.lstPisteKeyPress(1, plat::vk::Space);
  EXPECT_FALSE(etat().EnLecture);
  EXPECT_EQ(t->song.LigneCourante, 4);
  const std::vector<Evt> j = journal();
  for (const Evt& e : j) EXPECT_LE(e.ms, arret) << "nothing sounds after the stop: " << e.status << " " << e.d1;
  EXPECT_EQ(std::count(j.begin(), j.end(), Evt{0, 144, 60, 85}), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), Evt{600, 144, 61, 85}), 1);
  EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const Evt& e) { return e.d1 == 62 && e.d2 > 0; }), 0)
      << "the onset handed over for 1200 ms is dropped";
  auto fin61 = [](const Evt& e) { return e.d1 == 61 && (e.status == 128 || (e.status == 144 && e.d2 == 0)); };
  EXPECT_EQ(std::count_if(j.begin(), j.end(), [&](const Evt& e) { return fin61(e) && e.ms == arret; }), 1)
      << "the note heard ends at the stop, not 20 ms after";
}

// The played messages rendered by the built-in synthesizer at their times.
TEST_F(LecteurFixture, ThePlayedFixtureSoundsAndFallsSilentAfterTheStop) {
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  if (sf.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::FluidSynthCore core;
  ASSERT_TRUE(core.load(sf));

  charger(kDeuxParties);
  regler("Duo");
  demarrer();
  avancer(1100);  // the FA- note sounds
  lecteur().Interrompre();
  const int64_t arret = t.clock.now - t0;
  const std::vector<Evt> j = journal();

  // The peak of each 50 ms window over 4 s after the start.
  const double sr = core.sampleRate();
  const int fenetre = static_cast<int>(sr * 0.05);
  std::vector<float> pics;
  std::vector<float> l(static_cast<size_t>(fenetre)), r(static_cast<size_t>(fenetre));
  size_t suivant = 0;
  for (int64_t debut = 0; debut < arret + 4000; debut += 50) {
    while (suivant < j.size() && j[suivant].ms <= debut) {
      core.message(j[suivant].status, j[suivant].d1, j[suivant].d2);
      ++suivant;
    }
    core.render(l.data(), r.data(), fenetre);
    float m = 0;
    for (size_t i = 0; i < l.size(); ++i) m = std::max({m, std::fabs(l[i]), std::fabs(r[i])});
    pics.push_back(m);
  }
  auto pic = [&](int64_t ms) { return pics[static_cast<size_t>(ms / 50)]; };
  EXPECT_GT(pic(100), 0.01f) << "the first chord";
  EXPECT_GT(pic(1050), 0.01f) << "the FA- note";
  EXPECT_LT(pic(arret + 3900), 1e-4f) << "silence after the stop";
}

}  // namespace
