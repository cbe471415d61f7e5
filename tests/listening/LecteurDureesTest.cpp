// The durations player on the application as wired: a durations table turned
// into the event list by the events-only conversion, the listening state set
// as the listening screen leaves it, Space's start, then the manual timer
// driving the tick and the recording MIDI sink stamping each message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "listening/LecteurDureesChargement.h"
#include "score/Partition.h"
#include "support/TestApp.h"

namespace {

using evt_test::Ligne;
using testing_support::TestApp;
using Lignes = std::vector<Ligne>;

// A message and the time it was sent, from the start of the playback.
struct Evt {
  int64_t ms;
  int status, d1, d2;
  bool operator==(const Evt&) const = default;
};
void PrintTo(const Evt& e, std::ostream* os) { *os << "{" << e.ms << ", " << e.status << ", " << e.d1 << ", " << e.d2 << "}"; }

// Rows of a durations table: a track start, its time signature and first
// bar line, then notes of `ticks` each (pitch 60, 62, ...), a bar line row
// "!" (or "!<>") where a note's text says so.
Lignes piste(int ordinal, const std::string& mesure, const std::vector<std::string>& notes, int premiereHauteur = 60) {
  Lignes l{{"P", std::to_string(ordinal), ""}, {"M", mesure, ""}, {"!", "", ""}};
  int h = premiereHauteur;
  for (const std::string& n : notes) {
    if (n[0] == '!') {
      l.push_back({n, "", ""});
    } else if (n[0] == 'S') {
      l.push_back({"S", "", n.substr(1)});
    } else {
      l.push_back({std::to_string(h), n, n});
      h = h >= 84 ? 60 : h + 2;
    }
  }
  return l;
}
Lignes operator+(Lignes a, const Lignes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// `n` bars of four quarters, each bar after a bar line but the first.
std::vector<std::string> mesures(int n) {
  std::vector<std::string> v;
  for (int m = 1; m <= n; ++m) {
    if (m > 1) v.push_back("!");
    for (int q = 0; q < 4; ++q) v.push_back("240");
  }
  return v;
}

struct LecteurDureesFixture : ::testing::Test {
  TestApp t;
  int64_t t0 = 0;
  std::vector<std::string> etiquettes;  // the bar label each time it changed

  LecteurDureesFixture() {
    t.startUp();
    t.clock.now = 10000;
    t->midiOut.MidiOutPret = true;
    t->midiOut.ouvrirDepuisEcran();
  }
  listening::EtatEcoute& etat() { return t->ecoute.etat; }
  listening::LecteurDurees& lecteur() { return t->ecoute.lecteur; }
  tl::Song& song() { return t->song; }

  // What the listening screen leaves, with bar labels "m1", "m2"...
  void charger(const Lignes& lignes, const std::vector<tl::TempoLocalEntry>& tempi = {{1, 120, 0}},
               int32_t depart = 1) {
    auto& noms = t->durees.mesures.NomsMesures;
    noms.assign(1, "");
    for (int m = 1; m <= 40; ++m) noms.push_back("m" + std::to_string(m));
    t->durees.mesures.DerniereMesureComptee = 40;
    ASSERT_TRUE(ecoute_test::chargerEcoute(*t, lignes, tempi, depart));
  }
  tl::ReglagesEcoutePiste& reglages(int p) { return song().ReglagesEcoute[static_cast<size_t>(p)]; }

  // Space's start, then ticks while the timer runs, up to `ms`.
  void demarrer() {
    t.midiOut.timed.clear();
    t0 = t.clock.now;
    etiquettes.assign(1, t->form.ctl("lblEndroit").caption);
    lecteur().demarrer();
  }
  void avancer(int64_t ms) {
    while (t.timer.on && t.clock.now - t0 < ms) {
      t.timer.tick();
      const std::string& c = t->form.ctl("lblEndroit").caption;
      if (c != etiquettes.back()) etiquettes.push_back(c);
    }
  }
  std::vector<Evt> jouer(int64_t ms = 600000) {
    demarrer();
    avancer(ms);
    return journal();
  }
  std::vector<Evt> journal() const {
    std::vector<Evt> out;
    for (const auto& m : t.midiOut.timed) out.push_back({m.ms - t0, m.msg.status, m.msg.d1, m.msg.d2});
    return out;
  }
  // When each note-on was sent.
  static std::vector<int64_t> attaques(const std::vector<Evt>& j) {
    std::vector<int64_t> v;
    for (const Evt& e : j)
      if (e.status >= 144 && e.status < 160 && e.d2 > 0) v.push_back(e.ms);
    return v;
  }
  static std::vector<int64_t> ecarts(const std::vector<int64_t>& v) {
    std::vector<int64_t> d;
    for (size_t i = 1; i < v.size(); ++i) d.push_back(v[i] - v[i - 1]);
    return d;
  }
};

// --- Timing ----------------------------------------------------------------------

struct CasTemps {
  const char* nom;
  std::vector<std::string> notes;
  std::vector<tl::TempoLocalEntry> tempi;
  std::vector<int64_t> attaques;
};
void PrintTo(const CasTemps& c, std::ostream* os) { *os << c.nom; }

class Temps : public LecteurDureesFixture, public ::testing::WithParamInterface<CasTemps> {};

TEST_P(Temps, NoteOnsComeOnTheirSchedule) {
  const CasTemps& c = GetParam();
  charger(piste(1, "4/4", c.notes), c.tempi);
  EXPECT_EQ(attaques(jouer()), c.attaques);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Temps,
    ::testing::Values(
        CasTemps{"AQuarterAt120Lasts500ms", {"240", "240"}, {{1, 120, 0}}, {0, 500}},
        CasTemps{"ThirtyTicksAt240Last31ms", {"30", "30", "30"}, {{1, 240, 0}}, {0, 31, 62}},
        // 845 ticks, then 120 that cross the bar line after 115: 240 ms to it,
        // then the 5 left at bar 2's tempo 60 (21 ms).
        CasTemps{"AStepCrossingABarLineIsSplitThere", {"845", "120", "240"}, {{1, 120, 0}, {2, 60, 0}},
                 {0, 1760, 1760 + 240 + 21}},
        // 955 ticks, then a step that crosses after 5: 10 ms raised to 12,
        // then 235 ticks at 120 (490 ms).
        CasTemps{"FiveTicksBeforeTheBarLineWait12ms", {"955", "240", "240"}, {{1, 120, 0}}, {0, 1990, 1990 + 12 + 490}},
        // The step that ends on the bar line is timed at the new bar's tempo.
        CasTemps{"AStepEndingOnABarLineTakesTheNewBarsTempo", {"240", "240", "240", "240", "!", "240", "240"},
                 {{1, 120, 0}, {2, 240, 0}}, {0, 500, 1000, 1500, 1750, 2000}}),
    [](const ::testing::TestParamInfo<CasTemps>& i) { return std::string(i.param.nom); });

TEST_F(LecteurDureesFixture, ARampFallsOnsetByOnsetAndGoesOnFromTheCountOfItsBar) {
  // Six bars of quarters; 120 at bar 1, reached 60 by a ramp at bar 5.
  const std::vector<tl::TempoLocalEntry> tempi{{1, 120, 0}, {5, 60, 3}};
  charger(piste(1, "4/4", mesures(6)), tempi, 1);
  const std::vector<int64_t> depuis1 = ecarts(attaques(jouer()));
  ASSERT_EQ(depuis1.size(), 23u);
  // 16 onsets up to bar 5: the step is -60 / 16 per onset.
  EXPECT_EQ(song().TempoLocal[2].rampe, -3750);
  EXPECT_EQ(depuis1.front(), 536);  // tempo 112 after the first note
  for (size_t i = 1; i < 15; ++i) EXPECT_GT(depuis1[i], depuis1[i - 1]) << i;
  for (size_t i = 15; i < depuis1.size(); ++i) EXPECT_EQ(depuis1[i], 1000) << i;

  // From bar 3 the ramp goes on from the count recorded there.
  charger(piste(1, "4/4", mesures(6)), tempi, 3);
  const std::vector<int64_t> depuis3 = ecarts(attaques(jouer()));
  EXPECT_EQ(depuis3, std::vector<int64_t>(depuis1.begin() + 8, depuis1.end()));
}

TEST_F(LecteurDureesFixture, RampTemposStayWithinOneTo240) {
  // A ramp whose end lies beyond the song keeps the step read from the file.
  struct Cas {
    int32_t pas;
    int64_t ecart;
  } cas[] = {{-100000, 60000}, {100000, 250}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.pas);
    charger(piste(1, "4/4", {"240", "240", "240"}), {{1, 120, 0}, {50, 60, c.pas}});
    const std::vector<int64_t> e = ecarts(attaques(jouer()));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1], c.ecart);
    EXPECT_EQ(etat().TempoEcoute, c.pas < 0 ? 1 : 240);
  }
}

