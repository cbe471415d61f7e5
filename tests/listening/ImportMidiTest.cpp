// The import of a finished MIDI file: bar lines and phrase starts, the
// conductor's signatures in the main track, the note-off links of a format-0
// file, the default route; then the whole command on the program as wired,
// from the start screen's button to the *.Qvx command, and the files it
// refuses without touching the song in hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "listening/ImportMidi.h"
#include "listening/ImportMidiOctets.h"
#include "listening/NotesTableau.h"
#include "platform/TrackDialog.h"
#include "support/TestApp.h"
#include "velocities/EcranVelocites.h"
#include "velocities/Evenements.h"

namespace fs = std::filesystem;
using testing_support::FichierMidi;
using testing_support::TestApp;

namespace {

constexpr int32_t F1E = velocities::GenreF1E, FA = velocities::GenreFA, FR = listening::kGenreFR;

// Events 1..n of a list: kind, duration.
struct Ev {
  int32_t genre, duree;
  bool operator==(const Ev&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Ev& e) { return o << "{" << e.genre << "," << e.duree << "}"; }

tl::ListeEvenements liste(const std::vector<Ev>& evs) {
  tl::ListeEvenements l;
  l.resize(static_cast<int>(evs.size()));
  for (size_t i = 0; i < evs.size(); ++i) {
    l.TypeEvenement[i + 1] = evs[i].genre;
    l.DureeEvenement[i + 1] = evs[i].duree;
    l.HauteurEvenement[i + 1] = 60;
  }
  return l;
}
std::vector<Ev> evs(const tl::ListeEvenements& l, int32_t n) {
  std::vector<Ev> v;
  for (int32_t i = 1; i <= n; ++i) v.push_back({l.TypeEvenement[static_cast<size_t>(i)], l.DureeEvenement[static_cast<size_t>(i)]});
  return v;
}

}  // namespace

TEST(ImportMidi, BarLinesEverySixHalfDivisionsAndAPhraseStartAfterEveryEleventh) {
  // Quarter notes (note-on lasting a quarter, its note-off nothing) at the
  // general tempos that divisions 480, 96 and 25 give: a bar is three of them.
  for (int32_t tempo : {240, 48, 12}) {
    std::vector<Ev> notes;
    for (int k = 0; k < 36; ++k) {
      notes.push_back({FA, 2 * tempo});
      notes.push_back({velocities::genreLien(2 * k + 1), 0});
    }
    tl::ListeEvenements l = liste(notes);
    const int32_t n = listening::barresEtPhrases(l, static_cast<int32_t>(notes.size()), tempo);
    // A bar line in front of entry 1 and of every third note-on; a phrase
    // start after the 11th bar line after it (the 34th note-on).
    std::vector<int32_t> attendu;
    for (int k = 0; k < 36; ++k) {
      if (k % 3 == 0) attendu.push_back(F1E);
      if (k == 33) attendu.push_back(FR);
      attendu.push_back(FA);
      attendu.push_back(-1);
    }
    ASSERT_EQ(n, static_cast<int32_t>(attendu.size())) << tempo;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t t = l.TypeEvenement[static_cast<size_t>(i)];
      if (attendu[static_cast<size_t>(i - 1)] == -1) {
        // Each note-off still names its own note-on, just before it.
        EXPECT_EQ(t, velocities::genreLien(i - 1)) << tempo << " entry " << i;
      } else {
        EXPECT_EQ(t, attendu[static_cast<size_t>(i - 1)]) << tempo << " entry " << i;
      }
    }
    EXPECT_EQ(l.PisteEvenement[1], 1);
    EXPECT_EQ(l.DureeEvenement[1], 0);
  }
}

TEST(ImportMidi, PhraseStartsFollowEveryEleventhBarLine) {
  tl::ListeEvenements l = liste(std::vector<Ev>(100, Ev{FA, 6}));
  const int32_t n = listening::barresEtPhrases(l, 100, 1);
  std::vector<int32_t> barresAvantPhrase;
  int32_t barres = -1;  // the one in front of entry 1 is not counted
  for (int32_t i = 1; i <= n; ++i) {
    if (l.TypeEvenement[static_cast<size_t>(i)] == F1E) ++barres;
    if (l.TypeEvenement[static_cast<size_t>(i)] == FR) {
      EXPECT_EQ(l.TypeEvenement[static_cast<size_t>(i - 1)], F1E);
      barresAvantPhrase.push_back(barres);
    }
  }
  EXPECT_EQ(barres, 99);
  EXPECT_EQ(barresAvantPhrase, (std::vector<int32_t>{11, 22, 33, 44, 55, 66, 77, 88, 99}));
}

