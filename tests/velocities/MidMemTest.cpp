// The merged event list: melody and accompaniment, tracks merged in time,
// keys struck again, doubled and shared keys, order inside an instant, bar
// lines, bounds and the lead-in; links kept on their note-ons by every pass.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "velocities/Evenements.h"
#include "velocities/EvenementsFixture.h"

namespace {

using evt_test::barre;
using evt_test::off;
using evt_test::on;
using Textes = std::vector<std::string>;
using Pistes = std::vector<std::vector<evt_test::Ev>>;

// The Cas tables below fill this positionally, so the order of the fields matters: {{1}, true,
// true} ticks track 1, turns import on and names an instrumentation, and gardeOrdre keeps its
// default of true. The cases that need it off write a fourth value.
struct Options {
  std::vector<int32_t> melodie;  // tracks ticked
  bool import = false;           // screen 18, order kept
  bool instrumentation = false;  // an instrumentation is named
  bool gardeOrdre = true;        // the import keeps simultaneous events as they come
};

// Builds the list from one vector of events per track, merges it with MidMem and returns the
// merged events as text, so a case compares whole lists of strings. The checks inside are EXPECT
// because ASSERT returns from a void function only, and this one returns a value.
Textes fusion(const Pistes& pistes, const Options& o) {
  tl::ListeEvenements e = evt_test::parPiste(pistes);
  velocities::ParametresMidMem p;
  p.PisteCourante = static_cast<int>(pistes.size());
  // Mirrors the limit of 90 track lines tested further down; with fewer tracks the two numbers are
  // equal.
  p.NbreLignesPisteur = std::min(p.PisteCourante, 90);
  // Tracks are numbered from 1, so the vector has one slot more than there are tracks and slot 0
  // stays 0. A track number in o.melodie must not exceed the number of tracks, or the next line
  // writes outside it.
  p.PistesChoisies.assign(pistes.size() + 1, 0);
  for (int32_t k : o.melodie) p.PistesChoisies[static_cast<size_t>(k)] = 1;
  // gardeOrdre has an effect only together with import; a case without import passes false here
  // whatever its fourth value.
  p.ImportGardeOrdre = o.import && o.gardeOrdre;
  // This flag decides what becomes of the time before the first real note. The two lead-in cases
  // use the same track: without import they expect "FM177 d0", with import "FM177 d240".
  p.importMidi = o.import;
  // The option is inverted here. Its effect shows in the two cases where the melody strikes a held
  // accompaniment key: with an instrumentation the six input events stay six, and without one they
  // become eight, the held note being written as "FA+60" and "FA-60", each with its own note-off.
  p.instrumentationVide = !o.instrumentation;
  const velocities::ResultatMidMem r = velocities::MidMem(e, p);
  EXPECT_EQ(r.statut, velocities::StatutMidMem::Ok);
  EXPECT_EQ(r.passeLiensRompus, 0);
  // After the merge the list counts as a single track, so the end of track 1 has to be the number
  // of events returned. The text below relies on that count.
  EXPECT_EQ(e.FinPiste[1], r.NbreLignes);
  return evt_test::textes(e, 1, r.NbreLignes);
}

// One row of the table test. nom also becomes the suffix of the test's name, so it must be unique
// and hold only characters that GoogleTest accepts in a name, which rules out spaces and hyphens.
struct Cas {
  const char* nom;
  Pistes pistes;
  Options options;
  Textes attendu;
};
// GoogleTest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as Cas. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }


class Merged : public ::testing::TestWithParam<Cas> {};

TEST_P(Merged, List) {
  const Cas& c = GetParam();
  EXPECT_EQ(fusion(c.pistes, c.options), c.attendu);
}

// In the expected texts "d" is the time to the next event and "@n" a note-off whose note-on is
// event n of the merged list. In the first case key 60 sounds from 0 to 240, 62 from 240 to 480
// and 48 from 0 to 480. Both first note-ons fall at 0, so "FM60 d0" is followed by "FA48 d240"; at
// 240 come "@1 60 d0" and "FM62 d240", and at 480 the note-offs "@4" and "@2". The times add up to
// 480, the length of either track. Changing the order of events means renumbering the links.
INSTANTIATE_TEST_SUITE_P(
    Cases, Merged,
    ::testing::Values(
        Cas{"TickedTrackIsMelodyAndFirstAtInstantsItReachedFirst",
            {{on(60, 240), off(60, 0), on(62, 240), off(62, 0)}, {on(48, 480), off(48, 0)}},
            {{1}, true, true},
            {"FM60 d0", "FA48 d240", "@1 60 d0", "FM62 d240", "@4 62 d0", "@2 48 d0"}},
        Cas{"TrackThatReachedAnInstantFirstStaysFirstThere",
            {{on(60, 240), off(60, 0)}, {on(48, 240), off(48, 0), on(50, 240), off(50, 0)}},
            {{1}, true, true},
            {"FM60 d0", "FA48 d240", "@2 48 d0", "FA50 d0", "@1 60 d240", "@4 50 d0"}},
        Cas{"MelodyKeyStruckTwiceAtOneInstant",
            {{on(60, 0), on(60, 480), off(60, 0), off(60, 0)}},
            {{1}, false, true},
            {"FM60 d480", "@1 60 d0"}},
        Cas{"MelodyKeyStruckAgainWhileSounding",
            {{on(60, 480), on(60, 480), off(60, 0), off(60, 0)}},
            {{1}, false, true},
            {"FM60 d480", "@1 60 d0", "FM60 d480", "@3 60 d0"}},
        Cas{"AccompanimentKeyOfTheMelodyWithin4TicksDoubles",
            {{on(60, 480), off(60, 0)}, {on(64, 3), on(60, 477), off(60, 0), off(64, 0)}},
            {{1}, true, true},
            {"FM60 d0", "FA64 d3", "FA+60 d477", "@3 60 d0", "@2 64 d0", "@1 60 d0"}},
        Cas{"AccompanimentKey5TicksLaterDoesNotDouble",
            {{on(60, 480), off(60, 0)}, {on(64, 5), on(60, 475), off(60, 0), off(64, 0)}},
            {{1}, true, true},
            {"FM60 d0", "FA64 d5", "FA60 d475", "@3 60 d0", "@2 64 d0", "@1 60 d0"}},
        Cas{"HeldAccompanimentKeyStruckByTheMelodyOneInstrument",
            {{on(62, 480), off(62, 0), on(60, 240), off(60, 240)}, {on(60, 960), off(60, 0)}},
            {{1}, true, false},
            {"FM62 d0", "FA+60 d0", "FA-60 d480", "@1 62 d0", "FM60 d0", "@2 60 d240", "@5 60 d240",
             "@3 60 d0"}},
        Cas{"HeldAccompanimentKeyStruckByTheMelodyTwoInstruments",
            {{on(62, 480), off(62, 0), on(60, 240), off(60, 240)}, {on(60, 960), off(60, 0)}},
            {{1}, true, true},
            {"FM62 d0", "FA60 d480", "@1 62 d0", "FM60 d240", "@4 60 d240", "@2 60 d0"}},
        Cas{"HeldMelodyKeyStruckByTheAccompaniment",
            {{on(60, 960), off(60, 0)}, {on(62, 480), off(62, 0), on(60, 240), off(60, 240)}},
            {{1}, true, false},
            {"FM+60 d0", "FA-60 d0", "FA62 d480", "@3 62 d0", "FA60 d0", "@1 60 d240", "@5 60 d240",
             "@2 60 d0"}},
        Cas{"OneBarLinePerBarOfTwoTracks",
            {{barre(1), on(60, 480), off(60, 0), barre(2), on(62, 480), off(62, 0)},
             {barre(1), on(48, 480), off(48, 0), barre(2), on(50, 480), off(50, 0)}},
            {{1}, true, true},
            {"F1E d0", "FM60 d0", "FA48 d480", "@3 48 d0", "F1E d0", "FA50 d0", "@2 60 d0", "FM62 d480",
             "@8 62 d0", "@6 50 d0"}},
        Cas{"LaterCopyOfABarLineLeavesItsTimeBehind",
            {{on(60, 480), off(60, 0), {velocities::GenreNoteOn, velocities::kCodeBarre, 1, 240}},
             {barre(1), on(48, 480), off(48, 0)}},
            {{1}, true, true},
            {"FM60 d0", "F1E d0", "FA48 d480", "@3 48 d0", "@1 60 d240"}},
        Cas{"SongEndingOnBarLinesLosesThem",
            {{on(60, 480), off(60, 0), barre(2), barre(3)}},
            {{1}, true, true},
            {"FM60 d480", "@1 60 d0"}},
        Cas{"BoundsAtTrackStartsGoTheirTimeToTheNoteBefore",
            {{on(60, 480), off(60, 0)}, {on(127, 240), off(127, 0), on(48, 240), off(48, 0)}},
            {{1}, true, true},
            {"FM60 d240", "FA48 d240", "@2 48 d0", "@1 60 d0"}},
        Cas{"LeadInBeforeTheFirstNoteTakesNoTime",
            {{{velocities::GenreNoteOn, 20004, 4, 0}, barre(1), on(177, 240), off(177, 0), on(60, 240), off(60, 0)}},
            {{1}, false, true},
            {"FMes4/4 d0", "F1E d0", "FM177 d0", "@3 177 d0", "FM60 d240", "@5 60 d0"}},
        Cas{"ImportKeepsItsLeadIn",
            {{{velocities::GenreNoteOn, 20004, 4, 0}, barre(1), on(177, 240), off(177, 0), on(60, 240), off(60, 0)}},
            {{1}, true, true},
            {"FMes4/4 d0", "F1E d0", "FM177 d240", "@3 177 d0", "FM60 d240", "@5 60 d0"}},
        // Imported as the file's import does (the note-offs of an instant
        // moved ahead): a note of no length keeps its note-off after its own
        // note-on, and the note-offs of other notes still go ahead of both.
        Cas{"ImportedNoteOfNoLengthKeepsItsNoteOffAfterIt",
            {{on(60, 0), off(60, 240), on(62, 240), off(62, 0), on(60, 240), off(60, 0)}},
            {{1}, true, true, false},
            {"FM60 d0", "@1 60 d240", "FM62 d240", "@3 62 d0", "FM60 d240", "@5 60 d0"}},
        Cas{"ImportedNoteOfNoLengthWhereANoteOfItsKeyEnds",
            {{on(60, 240), off(60, 0), on(60, 0), off(60, 240), on(62, 240), off(62, 0)}},
            {{1}, true, true, false},
            {"FM60 d240", "@1 60 d0", "FM60 d0", "@3 60 d240", "FM62 d240", "@5 62 d0"}},
        Cas{"ImportedNotesOfNoLengthBesideAChord",
            {{on(48, 240), on(60, 0), on(64, 0), off(60, 0), off(64, 0), off(48, 0), on(50, 240), off(50, 0)}},
            {{1}, true, true, false},
            {"FM48 d240", "@1 48 d0", "FM50 d0", "FM60 d0", "FM64 d0", "@4 60 d0", "@5 64 d240", "@3 50 d0"}},
        Cas{"InstantOrderedAccompanimentRisingMelodyLast",
            {{on(60, 240), off(60, 0), on(72, 480), off(72, 0)},
             {on(40, 240), off(40, 0), on(64, 0), on(48, 480), off(48, 0), off(64, 0)}},
            {{1}, false, true},
            {"FA40 d0", "FM60 d240", "@1 40 d0", "@2 60 d0", "FA48 d0", "FA64 d0", "FM72 d480", "@7 72 d0",
             "@5 48 d0", "@6 64 d0"}},
        Cas{"AccompanimentReleasedLastWithOneInstrument",
            {{on(60, 240), off(60, 0), on(72, 480), off(72, 0)},
             {on(40, 240), off(40, 0), on(64, 0), on(48, 480), off(48, 0), off(64, 0)}},
            {{1}, false, false},
            {"FA40 d0", "FM60 d240", "@2 60 d0", "@1 40 d0", "FA48 d0", "FA64 d0", "FM72 d480", "@7 72 d0",
             "@5 48 d0", "@6 64 d0"}}),
    [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

TEST(Merged, TracksBeyondTheDialogsNinetyAreAccompaniment) {
  Pistes pistes;
  std::vector<int32_t> toutes;
  for (int k = 1; k <= 100; ++k) {
    // Each track gets a key of its own, 2 to 101, so no key is doubled or shared and the merge has
    // no reason to add events.
    pistes.push_back({on(1 + k, 240), off(1 + k, 0)});
    toutes.push_back(k);
  }
  tl::ListeEvenements e = evt_test::parPiste(pistes);
  velocities::ParametresMidMem p;
  p.PisteCourante = 100;
  p.NbreLignesPisteur = 90;
  // Every track is ticked, those past 90 included, so it is NbreLignesPisteur and not the ticks
  // that must make tracks 91 to 100 accompaniment.
  p.PistesChoisies.assign(101, 1);
  p.ImportGardeOrdre = p.importMidi = true;
  const auto r = velocities::MidMem(e, p);
  // 100 note-ons and 100 note-offs, with nothing added or dropped. The loop below indexes by this
  // count, hence ASSERT.
  ASSERT_EQ(r.NbreLignes, 200);
  int melodie = 0, accompagnement = 0;
  for (int32_t i = 1; i <= r.NbreLignes; ++i) {
    const auto k = static_cast<size_t>(i);
    if (e.TypeEvenement[k] == velocities::GenreFM) {
      ++melodie;
      // PisteEvenement still gives the track an event came from once the tracks are merged, which
      // lets each kind be checked against the limit.
      EXPECT_LE(e.PisteEvenement[k], 90);
    } else if (e.TypeEvenement[k] == velocities::GenreFA) {
      ++accompagnement;
      EXPECT_GT(e.PisteEvenement[k], 90);
    }
  }
  EXPECT_EQ(melodie, 90);
  EXPECT_EQ(accompagnement, 10);
}

TEST(Merged, BoundClosedPastTheFirst200EventsGoesWithItsNoteOff) {
  // The bound opens at event 1 and its note-off is event 302, after 150 pairs of note-on and
  // note-off, so the search for that note-off has to go well beyond 200 events.
  std::vector<evt_test::Ev> piste{on(127, 0)};
  for (int i = 0; i < 150; ++i) {
    piste.push_back(on(40 + i % 50, 2));
    piste.push_back(off(40 + i % 50, 0));
  }
  piste.push_back(off(127, 0));
  tl::ListeEvenements e = evt_test::parPiste({piste});
  velocities::ParametresMidMem p;
  p.PisteCourante = 1;
  p.ImportGardeOrdre = p.importMidi = true;
  const auto r = velocities::MidMem(e, p);
  EXPECT_EQ(r.passeLiensRompus, 0);
  // 302 events go in and 300 come out: both the bound's note-on and its note-off must be gone, not
  // just the first.
  ASSERT_EQ(r.NbreLignes, 300);
  for (int32_t i = 1; i <= r.NbreLignes; ++i) EXPECT_NE(e.HauteurEvenement[static_cast<size_t>(i)], 127) << i;
}

TEST(Merged, ManySharedKeysAllInsertedNoQueueLimit) {
  // 600 held accompaniment notes each struck by the melody: 1200 events added.
  std::vector<evt_test::Ev> mel, acc;
  // Round i starts at tick 100 * i. The accompaniment holds key k for the whole 100 ticks, while
  // the melody plays 90 for 50 ticks and then strikes k for the other 50. In round 0 key 40 is
  // held from 0 to 100 and struck at 50. Keys run from 40 to 79, so the filler key 90 is never one
  // of the shared ones.
  for (int i = 0; i < 600; ++i) {
    const int32_t k = 40 + i % 40;
    acc.push_back(on(k, 100));
    acc.push_back(off(k, 0));
    mel.push_back(on(90, 50));
    mel.push_back(off(90, 0));
    mel.push_back(on(k, 50));
    mel.push_back(off(k, 0));
  }
  tl::ListeEvenements e = evt_test::parPiste({mel, acc});
  velocities::ParametresMidMem p;
  p.PisteCourante = 2;
  p.NbreLignesPisteur = 2;
  // Slot 0 is unused; track 1, the first vector given to parPiste, is the melody and track 2 the
  // accompaniment.
  p.PistesChoisies = {0, 1, 0};
  const auto r = velocities::MidMem(e, p);
  EXPECT_EQ(r.passeLiensRompus, 0);
  int faMoins = 0;
  // The comparison adds 1 for each event of this kind. One is expected per held note, so 600 shows
  // that no note was skipped however many insertions were waiting.
  for (int32_t i = 1; i <= r.NbreLignes; ++i) faMoins += e.TypeEvenement[static_cast<size_t>(i)] == velocities::GenreFAMoins;
  EXPECT_EQ(faMoins, 600);
}

TEST(Merged, TrackEndsThatDoNotDescribeTheListAreRefused) {
  // Each track has two events, so the ends that fit are 2 and 4. The value 1 makes the ends run
  // backwards and 99 points beyond the events.
  for (int32_t fin2 : {1, 99}) {
    tl::ListeEvenements e = evt_test::parPiste({{on(60, 240), off(60, 0)}, {on(62, 240), off(62, 0)}});
    e.FinPiste[2] = fin2;  // before track 1's end, or past the arrays
    // A full copy taken after the bad end is written, to show that a refusal leaves the kinds and
    // durations as they were.
    const tl::ListeEvenements avant = e;
    velocities::ParametresMidMem p;
    p.PisteCourante = 2;
    EXPECT_EQ(velocities::MidMem(e, p).statut, velocities::StatutMidMem::ListeInvalide) << fin2;
    EXPECT_EQ(e.TypeEvenement, avant.TypeEvenement);
    EXPECT_EQ(e.DureeEvenement, avant.DureeEvenement);
  }
}

TEST(Merged, SwaperExchangesThroughTheSpareSlot) {
  tl::ListeEvenements e = evt_test::parPiste({{on(60, 240), off(62, 120), on(64, 10)}});
  // The slot numbered count() serves as the temporary place for the exchange, so it must not be
  // one of the events being swapped.
  const int32_t libre = e.count();
  // With 0 as fourth argument the durations stay at their positions: key 64 moves to event 1 and
  // takes over its 240, while key 60 gets the 10 of event 3.
  velocities::Swaper(e, 1, 3, 0, libre);
  EXPECT_EQ(evt_test::textes(e, 1, 3), (Textes{"On64/63 d240", "Off62 d120", "On60/63 d10"}));
  // With 1 the duration travels with its event: Off62 keeps 120 and On64 keeps 240 as they change
  // places.
  velocities::Swaper(e, 1, 2, 1, libre);
  EXPECT_EQ(evt_test::textes(e, 1, 3), (Textes{"Off62 d120", "On64/63 d240", "On60/63 d10"}));
}

TEST(Merged, LigneZeroKeepsTimeAndLinks) {
  using velocities::GenreFM;
  tl::ListeEvenements e = evt_test::parPiste({{{GenreFM, 60, 63, 0},
                                               {velocities::GenreVide, 0, 0, 0},
                                               {velocities::GenreVide, 0, 0, 120},
                                               {GenreFM, 62, 63, 0},
                                               {velocities::GenreZero, 0, 0, 0},
                                               {velocities::genreLien(4), 62, 64, 240},
                                               {velocities::genreLien(1), 60, 64, 0}}});
  // Seven events become five. Empty events 2 and 3 leave a single "0" event that keeps the 120
  // ticks, and event 5, which has no time, disappears. The note-on of key 62 moves from 4 to 3, so
  // its link must become "@3", while the link to event 1 stays.
  const int32_t n = velocities::LigneZero(e, 7);
  EXPECT_EQ(evt_test::textes(e, 1, n), (Textes{"FM60 d0", "0 d120", "FM62 d0", "@3 62 d240", "@1 60 d0"}));
  EXPECT_EQ(e.PisteEvenement[2], 0);
}

// ---------------------------------------------------------------------------
// Durations tables through the timeline and the merge, every option: the
// links name note-ons of their key after every pass.

std::vector<evt_test::Ligne> table(std::mt19937& g) {
  // Draws 0 to n - 1 straight from the engine, whose sequence the C++ standard fixes, whereas the
  // results of the standard distributions may differ between libraries. Adding, removing or
  // reordering a draw changes every table that follows it.
  auto de = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
  const char* propres[] = {"120", "240", "480", "600", "960", "60", "1920"};
  const char* suivantes[] = {"120", "240", "480", "60"};
  std::vector<evt_test::Ligne> l;
  const int pistes = 1 + de(4);
  for (int k = 1; k <= pistes; ++k) {
    l.push_back({"P", std::to_string(k), ""});
    l.push_back({"M", "4/4", ""});
    l.push_back({"K#1", "", ""});
    // About one track in four starts with a bound, so the merge has to deal with tracks that have
    // one beside tracks that do not.
    if (de(4) == 0) l.push_back({"127 Borne", "240", "240"});
    const int barres = 1 + de(5);
    for (int b = 0; b < barres; ++b) {
      l.push_back({"!", "", ""});
      const int notes = 1 + de(6);
      for (int i = 0; i < notes; ++i) {
        // The draw comes first in the condition so that it is made for every note. The last note
        // of a bar is never left with an empty third cell.
        const bool accord = de(3) == 0 && i + 1 < notes;
        // About one row in twelve is 177; the others use the twelve keys 55 to 66, a range narrow
        // enough for tracks to meet often on the same key.
        const std::string code = de(12) == 0 ? "177" : std::to_string(55 + de(12));
        l.push_back({code, propres[de(7)], accord ? "" : suivantes[de(4)]});
      }
    }
  }
  return l;
}

// Text for a failure message only: each event with its number, so links can be followed by eye,
// and its track, eight to a line.
std::string liste(const tl::ListeEvenements& e, int32_t n) {
  std::string s;
  for (int32_t i = 1; i <= n; ++i) s += std::to_string(i) + ":" + evt_test::texte(e, i) + " t" + std::to_string(e.PisteEvenement[static_cast<size_t>(i)]) + (i % 8 == 0 ? "\n" : ", ");
  return s;
}

TEST(Merged, LinksStayOnTheirNoteOnsThroughEveryPass) {
  // The fixed seed makes the 300 tables the same on each run, so the case number printed by a
  // failure is enough to find it again.
  std::mt19937 g(99);
  for (int essai = 0; essai < 300; ++essai) {
    const auto lignes = table(g);
    tl::TableGrille t = evt_test::table(lignes);
    tl::ListeEvenements e;
    velocities::Chronologie ch;
    const auto rc = velocities::ConstruireEvenements(t, static_cast<int32_t>(lignes.size()), {}, e, ch);
    ASSERT_EQ(rc.statut, velocities::StatutEvenements::Ok);
    velocities::ParametresMidMem p;
    p.PisteCourante = rc.PisteCourante;
    p.NbreLignesPisteur = rc.PisteCourante;
    p.PistesChoisies.assign(static_cast<size_t>(rc.PisteCourante) + 1, 0);
    for (int k = 1; k <= rc.PisteCourante; ++k) p.PistesChoisies[static_cast<size_t>(k)] = static_cast<int32_t>(g() % 2);
    // One draw sets both flags, so they are always equal here, and true about one time in four.
    p.ImportGardeOrdre = p.importMidi = g() % 4 == 0;
    p.instrumentationVide = g() % 2 == 0;
    const auto r = velocities::MidMem(e, p);
    ASSERT_EQ(r.statut, velocities::StatutMidMem::Ok) << essai;
    // Checked before the links are used as indexes into fermetures below.
    ASSERT_EQ(r.passeLiensRompus, 0) << "case " << essai;
    // Every key's note-on is closed once at most (rests, never struck again,
    // may share one), and nothing is left of the per-track kinds.
    std::vector<int> fermetures(static_cast<size_t>(r.NbreLignes) + 1, 0);
    for (int32_t i = 1; i <= r.NbreLignes; ++i) {
      const int32_t k = e.TypeEvenement[static_cast<size_t>(i)];
      ASSERT_NE(k, velocities::GenreNoteOn) << essai;
      ASSERT_NE(k, velocities::GenreNoteOff) << essai;
      ASSERT_NE(e.HauteurEvenement[static_cast<size_t>(i)], velocities::kCodeBorne) << essai;
      // Counts note-offs per note-on, at the index the link names. Codes above 127, such as 177,
      // are left out because rests may share a note-on.
      if (velocities::estLien(k) && e.HauteurEvenement[static_cast<size_t>(i)] <= 127) ++fermetures[static_cast<size_t>(velocities::lienVers(k))];
    }
    // A second loop, because a note-on's count is final only when the whole list has been read.
    // The list and the flags are put into text only if the check fails.
    for (int32_t i = 1; i <= r.NbreLignes; ++i)
      ASSERT_LE(fermetures[static_cast<size_t>(i)], 1) << "case " << essai << " event " << i << "\n"
                                                       << liste(e, r.NbreLignes)
                                                       << "\nflags " << p.importMidi << p.instrumentationVide
                                                       << ::testing::PrintToString(p.PistesChoisies);
  }
}

}  // namespace