TEST_F(LecteurDureesFixture, ARampOverNoOnsetGetsNoStep) {
  // A note from bar 2 into bar 4 passes the whole ramp from bar 3 to bar 4.
  charger(piste(1, "4/4", {"240", "240", "240", "240", "!", "2200", "!", "!", "240", "240"}),
          {{1, 120, 0}, {3, 100, 0}, {4, 60, 3}});
  jouer();
  EXPECT_EQ(song().TempoLocal[3].rampe, 0);
  EXPECT_FALSE(etat().EnLecture);
}

// --- Bars ------------------------------------------------------------------------

TEST_F(LecteurDureesFixture, ACadenceBarOfAnyLengthIsOneBar) {
  // Bar 2 is a cadence bar of six quarters.
  charger(piste(1, "4/4", {"240", "240", "240", "240", "!<>", "240", "240", "240", "240", "240", "240", "!", "240",
                           "240", "240", "240", "!", "240"}));
  const std::vector<Evt> j = jouer();
  EXPECT_EQ(etiquettes, (std::vector<std::string>{"Mesure = m1", "Mesure = m2", "Mesure = m3", "Mesure = m4"}));
  // No wait is added at the bar line that closes it.
  for (int64_t e : ecarts(attaques(j))) EXPECT_EQ(e, 500);
}