TEST(ImportMidi, ConductorEntriesStandAtTheirTicksInFrontOfTheEventTheyReach) {
  listening::MidiImporte f;
  f.format = 1;
  f.PisteCourante = 2;
  // Track 1: marker pair, three notes of 100 ticks; track 2: marker pair,
  // one note.
  const std::vector<Ev> e = {{1, 8}, {2, 0}, {1, 100}, {2, 0}, {1, 100}, {2, 0}, {1, 100}, {2, 0},
                             {1, 8}, {2, 0}, {1, 50}, {2, 0}};
  f.evenements = liste(e);
  f.NbreEvenements = 12;
  f.evenements.FinPiste[1] = 8;
  f.evenements.FinPiste[2] = 12;
  f.conducteur = {{0, 20006, 8}, {0, 29990, 0}, {150, 29997, 0}, {5000, 30001, 0}};
  const std::vector<listening::EntreeConducteur> hors = listening::insererConducteur(f, listening::pisteReceveuse(f));
  // The first two (one instant) in front of the first event after some time
  // has passed (the marker's note-off), as a time and a key signature of a
  // note track; the third at its own tick, 150, in front of the note-off at
  // 200, the note before it giving up the 50 ticks between; the last lies
  // beyond the end of every track: left out, with its tick in the file.
  ASSERT_EQ(hors.size(), 1u);
  EXPECT_EQ(hors[0].code, 30001);
  EXPECT_EQ(hors[0].ticks, 5150);
  EXPECT_EQ(f.NbreEvenements, 15);
  EXPECT_EQ(f.evenements.FinPiste[1], 11);
  EXPECT_EQ(f.evenements.FinPiste[2], 15);
  const tl::ListeEvenements& l = f.evenements;
  EXPECT_EQ(l.HauteurEvenement[2], 6);
  EXPECT_EQ(l.VelociteEvenement[2], 8);
  EXPECT_EQ(l.PisteEvenement[2], 0);
  EXPECT_EQ(l.HauteurEvenement[3], -10);
  EXPECT_EQ(l.HauteurEvenement[8], -3);
  const int32_t FMes = listening::kImportFMes, FArm = listening::kImportFArm;
  EXPECT_EQ(evs(l, 15), (std::vector<Ev>{{1, 8}, {FMes, 0}, {FArm, 0}, {2, 0}, {1, 100}, {2, 0}, {1, 50}, {FArm, 50},
                                         {2, 0}, {1, 100}, {2, 0}, {1, 8}, {2, 0}, {1, 50}, {2, 0}}));
}

TEST(ImportMidi, ReceivingTrackHasTheMostNotes) {
  listening::MidiImporte f;
  f.PisteCourante = 3;
  // Markers (pitch 127) do not count; the lowest track wins a tie.
  const std::vector<std::pair<int32_t, int32_t>> evenements = {{1, 127}, {1, 60}, {1, 127}, {1, 61}, {1, 62},
                                                               {1, 127}, {1, 40}, {1, 41}};
  f.evenements.resize(8);
  for (size_t i = 0; i < evenements.size(); ++i) {
    f.evenements.TypeEvenement[i + 1] = evenements[i].first;
    f.evenements.HauteurEvenement[i + 1] = evenements[i].second;
  }
  f.evenements.FinPiste[1] = 2;
  f.evenements.FinPiste[2] = 5;
  f.evenements.FinPiste[3] = 8;
  EXPECT_EQ(listening::pisteReceveuse(f), 2);
}

TEST(ImportMidi, FormatZeroLinksEachNoteOffToTheLatestSoundingNoteOfItsPitch) {
  using listening::kImportNoteOff;
  using listening::kImportNoteOn;
  tl::ListeEvenements l;
  l.resize(7);
  const int32_t genres[] = {0, kImportNoteOn, kImportNoteOn, kImportNoteOn, kImportNoteOff, kImportNoteOff,
                            kImportNoteOff, listening::kImportPed};
  const int32_t hauteurs[] = {0, 60, 60, 64, 60, 64, 60, 1};
  for (size_t i = 1; i <= 7; ++i) {
    l.TypeEvenement[i] = genres[i];
    l.HauteurEvenement[i] = hauteurs[i];
  }
  listening::lierFormat0(l, 7);
  EXPECT_EQ(l.TypeEvenement, (std::vector<int32_t>{0, FA, FA, FA, velocities::genreLien(2), velocities::genreLien(3),
                                                   velocities::genreLien(1), listening::kImportPed}));
}

// Format 0, instant by instant (an instant ends at an entry that lasts some
// time): a note-off ends the note of its key struck before its instant and
// goes in front of the instant's first note-on; one that finds no such note
// ends a note struck at its instant (a note of no length) and stays after
// it. The durations stay where they were; the links follow the moves.
TEST(ImportMidi, FormatZeroNoteOffsEndTheNoteStruckBeforeTheirInstant) {
  using listening::kImportNoteOff;
  using listening::kImportNoteOn;
  struct E {
    int32_t genre, hauteur, duree;
    bool operator==(const E&) const = default;
  };
  struct Cas {
    const char* nom;
    std::vector<E> avant, apres;
  };
  auto lien = [](int32_t i) { return velocities::genreLien(i); };
  const std::vector<Cas> cas = {
      {"a key struck again, its new note-on first",
       {{0, 0, 0}, {kImportNoteOn, 67, 480}, {kImportNoteOn, 67, 0}, {kImportNoteOff, 67, 480}, {kImportNoteOff, 67, 0}},
       {{0, 0, 0}, {FA, 67, 480}, {lien(2), 67, 0}, {FA, 67, 480}, {lien(4), 67, 0}}},
      {"a note of no length",
       {{kImportNoteOn, 60, 0}, {kImportNoteOff, 60, 480}, {kImportNoteOn, 62, 480}, {kImportNoteOff, 62, 0}},
       {{FA, 60, 0}, {lien(1), 60, 480}, {FA, 62, 480}, {lien(3), 62, 0}}},
      {"a note of no length where a note of its key ends, its note-on first",
       {{kImportNoteOn, 60, 480}, {kImportNoteOn, 60, 0}, {kImportNoteOff, 60, 0}, {kImportNoteOff, 60, 480}},
       {{FA, 60, 480}, {lien(1), 60, 0}, {FA, 60, 0}, {lien(3), 60, 480}}},
      {"a note-off after the note-ons of other keys",
       {{kImportNoteOn, 60, 480}, {listening::kImportPed, 1, 0}, {kImportNoteOn, 62, 0}, {kImportNoteOn, 64, 0},
        {kImportNoteOff, 60, 480}, {kImportNoteOff, 62, 0}, {kImportNoteOff, 64, 0}},
       {{FA, 60, 480}, {listening::kImportPed, 1, 0}, {lien(1), 60, 0}, {FA, 62, 0}, {FA, 64, 480}, {lien(4), 62, 0},
        {lien(5), 64, 0}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::ListeEvenements l;
    const auto n = static_cast<int32_t>(c.avant.size());
    l.resize(n);
    for (size_t i = 0; i < c.avant.size(); ++i) {
      l.TypeEvenement[i + 1] = c.avant[i].genre;
      l.HauteurEvenement[i + 1] = c.avant[i].hauteur;
      l.DureeEvenement[i + 1] = c.avant[i].duree;
    }
    listening::lierFormat0(l, n);
    std::vector<E> apres;
    for (size_t i = 1; i <= c.avant.size(); ++i)
      apres.push_back({l.TypeEvenement[i], l.HauteurEvenement[i], l.DureeEvenement[i]});
    EXPECT_EQ(apres, c.apres);
  }
}

// One pedal's entries at one instant, each with the chunk and channel it was
// read from and its place in the file (its rank), in the order the merge of
// the tracks left them, behind a note: each track and channel keeps its own
// order (a pedal tapped at one tick is pressed, then released), those of
// both hands make one pedal; and what comes out comes out again.
TEST(ImportMidi, APedalAtOneInstantIsWhatItsTracksAndChannelsPlay) {
  const int32_t P = listening::kImportPed, R = listening::kImportPedRelache;
  struct Entree {
    int32_t genre, chunk, canal, rang;
  };
  struct Cas {
    const char* nom;
    std::vector<Entree> entrees;
    std::vector<int32_t> genres;  // the pedal's kinds after the note
  };
  const std::vector<Cas> cas = {
      {"tapped in one track", {{P, 1, 0, 1}, {R, 1, 0, 2}}, {P, R}},
      {"tapped in one track, its release merged first", {{R, 1, 0, 2}, {P, 1, 0, 1}}, {P, R}},
      {"changed in one track", {{R, 1, 0, 1}, {P, 1, 0, 2}}, {R, P}},
      {"pressed, released and pressed again in one track", {{P, 1, 0, 1}, {R, 1, 0, 2}, {P, 1, 0, 3}}, {P, R, P}},
      {"pressed twice in one track", {{P, 1, 0, 1}, {P, 1, 0, 2}}, {P}},
      {"released by one hand, pressed by the other", {{R, 1, 0, 1}, {P, 2, 1, 2}}, {R, P}},
      {"pressed by one hand, released by the other", {{P, 1, 0, 1}, {R, 2, 1, 2}}, {R, P}},
      {"pressed by both hands", {{P, 1, 0, 1}, {P, 2, 1, 2}}, {P}},
      {"released by both hands", {{R, 2, 1, 2}, {R, 1, 0, 1}}, {R}},
      {"tapped by both hands", {{P, 1, 0, 1}, {R, 1, 0, 2}, {P, 2, 1, 3}, {R, 2, 1, 4}}, {P, R}},
      {"tapped by one hand where the other presses", {{P, 2, 1, 3}, {P, 1, 0, 1}, {R, 1, 0, 2}}, {R, P}},
      {"tapped by one hand where the other releases", {{R, 2, 1, 3}, {P, 1, 0, 1}, {R, 1, 0, 2}}, {P, R}},
      {"pressed on one channel, released on another of one track", {{P, 0, 0, 1}, {R, 0, 1, 2}}, {R, P}},
      {"tapped on two channels of one track", {{P, 0, 0, 1}, {R, 0, 0, 2}, {P, 0, 1, 3}, {R, 0, 1, 4}}, {P, R}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto n = static_cast<int32_t>(c.entrees.size()) + 1;
    tl::ListeEvenements l;
    l.resize(n);
    l.TypeEvenement[1] = FA;
    l.HauteurEvenement[1] = 60;
    std::vector<listening::OrigineImport> origines(c.entrees.size() + 1);
    for (size_t i = 0; i < c.entrees.size(); ++i) {
      const Entree& x = c.entrees[i];
      l.TypeEvenement[i + 2] = x.genre;
      l.HauteurEvenement[i + 2] = 1;
      l.VelociteEvenement[i + 2] = x.genre == P ? 127 : 0;
      l.TempoEvenement[i + 2] = x.rang;
      origines[static_cast<size_t>(x.rang)] = {x.chunk, x.canal};
    }
    l.DureeEvenement[static_cast<size_t>(n)] = 240;
    l.FinPiste[1] = n;
    const int32_t apres = listening::sansPedalesEnDouble(l, n, origines);
    std::vector<int32_t> genres(l.TypeEvenement.begin() + 2, l.TypeEvenement.begin() + apres + 1);
    EXPECT_EQ(l.TypeEvenement[1], FA);
    EXPECT_EQ(genres, c.genres);
    EXPECT_EQ(l.DureeEvenement[static_cast<size_t>(apres)], 240);
    EXPECT_EQ(l.FinPiste[1], apres);
    const tl::ListeEvenements une = l;
    EXPECT_EQ(listening::sansPedalesEnDouble(l, apres, origines), apres);
    EXPECT_EQ(l.TypeEvenement, une.TypeEvenement);
    EXPECT_EQ(l.TempoEvenement, une.TempoEvenement);
  }
}

// The song starts at its first note: what stands before it stands at it,
// the tempo map loses the same ticks, and of the pedals only those still
// down at the note are pressed there, with what the note's instant plays of
// them but a release first.
TEST(ImportMidi, TheSongStartsAtItsFirstNoteWithThePedalsStillDownThere) {
  const int32_t Ped = listening::kImportPed, Rel = listening::kImportPedRelache, FMes = velocities::GenreFMes,
                FArm = velocities::GenreFArm, Vide = velocities::GenreVide;
  struct Case {
    const char* nom;
    std::vector<Ev> avant, apres;
    std::vector<int32_t> temps, tempsApres;
  };
  const std::vector<int32_t> carte = {0, 96, 200};
  const std::vector<Case> cas = {
      {"a note first", {{FA, 96}, {velocities::genreLien(1), 10}}, {{FA, 96}, {velocities::genreLien(1), 10}}, carte, carte},
      {"the empty entry of a format-0 file", {{Vide, 96}, {FA, 10}}, {{Vide, 0}, {FA, 10}}, carte, {0, 0, 200}},
      {"into the second stretch", {{Vide, 150}, {FA, 10}}, {{Vide, 0}, {FA, 10}}, {0, 96, 200, 10}, {0, 0, 146, 10}},
      {"past the map", {{Vide, 500}, {FA, 10}}, {{Vide, 0}, {FA, 10}}, carte, {0, 0, 0}},
      {"a time signature", {{FMes, 96}, {FA, 10}}, {{FMes, 0}, {FA, 10}}, carte, {0, 0, 200}},
      {"a key signature, then a pedal pressed", {{FArm, 40}, {Ped, 56}, {FA, 10}}, {{FArm, 0}, {Ped, 0}, {FA, 10}},
       carte, {0, 0, 200}},
      {"a sustain reset", {{Rel, 96}, {FA, 10}}, {{FA, 10}}, carte, {0, 0, 200}},
      {"pressed, then released", {{Ped, 50}, {Rel, 46}, {FA, 10}}, {{FA, 10}}, carte, {0, 0, 200}},
      {"a pedal change before the note", {{Rel, 0}, {Ped, 96}, {FA, 10}}, {{Ped, 0}, {FA, 10}}, carte, {0, 0, 200}},
      {"pressed before, released at the note", {{Ped, 96}, {FA, 0}, {Rel, 10}}, {{FA, 10}}, carte, {0, 0, 200}},
      {"released at the note, pressed after it", {{FA, 0}, {Rel, 10}, {Ped, 5}}, {{FA, 10}, {Ped, 5}}, carte, carte},
      {"tapped at the note", {{FA, 0}, {Ped, 0}, {Rel, 10}}, {{Ped, 0}, {Rel, 0}, {FA, 10}}, carte, carte},
      {"pressed before, changed at the note", {{Ped, 96}, {FA, 0}, {Rel, 0}, {Ped, 10}}, {{Ped, 0}, {FA, 10}}, carte,
       {0, 0, 200}},
  };
  for (const Case& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::ListeEvenements l = liste(c.avant);
    for (size_t i = 1; i <= c.avant.size(); ++i)
      if (l.TypeEvenement[i] == Ped || l.TypeEvenement[i] == Rel) l.HauteurEvenement[i] = 1;
    l.FinPiste[1] = static_cast<int32_t>(c.avant.size());
    std::vector<int32_t> temps = c.temps;
    const int32_t n = listening::sansDureeEnTete(l, static_cast<int32_t>(c.avant.size()), temps, {});
    EXPECT_EQ(evs(l, n), c.apres);
    EXPECT_EQ(l.FinPiste[1], n);
    EXPECT_EQ(temps, c.tempsApres);
  }
}

TEST(ImportMidi, DefaultRouteHasAnEntryAPhraseStartWithItsBarText) {
  tl::Song s;
  s.table.create(20, 8);
  const std::vector<std::pair<std::string, std::string>> lignes = {
      {"F1E", "1 / 1"}, {"FA", "C5"},  {"F1E", "2 / 2"}, {"FR", ""}, {"FA", "D5"},
      {"F1E", "3 / 3"}, {"FR", ""},    {"FA", "E5"},     {"F1E", "4 / 4"}, {"FR", ""}, {"FA", "F5"}};
  for (size_t i = 0; i < lignes.size(); ++i) {
    s.table.set(static_cast<int32_t>(i + 1), 2, lignes[i].first);
    s.table.set(static_cast<int32_t>(i + 1), 3, lignes[i].second);
  }
  s.NbreLignes = static_cast<int32_t>(lignes.size());
  s.ListeParcours[7] = "an old entry";
  listening::parcoursParDefaut(s);
  EXPECT_EQ(s.NbreParcours, 4);
  EXPECT_EQ(std::vector<std::string>(s.ListeParcours.begin() + 1, s.ListeParcours.begin() + 8),
            (std::vector<std::string>{"1@1 / 1", "2@2 / 2", "3@3 / 3", "4@4 / 4", "", "", ""}));
  // The start rows as the route screen establishes them: the first entry of
  // a route of several starts at 0, the others at their phrase's mark.
  EXPECT_EQ(std::vector<int32_t>(s.DebutPhrases.begin() + 1, s.DebutPhrases.begin() + 5),
            (std::vector<int32_t>{0, 4, 7, 10}));
}

// --- The command on the program as wired ---------------------------------------

namespace {

struct ImportFixture : ::testing::Test {
  TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  void SetUp() override {
    t.startUp();
    a.cmdBoutonClick(0);  // the splash's OK: the start screen
    t.dialogs.shown.clear();
  }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }
  std::string ecrire(const std::string& nom, const std::string& octets) {
    std::ofstream(chemin(nom), std::ios::binary) << octets;
    return chemin(nom);
  }
  std::string fixture(const std::string& nom) {
    const fs::path p = fs::path(TRELLUDIO_FIXTURES_DIR) / "midi-import" / nom;
    fs::copy_file(p, chemin(nom), fs::copy_options::overwrite_existing);
    return chemin(nom);
  }
  // Button 13 on `chemin`: the track dialog answered OK, the title asked
  // by the *.Qvx command left empty (Cancel).
  void importer(const std::string& chemin) {
    t.dialogs.openSaveAnswers.push_back(chemin);
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
    a.cmdBoutonClick(13);
  }
  // The song in hand: its cells, rows and events.
  std::vector<std::string> etat() const {
    std::vector<std::string> v{std::to_string(s.NbreLignes), std::to_string(s.evenements.count()), a.NomFichier,
                               std::to_string(s.TempoGeneral), std::to_string(s.NbreParcours)};
    for (int32_t r = 1; r <= 4; ++r)
      for (int c = 0; c < 4; ++c) v.push_back(s.table.get(r, c));
    return v;
  }
  void chansonEnMain() {
    s.table.set(1, 1, "P");
    s.table.set(2, 1, "!");
    s.table.set(2, 2, "1 / 1");
    s.table.set(3, 1, "60 - C5");
    s.NbreLignes = 3;
    s.TempoGeneral = 77;
    s.evenements.resize(5);
    a.NomFichier = "Valse";
  }
  int lignesDe(const std::string& fct) const {
    int n = 0;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) n += s.table.get(r, 2) == fct;
    return n;
  }
};

}  // namespace

TEST_F(ImportFixture, AFinishedFileOpensOnTheVelocitiesScreenThenTheQvxCommandAsksForTheTitle) {
  importer(fixture("chanson.mid"));
  EXPECT_FALSE(t.dialogs.trackModels.empty()) << "the track dialog was shown";
  EXPECT_EQ(t.dialogs.openSaveRequests.at(0).title, a.texts[407]);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.TempoGeneral, 240);
  // The first row is a bar line; 6/8 and three flats from the conductor.
  EXPECT_EQ(s.table.get(1, 2), "F1E");
  int32_t mesure = 0, armure = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (s.table.get(r, 2) == "FMes" && !mesure) mesure = r;
    if (s.table.get(r, 2) == "FArm" && !armure) armure = r;
  }
  ASSERT_GT(mesure, 0);
  ASSERT_GT(armure, 0);
  EXPECT_EQ(s.table.get(mesure, 4), "6");
  EXPECT_EQ(s.table.get(mesure, 5), "8");
  EXPECT_EQ(s.table.get(armure, 4), velocities::texteArmature(-3));
  // The sustain pedal: pressed and released.
  EXPECT_EQ(lignesDe("Ped"), 1);
  EXPECT_EQ(lignesDe("Ped*"), 1);
  // 48 quarters of melody: 16 bars of 1440 ticks, a phrase start after the
  // 11th bar line; the route has an entry per phrase.
  EXPECT_EQ(lignesDe("FR"), lignesDe("F1E") / 12);
  EXPECT_GE(lignesDe("F1E"), 16);
  EXPECT_EQ(s.NbreParcours, 1 + lignesDe("FR"));
  EXPECT_EQ(s.ListeParcours[1], "1@1 / 1");
  // The tempo map: 120 at the start, 60 from bar 9.
  std::vector<std::string> tempi;
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (s.table.get(r, 7) != "0" && !s.table.get(r, 7).empty()) tempi.push_back(s.table.get(r, 7));
  ASSERT_FALSE(tempi.empty());
  EXPECT_EQ(tempi.front(), "120");
  EXPECT_EQ(tempi.back(), "60");
  // It lands on the first row of tick 11520 (eight bars of 1440 ticks).
  int64_t ticks = 0;
  for (int32_t r = 1; r <= s.NbreLignes && s.table.get(r, 7) != "60"; ++r)
    if (s.table.get(r, 2) != "FMes") ticks += std::stoll(s.table.get(r, 5).empty() ? "0" : s.table.get(r, 5));
  EXPECT_EQ(ticks, 11520);
  // Time and key signatures at the start.
  EXPECT_LT(mesure, 5);
  EXPECT_LT(armure, 5);
  if (std::getenv("TRELLUDIO_MONTRER"))
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      for (int c = 0; c < 8; ++c) std::cout << s.table.get(r, c) << "\t";
      std::cout << "\n";
    }
  // The *.Qvx command ran at once and asked for the title.
  bool titre = false;
  for (const auto& m : t.dialogs.shown) titre |= m.kind == "input" && m.text.rfind(a.texts[235], 0) == 0;
  EXPECT_TRUE(titre);
  EXPECT_FALSE(a.phrases.etat.SortieApresImport);
  EXPECT_NE(a.form.caption.find("chanson.Wek"), std::string::npos) << a.form.caption;
  EXPECT_TRUE(a.form.menu("mnuBarreQuitter").visible);
}