TEST_F(LecteurDureesFixture, F9CountsBarsByBarLinesWhateverTheirLength) {
  // Bars of 3, 5 and 2 quarters in 4/4.
  const Lignes l = piste(1, "4/4", {"240", "240", "240", "!", "240", "240", "240", "240", "240", "!", "240", "240",
                                    "!", "240"});
  charger(l);
  const size_t avant = t.dialogs.shown.size();
  lecteur().MesuresParBarresF9();
  EXPECT_TRUE(etat().MesuresParBarres);
  ASSERT_EQ(t.dialogs.shown.size(), avant + 1);
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[1112]);
  t->grid.ports().listening->NiemeF1EecouterDur(1);
  const std::vector<Evt> j = jouer();
  EXPECT_EQ(etiquettes, (std::vector<std::string>{"Mesure = m1", "Mesure = m2", "Mesure = m3", "Mesure = m4"}));
  for (int64_t e : ecarts(attaques(j))) EXPECT_EQ(e, 500);

  // Bar 3 by its bar line: its first note sounds first.
  t->grid.ports().listening->NiemeF1EecouterDur(3);
  EXPECT_EQ(t->form.ctl("lblEndroit").caption, "Mesure = m3");
  const std::vector<Evt> depuis3 = jouer();
  ASSERT_FALSE(attaques(depuis3).empty());
  const auto premier = std::find_if(depuis3.begin(), depuis3.end(), [](const Evt& e) { return e.d2 > 0 && e.status < 160; });
  EXPECT_EQ(premier->d1, 76);  // the ninth note
}

// --- Sending -----------------------------------------------------------------------

TEST_F(LecteurDureesFixture, AMutedTrackIsSilentAndTheOthersKeepTheirTiming) {
  const Lignes deux = piste(1, "4/4", {"240", "480", "240"}, 60) + piste(2, "4/4", {"480", "240", "240"}, 48);
  charger(deux);
  reglages(2).canal = 2;
  const std::vector<Evt> tous = jouer();
  for (int muet : {1, 2}) {
    SCOPED_TRACE(muet);
    charger(deux);
    reglages(2).canal = 2;
    reglages(muet).muet = true;
    std::vector<Evt> attendu;
    for (const Evt& e : tous)
      if (e.status < 176 && (e.d1 >= 60) == (muet == 2)) attendu.push_back(e);
    std::vector<Evt> notes;
    for (const Evt& e : jouer())
      if (e.status < 176) notes.push_back({e.ms, e.status, e.d1, e.d2});
    EXPECT_EQ(notes, attendu);
  }
}

TEST_F(LecteurDureesFixture, EveryNoteOffOfAStepGoesBeforeItsNoteOns) {
  // Two tracks; track 1 a chord then another chord.
  const Lignes l = Lignes{{"P", "1", ""}, {"M", "4/4", ""}, {"!", "", ""}, {"60", "240", ""}, {"64", ",,,,,,,", ""},
                          {"67", ",,,,,,,", "240"}, {"62", "240", ""}, {"65", ",,,,,,,", "240"}} +
                   piste(2, "4/4", {"240", "240"}, 48);
  charger(l);
  reglages(2).canal = 2;
  std::vector<Evt> pas2;
  for (const Evt& e : jouer())
    if (e.ms == 500 && e.status < 176) pas2.push_back(e);
  // Each group walked from its last event back: the chord's note-offs are
  // stored 67, 64, 60.
  EXPECT_EQ(pas2, (std::vector<Evt>{{500, 144, 60, 0},
                                    {500, 144, 64, 0},
                                    {500, 144, 67, 0},
                                    {500, 145, 48, 0},
                                    {500, 144, 65, 64},
                                    {500, 144, 62, 64},
                                    {500, 145, 50, 64}}));
}