TEST_F(ImportFixture, TempoChangesLandOnTheirNotesAfterALeadIn) {
  FichierMidi::Octets conducteur = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  const FichierMidi::Octets d = FichierMidi::longueur(1920);
  conducteur.insert(conducteur.end(), d.begin(), d.end());
  conducteur.insert(conducteur.end(), {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
  FichierMidi::Octets melodie;
  // Quarters from tick 480: the fourth starts at 1920.
  for (int k = 0; k < 5; ++k) {
    const FichierMidi::Octets n = FichierMidi::note(k == 0 ? 480 : 0, 60 + k, 480);
    melodie.insert(melodie.end(), n.begin(), n.end());
  }
  importer(ecrire("entree.mid", FichierMidi(1, 480).piste(conducteur).piste(melodie).octets()));
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  int32_t soixante = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    EXPECT_FALSE(s.table.get(r, 2).empty()) << "no row cut by a tempo change, row " << r;
    if (s.table.get(r, 7) == "60") soixante = r;
  }
  ASSERT_GT(soixante, 0);
  // The first row of tick 1920: the third note's end or the fourth's start.
  const std::string note = s.table.get(soixante, 3);
  EXPECT_TRUE(note == tl::libelleNote(62, a.grid.NomsLettres(), a.grid.NomsBemols()) ||
              note == tl::libelleNote(63, a.grid.NomsLettres(), a.grid.NomsBemols()))
      << note;
}

// Files as other programs write them: a conductor with a tempo and no
// signature, the first note at tick 0 with no lead-in, notes of no length
// (note-on and note-off at one tick). Every note comes back at its own time
// with its own length, each note-off row naming its own note.
TEST_F(ImportFixture, NotesKeepTheirTimesWithoutASignatureAtTickZeroAndWithNoLength) {
  using midi_test::NoteJouee;
  struct Cas {
    const char* nom;
    FichierMidi::Octets piste;
    std::vector<NoteJouee> notes;  // division 240 at tempo 120: 240 ticks last 500 ms
  };
  const std::vector<Cas> cas = {
      {"C for 240 ticks, then D",
       {0x00, 0x90, 0x3C, 0x50, 0x81, 0x70, 0x80, 0x3C, 0x40, 0x00, 0x90, 0x3E, 0x50, 0x81, 0x70, 0x80, 0x3E, 0x40},
       {{0, 500, 60}, {500, 1000, 62}}},
      {"a C of no length, D, then C",
       {0x00, 0x90, 0x3C, 0x50, 0x00, 0x80, 0x3C, 0x40, 0x81, 0x70, 0x90, 0x3E, 0x50, 0x81, 0x70, 0x80, 0x3E, 0x40,
        0x00, 0x90, 0x3C, 0x50, 0x81, 0x70, 0x80, 0x3C, 0x40},
       {{0, 0, 60}, {500, 1000, 62}, {1000, 1500, 60}}},
      {"a C of no length where a C ends, beside a chord",
       {0x00, 0x90, 0x3C, 0x50, 0x81, 0x70, 0x80, 0x3C, 0x40, 0x00, 0x90, 0x3C, 0x50, 0x00, 0x80, 0x3C, 0x40,
        0x00, 0x90, 0x40, 0x50, 0x00, 0x90, 0x43, 0x50, 0x81, 0x70, 0x80, 0x40, 0x40, 0x00, 0x80, 0x43, 0x40},
       {{0, 500, 60}, {500, 500, 60}, {500, 1000, 64}, {500, 1000, 67}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    importer(ecrire("dehors.mid", FichierMidi(1, 240).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                                      .piste(c.piste).octets()));
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), c.notes);
    EXPECT_EQ(lignesDe("NoffM") + lignesDe("NoffA"), 0) << "no note-off row left without its note";
    // Back to the start screen for the next file.
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
  }
}

TEST_F(ImportFixture, AFormatZeroFileHasItsNotesLinked) {
  importer(fixture("simple0.mid"));
  EXPECT_TRUE(t.dialogs.trackModels.empty()) << "no track dialog for one track";
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.TempoGeneral, 48);
  // Bar line, the empty entry 1, then four notes, each note-off naming the
  // row of its note-on.
  EXPECT_EQ(s.table.get(1, 2), "F1E");
  int notes = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& f = s.table.get(r, 2);
    if (f == "FA") ++notes;
    if (!f.empty() && f.find_first_not_of("0123456789") == std::string::npos) {
      const int32_t on = std::stoi(f);
      EXPECT_EQ(s.table.get(on, 2), "FA");
      EXPECT_EQ(s.table.get(on, 3), s.table.get(r, 3));
    }
  }
  EXPECT_EQ(notes, 4);
  EXPECT_EQ(s.NbreParcours, 1);
}

TEST_F(ImportFixture, HostileFilesGetAMessageAndLeaveTheSongInHand) {
  const std::string bon = FichierMidi(1, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                              .piste(FichierMidi::note(0, 60, 96)).octets();
  std::string menteur = bon;
  menteur[bon.size() - 16] = 0x40;
  struct Case {
    const char* nom;
    std::string octets;
    std::string raison = {};  // what the message says of the file
  };
  const std::vector<Case> cases = {
      {"a chunk length that lies", menteur},
      {"truncated", bon.substr(0, bon.size() - 5)},
      {"SMPTE", FichierMidi(0, 0xE728).piste(FichierMidi::note(0, 60, 96)).octets(), "images SMPTE"},
      {"tempo 0", FichierMidi(0, 96).piste({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}).octets()},
      {"format 2", FichierMidi(2, 96).piste(FichierMidi::note(0, 60, 96)).octets(),
       "Seuls les fichiers MIDI de format 0 ou 1 s'importent ; celui-ci est de format 2."},
      {"no header", "not a MIDI file at all"},
      {"no end of track", FichierMidi(0, 96).piste(FichierMidi::note(0, 60, 96), false).octets()},
      {"no note", FichierMidi(0, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}).octets(),
       "Ce fichier MIDI ne contient aucune note."},
      {"no note in either track", FichierMidi(1, 96).piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                                      .piste({0x00, 0xB0, 0x40, 0x7F}).octets(),
       "Ce fichier MIDI ne contient aucune note."},
      {"division 0", FichierMidi(0, 0).piste(FichierMidi::note(0, 60, 96)).octets(),
       "Ce fichier MIDI ne dit pas combien de ticks dure une noire : sa division est 0."},
      {"129 chunks of notes", [] {
         FichierMidi m(1, 96);
         for (int k = 0; k < 129; ++k) m.piste(FichierMidi::note(0, 60, 96));
         return m.octets();
       }(), "Ce fichier MIDI a 129 pistes de notes : Trelludio en importe au plus 128."},
      {"130 chunks, the first without notes", [] {
         FichierMidi m(1, 96);
         m.piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
         for (int k = 1; k < 130; ++k) m.piste(FichierMidi::note(0, 60, 96));
         return m.octets();
       }(), "Ce fichier MIDI a 129 pistes de notes : Trelludio en importe au plus 128."},
  };
  chansonEnMain();
  const std::vector<std::string> avant = etat();
  for (const Case& c : cases) {
    t.dialogs.shown.clear();
    t.dialogs.trackScripts.clear();
    importer(ecrire("hostile.mid", c.octets));
    const auto messages = t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u) << c.nom;
    EXPECT_NE(messages[0].find("Le travail en cours n'a pas chang"), std::string::npos) << c.nom;
    EXPECT_NE(messages[0].find(c.raison), std::string::npos) << c.nom << ": " << messages[0];
    for (const auto& m : t.dialogs.shown) {
      if (m.kind == "message") {
        EXPECT_EQ(m.title, std::string(tl::trim(a.texts[168]))) << c.nom;
      }
    }
    EXPECT_EQ(etat(), avant) << c.nom;
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart) << c.nom;
    EXPECT_TRUE(t.dialogs.trackModels.empty()) << c.nom;
  }
}