TEST_F(LecteurDureesFixture, VelocityOffsetTranspositionAndPitch127) {
  struct Cas {
    const char* nom;
    int velo, transpo;
    Lignes lignes;
    std::vector<Evt> notes;
  } cas[] = {
      {"VeloPlus100", 100, 0, piste(1, "4/4", {"240"}), {{0, 144, 60, 127}, {500, 144, 60, 0}}},
      {"VeloMinus100", -100, 0, piste(1, "4/4", {"240"}), {{0, 144, 60, 1}, {500, 144, 60, 0}}},
      {"TransposedAboveTheTop", 0, 30, piste(1, "4/4", {"240"}, 110), {{0, 144, 127, 64}, {500, 144, 127, 0}}},
      {"TransposedBelowTheBottom", 0, -60, piste(1, "4/4", {"240"}, 40), {{0, 144, 1, 64}, {500, 144, 1, 0}}},
      {"Pitch127NeverSent", 0, 0,
       Lignes{{"P", "1", ""}, {"M", "4/4", ""}, {"127 Borne", "240", "240"}, {"!", "", ""}, {"60", "240", "240"}},
       {{500, 144, 60, 64}, {1000, 144, 60, 0}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.lignes);
    reglages(1).veloOffset = c.velo;
    reglages(1).transposition = c.transpo;
    std::vector<Evt> notes;
    for (const Evt& e : jouer())
      if (e.status < 176) notes.push_back(e);
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(LecteurDureesFixture, StopAndEndSilenceTheCountedNotesOnTheirChannel) {
  charger(piste(1, "4/4", {"960", "240"}));
  reglages(1).canal = 3;
  demarrer();
  avancer(100);
  EXPECT_TRUE(etat().EnLecture);
  EXPECT_FALSE(t->form.ctl("cmdBouton", 0).enabled);
  t.midiOut.timed.clear();
  lecteur().arreter();
  std::vector<Evt> j = journal();
  ASSERT_EQ(j.size(), 17u);
  EXPECT_EQ(j.front(), (Evt{100, 146, 60, 0}));
  for (int c = 0; c < 16; ++c) EXPECT_EQ(j[static_cast<size_t>(c) + 1], (Evt{100, 176 + c, 123, 0}));
  EXPECT_FALSE(t.timer.on);
  EXPECT_TRUE(t->form.ctl("cmdBouton", 0).enabled);

  // Space again resumes from where it stopped; the end of the song stops by
  // itself, nothing left sounding.
  j = jouer();
  EXPECT_FALSE(etat().EnLecture);
  EXPECT_FALSE(t.timer.on);
  EXPECT_TRUE(t->form.ctl("cmdBouton", 0).enabled);
  ASSERT_GE(j.size(), 16u);
  EXPECT_EQ(j.back(), (Evt{j.back().ms, 191, 123, 0}));
  for (const auto& notes : t->midiOut.NotesEnCoursPiste)
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](int32_t n) { return n != 0; }), 0);
}

TEST_F(LecteurDureesFixture, ClosingTheProgramWhilePlayingEndsTheSoundingNotes) {
  charger(piste(1, "4/4", {"960", "240"}));
  reglages(1).canal = 3;
  song().Modifie = false;
  demarrer();
  avancer(100);
  ASSERT_TRUE(etat().EnLecture);
  t.midiOut.timed.clear();
  ASSERT_TRUE(t->demanderFermeture());
  const std::vector<Evt> j = journal();
  ASSERT_EQ(j.size(), 17u);
  EXPECT_EQ(j.front(), (Evt{100, 146, 60, 0}));
  EXPECT_EQ(j.back(), (Evt{100, 191, 123, 0}));
  EXPECT_FALSE(etat().EnLecture);
  EXPECT_FALSE(t.timer.on);
  EXPECT_FALSE(t.midiOut.isOpen());
}