TEST_F(ImportFixture, WrongNameCancelMissingFileAndClosedTrackDialogLeaveTheSongInHand) {
  chansonEnMain();
  const std::vector<std::string> avant = etat();
  struct Case {
    const char* nom;
    std::string chemin;  // "" : Cancel
    size_t messages;
  };
  const std::string bon = fixture("chanson.mid");
  fs::copy_file(bon, chemin("chanson.txt"));
  for (const Case& c : {Case{"cancel", "", 0}, Case{"wrong name", chemin("chanson.txt"), 1},
                        Case{"missing file", chemin("absent.mid"), 1}}) {
    t.dialogs.shown.clear();
    t.dialogs.openSaveAnswers.push_back(c.chemin);
    a.cmdBoutonClick(13);
    EXPECT_EQ(t.dialogs.messages().size(), c.messages) << c.nom;
    EXPECT_EQ(etat(), avant) << c.nom;
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart) << c.nom;
  }
  // The track dialog closed by its close box.
  t.dialogs.shown.clear();
  t.dialogs.openSaveAnswers.push_back(bon);
  a.cmdBoutonClick(13);
  EXPECT_FALSE(t.dialogs.trackModels.empty());
  EXPECT_TRUE(t.dialogs.messages().empty());
  EXPECT_EQ(etat(), avant);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart);
}

// The notes of the first track beside the conductor's tempo are a track of
// the track dialog like the others: track 1, the next chunk track 2. Chosen
// as the melody, or left to the accompaniment.
TEST_F(ImportFixture, TheFirstTracksNotesAreATrackTheDialogOffers) {
  const std::string octets = FichierMidi(1, 480)
                                 .piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x48, 0x50, 0x83, 0x60,
                                         0x80, 0x48, 0x40})
                                 .piste(FichierMidi::note(0, 48, 480, 0x50))
                                 .octets();
  struct Cas {
    const char* nom;
    int coche;  // the check box clicked before OK, 0 none
    std::string c6, c4;
  };
  for (const Cas& c : {Cas{"track 1 the melody", 0, "FM", "FA"}, Cas{"both the melody", 2, "FM", "FM"},
                       Cas{"track 2 alone the melody", -1, "FA", "FM"}}) {
    SCOPED_TRACE(c.nom);
    t.dialogs.trackModels.clear();
    t.dialogs.openSaveAnswers.push_back(ecrire("premiere.mid", octets));
    t.dialogs.trackScripts.push_back([&c](plat::TrackDialogSession& d) {
      if (c.coche < 0) {
        d.check(1);
        d.check(2);
      } else if (c.coche > 0) {
        d.check(c.coche);
      }
      d.ok();
    });
    a.cmdBoutonClick(13);
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    ASSERT_EQ(t.dialogs.trackModels.size(), 1u);
    const auto& cases = t.dialogs.trackModels[0].checks;
    EXPECT_EQ(std::count_if(cases.begin(), cases.end(), [](const auto& k) { return k.visible; }), 2);
    std::string c6, c4;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      const int32_t h = tl::ValInt(s.table.get(r, 3));
      if (h == 72 && c6.empty()) c6 = s.table.get(r, 2);
      if (h == 48 && c4.empty()) c4 = s.table.get(r, 2);
    }
    EXPECT_EQ(c6, c.c6);
    EXPECT_EQ(c4, c.c4);
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
  }
}

// A conductor and 128 note tracks: as many as the import takes. The track
// dialog has a box for each of them, and the tracks ticked beyond the 90th
// become melody as well as the first.
TEST_F(ImportFixture, ATempoTrackAndOneHundredTwentyEightNoteTracksAreImported) {
  FichierMidi m(1, 96);
  m.piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  for (int k = 0; k < 128; ++k) m.piste(FichierMidi::note(static_cast<uint32_t>(10 * k), 20 + k % 90, 5));
  t.dialogs.openSaveAnswers.push_back(ecrire("pistes.mid", m.octets()));
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) {
    for (int piste : {91, 128}) d.check(piste);
    d.ok();
  });
  a.cmdBoutonClick(13);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
  ASSERT_EQ(t.dialogs.trackModels.size(), 1u);
  std::vector<std::string> cases;
  for (const plat::TrackDialogModel::Check& c : t.dialogs.trackModels[0].checks)
    if (c.visible) cases.push_back(c.caption);
  EXPECT_EQ(cases.size(), 128u);
  EXPECT_EQ(cases.back(), "128");
  EXPECT_EQ(lignesDe("FA") + lignesDe("FM"), 128);
  std::set<std::string> pistes, melodie;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    if (s.table.get(r, 2) == "FA" || s.table.get(r, 2) == "FM") pistes.insert(s.table.get(r, 1));
    if (s.table.get(r, 2) == "FM") melodie.insert(s.table.get(r, 1));
  }
  EXPECT_EQ(pistes.size(), 128u);
  EXPECT_EQ(melodie, (std::set<std::string>{"1", "91", "128"}));
}