// A setting changed while a note sounds takes effect at the next notes: the
// sounding note ends on the channel and pitch it began with, also when its
// track was muted meanwhile.
TEST_F(LecteurDureesFixture, ANoteEndsWhereItBeganWhateverTheSettingsBecame) {
  struct Cas {
    const char* nom;
    int32_t canal, transposition;
    bool muet;
    std::vector<Evt> notes;
  };
  const std::vector<Cas> cas = {
      {"channel 3 -> 5 and transposed by 2", 5, 2, false,
       {{0, 146, 60, 64}, {2000, 146, 60, 0}, {2000, 148, 64, 64}, {2500, 148, 64, 0}}},
      {"muted", 3, 0, true, {{0, 146, 60, 64}, {2000, 146, 60, 0}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(piste(1, "4/4", {"960", "240"}));
    reglages(1) = {};
    reglages(1).canal = 3;
    demarrer();
    avancer(100);
    reglages(1).canal = c.canal;
    reglages(1).transposition = c.transposition;
    reglages(1).muet = c.muet;
    avancer(600000);
    std::vector<Evt> notes;
    for (const Evt& e : journal())
      if (e.status < 176) notes.push_back(e);
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(LecteurDureesFixture, SpaceAtTheEndStopsAtOnce) {
  charger(piste(1, "4/4", {"240"}));
  jouer();
  t.midiOut.timed.clear();
  lecteur().demarrer();
  EXPECT_FALSE(etat().EnLecture);
  EXPECT_FALSE(t.timer.on);
  for (const Evt& e : journal()) EXPECT_EQ(e.d1, 123);
}

// --- Positioning -------------------------------------------------------------------

TEST_F(LecteurDureesFixture, OnsetStepsForwardAndBackCountRestsAndFindTheBar) {
  // Track 1: quarters with a rest; track 2: halves.
  charger(piste(1, "2/4", {"240", "S240", "!", "240", "240", "!", "240"}, 60) +
          piste(2, "2/4", {"480", "!", "480", "!", "480"}, 48));
  struct Pas {
    char touche;  // '3' F3, '4' F4
    int32_t mesure, position;
  } pas[] = {{'3', 1, 0}, {'3', 1, 240}, {'3', 2, 0}, {'3', 2, 240}, {'3', 3, 0},
             {'4', 2, 240}, {'4', 2, 0}, {'4', 1, 240}, {'4', 1, 0}};
  int n = 0;
  for (const Pas& p : pas) {
    SCOPED_TRACE(++n);
    if (p.touche == '3') {
      lecteur().DureeSuivanteEcouterDur();
      lecteur().ChercherNMesEcouterDur(1);
    } else {
      lecteur().DureePrecedenteEcouterDur();
    }
    EXPECT_EQ(etat().NumeroMesure, p.mesure);
    EXPECT_EQ(etat().PositionMesure, p.position);
    EXPECT_EQ(t->form.ctl("lblEndroit").caption, "Mesure = m" + std::to_string(p.mesure));
  }
}

TEST_F(LecteurDureesFixture, PlacingAtABarStartsWithItsFirstNotesAndTempo) {
  struct Cas {
    int32_t mesure;
    int premiere;   // the first note-on's pitch
    int32_t tempo;  // TempoEcoute once placed
  } cas[] = {{1, 60, 120}, {2, 68, 120}, {3, 76, 90}, {4, 84, 90}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.mesure);
    charger(piste(1, "4/4", mesures(4)), {{1, 120, 0}, {3, 90, 0}}, c.mesure);
    EXPECT_EQ(t->form.ctl("lblEndroit").caption, "Mesure = m" + std::to_string(c.mesure));
    if (c.mesure > 1) {
      EXPECT_EQ(etat().TempoEcoute, c.tempo);
    }
    const std::vector<Evt> j = jouer();
    const auto premier = std::find_if(j.begin(), j.end(), [](const Evt& e) { return e.d2 > 0 && e.status < 160; });
    ASSERT_NE(premier, j.end());
    EXPECT_EQ(premier->ms, 0);
    EXPECT_EQ(premier->d1, c.premiere);
    EXPECT_EQ(static_cast<int64_t>(attaques(j).size()), 4 * (5 - c.mesure));
  }
}

// With the score pane magnified, the label also names the mark of the
// staff where the bar starts ("5%" is not a bar start).
TEST_F(LecteurDureesFixture, AMagnifiedPaneAddsTheStaffsMarkToTheBarLabel) {
  t->form.ctl("Picture4").visible = true;
  t->partition.LoupePartition = 2;
  for (const char* m : {"1", "3%", "3"}) t->partition.marques.liste.push_back({.TexteInscription = m});
  const std::string portee = "\r\n" + t->texts[907];
  for (auto [mesure, marque] : {std::pair{1, "1"}, {2, "1"}, {3, "3"}, {4, "3"}}) {
    SCOPED_TRACE(mesure);
    charger(piste(1, "4/4", mesures(4)), {{1, 120, 0}}, mesure);
    EXPECT_EQ(t->form.ctl("lblEndroit").caption, "Mesure = m" + std::to_string(mesure) + portee + marque);
  }
  t->partition.LoupePartition = 1;
  charger(piste(1, "4/4", mesures(4)), {{1, 120, 0}}, 2);
  EXPECT_EQ(t->form.ctl("lblEndroit").caption, "Mesure = m2");
}

// With a score beside the screen, the pane follows the music only to the
// mark of the bar just reached: a bar inside a staff leaves it where it is,
// even when the pane shows another part of the score. The bar's printed
// number is looked up once (an excerpt from bar 5 on numbers its first bar 5).
TEST_F(LecteurDureesFixture, ThePaneTurnsOnlyToTheMarkOfTheBarReached) {
  struct Cas {
    const char* nom;
    int32_t decalage;  // printed number of bar m: m + decalage
    int32_t vue;       // the mark the user left the pane on
    std::vector<std::pair<std::string, int32_t>> vues;  // label, mark shown
  };
  const std::vector<Cas> cas = {
      {"bars numbered from 1", 0, 9,
       {{"Mesure = 1", 9}, {"Mesure = 2", 9}, {"Mesure = 3", 9}, {"Mesure = 4", 9}, {"Mesure = 5", 5},
        {"Mesure = 6", 5}, {"Mesure = 7", 5}}},
      {"an excerpt from bar 5", 4, 13,
       {{"Mesure = 5", 13}, {"Mesure = 6", 13}, {"Mesure = 7", 13}, {"Mesure = 8", 13}, {"Mesure = 9", 9},
        {"Mesure = 10", 9}, {"Mesure = 11", 9}}},
  };
  score::Partition& pa = t->partition;
  t->PartitionChargee = true;
  t->form.ctl("Picture4").visible = true;
  pa.pages = {{"Page1.bmp", 1}, {"Page2.bmp", 2}};
  pa.HauteursPages = {900, 900};
  pa.LargeursPages = {600, 600};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    pa.marques.liste.clear();
    for (int32_t k = 0; k < 4; ++k)
      pa.marques.liste.push_back({.PageInscription = 1 + k / 2,
                                  .TexteInscription = std::to_string(1 + c.decalage + 4 * k),
                                  .YInscription = k % 2 == 0 ? 0.1f : 0.5f});
    auto& noms = t->durees.mesures.NomsMesuresPartition;
    noms.assign(1, "");
    for (int m = 1; m <= 40; ++m) noms.push_back(std::to_string(m + c.decalage));
    charger(piste(1, "4/4", mesures(7)));
    t->grid.setPartitionAActualiser(true);
    int32_t vue = c.vue - c.decalage;
    pa.AfficherPartitionEnNMes(vue);
    ASSERT_EQ(pa.MesureAffichee, c.vue);

    // The mark shown each time the bar label changed.
    std::vector<std::pair<std::string, int32_t>> vues = {{t->form.ctl("lblEndroit").caption, pa.MesureAffichee}};
    demarrer();
    while (t.timer.on && t.clock.now - t0 < 600000) {
      t.timer.tick();
      const std::string& l = t->form.ctl("lblEndroit").caption;
      if (l != vues.back().first) vues.emplace_back(l, pa.MesureAffichee);
    }
    EXPECT_EQ(vues, c.vues);
  }
}

TEST_F(LecteurDureesFixture, TheRampCountOfTheTempoTableWalksThePlayersTracks) {
  charger(piste(1, "4/4", mesures(6)), {{1, 120, 0}, {5, 60, 3}}, 2);
  const std::vector<int32_t> index = etat().IndexPiste, attente = etat().AttentePiste;
  t->velocites.tempo.CompterNotesRallTempoLocal(2);
  // 17 onsets from bar 1 to bar 5 as the count walks them.
  EXPECT_EQ(song().TempoLocal[2].rampe, -3529);
  EXPECT_EQ(etat().IndexPiste, index);
  EXPECT_EQ(etat().AttentePiste, attente);
  EXPECT_EQ(etat().NumeroMesure, 2);
}

}  // namespace