// A time or key signature, or a pedal, of the first chunk lies where the
// song reaches its tick, whichever track plays on there; one after the
// song's last note is named in a message. A pedal of a first chunk without
// notes is kept as its signatures are.
TEST_F(ImportFixture, TheFirstChunksEntriesLandWhereTheSongReachesTheirTick) {
  using midi_test::NoteJouee;
  // Division 480: C5 0..480, D5 480..960 and 3/4 at 1920 in the first chunk;
  // C3 1920..2400 in the second.
  const std::string signatureApres = midi_test::octets(
      "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 4D 54 72 6B 00 00 00 1F 00 90 48 50 83 60 80 48 40 00 90 4A 50 83 60 "
      "80 4A 40 87 40 FF 58 04 03 02 18 08 00 FF 2F 00 4D 54 72 6B 00 00 00 0E 8F 00 90 30 50 83 60 80 30 40 00 FF 2F "
      "00");
  // A conductor of its own: 3/4 and two flats at 1920, the sustain pedal at
  // 1920, its release and the soft pedal at 2160; one note track that ends at
  // 960, a second from 1920.
  const FichierMidi::Octets conducteur = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x8F, 0x00, 0xFF, 0x58, 0x04,
                                          0x03, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0xFE, 0x00, 0x00, 0xB0,
                                          0x40, 0x7F, 0x81, 0x70, 0xB0, 0x40, 0x00, 0x00, 0xB0, 0x43, 0x64};
  FichierMidi::Octets deux = FichierMidi::note(0, 72, 480);
  const FichierMidi::Octets re = FichierMidi::note(0, 74, 480);
  deux.insert(deux.end(), re.begin(), re.end());
  // A melody that holds D5 across 1920 (C5, D5 480..2400, E5), C3 struck at 1920.
  FichierMidi::Octets tenue = FichierMidi::note(0, 72, 480);
  for (const FichierMidi::Octets& n : {FichierMidi::note(0, 74, 1920), FichierMidi::note(0, 76, 480)})
    tenue.insert(tenue.end(), n.begin(), n.end());
  FichierMidi::Octets tard = FichierMidi::note(1920, 48, 240);
  const FichierMidi::Octets apres = FichierMidi::note(0, 50, 240);
  tard.insert(tard.end(), apres.begin(), apres.end());
  // The same conductor before one short track only: every entry after it.
  struct Cas {
    const char* nom;
    std::string octets;
    std::vector<std::string> autour;  // the function codes of the rows from the first FMes on
    std::vector<NoteJouee> notes;
    std::string message = {};  // "" : none
  };
  const std::vector<Cas> cas = {
      {"the first chunk the busiest", signatureApres, {"FMes", "FA"}, {{0, 500, 72}, {500, 1000, 74}, {2000, 2500, 48}}},
      {"a conductor, the busiest track ending before",
       FichierMidi(1, 480).piste(conducteur).piste(deux).piste(tard).octets(),
       {"FMes", "FArm", "Ped", "FA"},
       {{0, 500, 72}, {500, 1000, 74}, {2000, 2250, 48}, {2250, 2500, 50}}},
      {"the busiest track holding a note across the tick", FichierMidi(1, 480).piste(conducteur).piste(tenue)
                                                               .piste(FichierMidi::note(1920, 48, 480)).octets(),
       {"FMes", "FArm", "Ped", "FA"},
       {{0, 500, 72}, {500, 2500, 74}, {2000, 2500, 48}, {2500, 3000, 76}}},
      {"after the song's last note", FichierMidi(1, 480).piste(conducteur).piste(deux).octets(), {},
       {{0, 500, 72}, {500, 1000, 74}},
       "Ces indications du fichier MIDI tombent après sa dernière note ; elles ne sont pas dans le tableau :\r\n"
       "- mesure 3/4 (tick 1920)\r\n- armure b2 (tick 1920)\r\n- Ped 127, pédale forte (tick 1920)\r\n- Ped* 0, "
       "pédale forte (tick 2160)\r\n- Ped 100, pédale douce (tick 2160)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.dialogs.shown.clear();
    importer(ecrire("entrees.mid", c.octets));
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::notesTable(s), c.notes);
    std::vector<std::string> autour;
    int32_t r = 1;
    while (r <= s.NbreLignes && s.table.get(r, 2) != "FMes") ++r;
    for (; r <= s.NbreLignes && autour.size() < c.autour.size(); ++r) autour.push_back(s.table.get(r, 2));
    EXPECT_EQ(autour, c.autour);
    if (!c.autour.empty()) {
      const int32_t mesure = r - static_cast<int32_t>(c.autour.size());
      EXPECT_EQ(s.table.get(mesure, 4), "3");
      EXPECT_EQ(s.table.get(mesure, 5), "4");
    }
    const std::vector<std::string> messages = t.dialogs.messages();
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
    s.Modifie = false;
    a.menuClick("mnuEcran1");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
  }
}
