// Local tempi written into the velocity table (through the conversion and
// the ">" key), the ramp of a gradual tempo change counted over the
// listening voices, and the gradual accents computed in place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "velocities/MarquesFixture.h"
#include "velocities/Velocites.h"

namespace {

using testing_support::barreVelo;
using testing_support::mesureVelo;
using testing_support::noteVelo;
using testing_support::RangeeVelo;

// Adds the list of local tempi to the velocity table fixture, whose base supplies the App, the
// song and the access to the cells. A test fills the table and the tempi, calls one step of
// a.velocites.tempo directly, then reads the table or the entries back.
class TempoLocalTest : public testing_support::TableVeloFixture {
 protected:
  void tempi(const std::vector<tl::TempoLocalEntry>& entrees) {
    // The whole list is rebuilt, so nothing is left from an earlier case. Entries count from 1,
    // index 0 staying at its default; each one is given as bar, tempo and ramp, and the unused
    // ones have bar 0, which ends the list.
    s.TempoLocal.assign(10001, tl::TempoLocalEntry{});
    for (size_t i = 0; i < entrees.size(); ++i) s.TempoLocal[i + 1] = entrees[i];
  }
};

// --- Applying the local tempi ------------------------------------------------------------

// Bar rows 3, 10, 20, 31 and 40 of a 41-row table of notes.
std::vector<RangeeVelo> cinqMesures(const std::string& duree) {
  // All 41 rows start as notes of the same duration, and five are then replaced by bar lines; the
  // row numbers count from 1, hence the r - 1.
  std::vector<RangeeVelo> rows(41, noteVelo("0", duree));
  for (int r : {3, 10, 20, 31, 40}) rows[static_cast<size_t>(r - 1)] = barreVelo();
  return rows;
}

TEST_F(TempoLocalTest, EntriesWriteTheirBarRowsAndRampsFillTheRowsBetween) {
  struct Cas {
    const char* nom;
    std::string duree;  // of every note row
    std::vector<tl::TempoLocalEntry> entrees;
    std::map<int32_t, std::string> attendu;  // rows not listed keep "0"
    int bips;
  };
  std::map<int32_t, std::string> rampe{{3, "120"}, {40, "90"}};
  // A ramp marks each row strictly between its two bar rows, the bar lines of rows 10, 20 and 31
  // included.
  for (int32_t r = 4; r <= 39; ++r) rampe[r] = ">";
  // Bar 1 is row 3 and bar 5 is row 40. An entry with a ramp of 0 writes its own bar row alone.
  // When the notes between have no duration, the ramp is given up with one beep but both tempi are
  // still written. Bar 9 does not exist and is skipped without stopping the list, so the 80 of bar
  // 2 still reaches row 10. An entry of bar 0 does stop it, and bar 3 is never written.
  const std::vector<Cas> cas = {
      {"sudden", "240", {{1, 120, 0}, {5, 90, 0}}, {{3, "120"}, {40, "90"}}, 0},
      {"gradual", "240", {{1, 120, 0}, {5, 90, -300}}, rampe, 0},
      {"no time between", "0", {{1, 120, 0}, {5, 90, -300}}, {{3, "120"}, {40, "90"}}, 1},
      {"a bar past the last, then one more", "240", {{1, 120, 0}, {9, 70, 0}, {2, 80, 0}},
       {{3, "120"}, {10, "80"}}, 0},
      {"the table ends at bar 0", "240", {{2, 100, 0}, {0, 0, 0}, {3, 60, 0}}, {{10, "100"}}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(cinqMesures(c.duree));
    tempi(c.entrees);
    a.velocites.tempo.AppliquerTempoLocal();
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      const auto it = c.attendu.find(r);
      EXPECT_EQ(cell(r, 7), it == c.attendu.end() ? "0" : it->second) << "row " << r;
    }
    EXPECT_EQ(t.dialogs.beeps, c.bips);
  }
}

// The conversion of the durations table applies the song's local tempi.
TEST(TempoLocalConversion, TheConversionWritesTheLocalTempi) {
  testing_support::TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  t.startUp();
  for (int n = 1; n <= app::Texts::NbreTextes; ++n) a.texts.at(n) = "<" + std::to_string(n) + ">";
  a.cmdBoutonClick(0);
  const std::vector<std::array<std::string, 3>> lignes = {
      {"P", "", ""},        {"M", "4/4", ""},     {"K#0", "", ""}, {"!", "", ""},
      {"60", "480", "480"}, {"62", "480", "480"}, {"!", "", ""},   {"64", "960", "960"}};
  t.dureesTapees(lignes);
  // The tempi and the answer to the track dialog have to be ready before the menu click, which
  // runs the whole conversion.
  s.TempoLocal.assign(10001, tl::TempoLocalEntry{});
  s.TempoLocal[1] = {1, 120, 0};
  s.TempoLocal[2] = {2, 90, -30};
  t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
  a.menuClick("mnuMidi");
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  std::vector<std::string> fct, tempo;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    fct.push_back(s.table.get(r, 2));
    tempo.push_back(s.table.get(r, 7));
  }
  // Stops the test if the rows differ, as the tempi below are compared by position. The ramp of
  // the second entry fills rows 2 to 7 between the bar lines of rows 1 and 8.
  ASSERT_EQ(fct, (std::vector<std::string>{"F1E", "FMes", "FArm", "FM", "4", "FM", "6", "F1E", "FM", "9"}));
  EXPECT_EQ(tempo, (std::vector<std::string>{"120", ">", ">", ">", ">", ">", ">", "90", "0", "0"}));
  EXPECT_EQ(s.TempoLocal[1].mesure, 0) << "emptied once applied and saved";
}

// --- The ramp of a gradual tempo change -------------------------------------------------

// Voices over one list of events, each voice with the first event of each
// bar (the listening engine positions its voices the same way).
class VoixFixes : public velocities::VoixEcoute {
 public:
  struct Evenement {
    int32_t code, duree;
  };
  // Element 0 of each of these lists is a filler, so that events and voices count from 1.
  std::vector<Evenement> evenements{{0, 0}};  // index from 1
  std::vector<std::map<int32_t, int32_t>> debutsMesures{{}};
  std::vector<int32_t> derniers{0};
  std::vector<velocities::PositionVoix> positions{{}};

  // A voice of these events; a bar starts after each bar line (24000).
  void voix(const std::vector<Evenement>& evs) {
    // The events are appended to the list shared by all voices, so the numbers kept are positions
    // in that list. For mesureDeNotes(2) as first voice, the bar lines are events 1 and 4, bar 1
    // starts at event 2, bar 2 at event 5, and 5 is also the last event. A voice must not end on a
    // bar line, or its last bar would start beyond its own events.
    std::map<int32_t, int32_t> debuts;
    int32_t mesure = 0;
    for (const Evenement& e : evs) {
      evenements.push_back(e);
      const auto n = static_cast<int32_t>(evenements.size()) - 1;
      if (e.code == 24000) debuts[++mesure] = n + 1;
    }
    debutsMesures.push_back(debuts);
    derniers.push_back(static_cast<int32_t>(evenements.size()) - 1);
    // The voice starts on its last event with a wait of 17, a position that placerALaMesure would
    // overwrite, since it sets the wait to 0. The test can thus see whether the count puts it
    // back.
    positions.push_back({derniers.back(), 17});
  }

  int nbreVoix() const override { return static_cast<int>(derniers.size()) - 1; }
  void placerALaMesure(int32_t mesure) override {
    for (int v = 1; v <= nbreVoix(); ++v) {
      const auto& d = debutsMesures[static_cast<size_t>(v)];
      const auto it = d.find(mesure);
      // A voice that lacks the bar is placed on its last event.
      positions[static_cast<size_t>(v)] = {it == d.end() ? derniers[static_cast<size_t>(v)] : it->second, 0};
    }
  }
  velocities::PositionVoix position(int v) const override { return positions[static_cast<size_t>(v)]; }
  void retablir(int v, velocities::PositionVoix p) override { positions[static_cast<size_t>(v)] = p; }
  int32_t dernierEvenement(int v) const override { return derniers[static_cast<size_t>(v)]; }
  int32_t code(int32_t e) const override { return evenements[static_cast<size_t>(e)].code; }
  int32_t duree(int32_t e) const override { return evenements[static_cast<size_t>(e)].duree; }
};

using Evs = std::vector<VoixFixes::Evenement>;

// A bar of `n` notes of 240 ticks between two bar lines, and a last note.
Evs mesureDeNotes(int n) {
  // Bar 1 lasts n times 240 ticks. The closing note gives bar 2 a first event to be placed on.
  Evs evs{{24000, 0}};
  for (int i = 0; i < n; ++i) evs.push_back({60 + i % 12, 240});
  evs.push_back({24000, 0});
  evs.push_back({72, 960});
  return evs;
}

TEST_F(TempoLocalTest, RampStepFromTheOnsetsBetweenTheTwoBars) {
  struct Cas {
    const char* nom;
    std::vector<Evs> voix;
    int avant, apres;
    int32_t rampe;
    int32_t mesureApres = 2;
  };
  // A second voice whose onsets fall on the first voice's, with a rest and a
  // key signature that takes no time between them.
  const Evs accompagnement = {{24000, 0}, {48, 480},  {177, 240}, {30002, 0}, {50, 240},
                              {52, 720},  {24000, 0}, {36, 960}};
  // The ramp is the tempo difference per onset, in thousandths: -60 over 40 onsets is -1.5, so
  // -1500, and 1 over 7 is rounded to 143. The accompaniment adds no onset, as its notes start at
  // 0, 720 and 960, where the first voice has one already. In the third case the onsets are 0, 120
  // and 240, the one at 120 from the second voice alone, so 30 over 3 gives 10000. Two entries at
  // one bar have nothing between them, and the ramp is 0.
  const std::vector<Cas> cas = {
      {"40 onsets, 120 to 60", {mesureDeNotes(40)}, 120, 60, -1500},
      {"7 onsets, 100 to 101", {mesureDeNotes(7), accompagnement}, 100, 101, 143},
      {"an onset of the second voice alone", {mesureDeNotes(2), {{24000, 0}, {48, 120}, {50, 360}, {24000, 0}, {36, 9}}},
       100, 130, 10000},
      {"both entries at one bar", {mesureDeNotes(3)}, 100, 80, 0, 1},
  };
  // Kept in order to be put back at the end of each case, since the voices set below are local to
  // the loop and the App would otherwise point to a destroyed object.
  velocities::VoixEcoute* const sansVoix = a.velocites.tempo.voix;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    VoixFixes voix;
    for (const Evs& v : c.voix) voix.voix(v);
    const std::vector<velocities::PositionVoix> avant = voix.positions;
    a.velocites.tempo.voix = &voix;
    tempi({{1, c.avant, 0}, {c.mesureApres, c.apres, 0}});
    a.velocites.tempo.CompterNotesRallTempoLocal(2);
    EXPECT_EQ(s.TempoLocal[2].rampe, c.rampe);
    EXPECT_EQ(s.TempoLocal[1].rampe, 0);
    a.velocites.tempo.voix = sansVoix;
    // Counting moves the voices, so each must be back on its event and with its wait of 17, as the
    // count may not disturb the listening position.
    for (size_t v = 1; v < avant.size(); ++v) {
      EXPECT_EQ(voix.positions[v].evenement, avant[v].evenement);
      EXPECT_EQ(voix.positions[v].attente, avant[v].attente);
    }
  }
}

TEST_F(TempoLocalTest, WithoutListeningVoicesARampCountsNoOnset) {
  // The ramp starts at -1500, so the 0 expected below shows that it was recomputed and not just
  // left alone.
  tempi({{1, 120, 0}, {2, 60, -1500}});
  a.velocites.tempo.CompterNotesRallTempoLocal(2);
  EXPECT_EQ(s.TempoLocal[2].rampe, 0);
  a.velocites.tempo.CompterNotesRallTempoLocal(1);  // entry 1 has no ramp: nothing
  // The list has 10001 elements, so the last index is 10000: this call is one past the end and has
  // to be ignored.
  a.velocites.tempo.CompterNotesRallTempoLocal(10001);
  EXPECT_EQ(s.TempoLocal[1].rampe, 0);
}

// --- Gradual accents ---------------------------------------------------------------------

TEST_F(TempoLocalTest, GradualAccentsBecomeNumbers) {
  struct Cas {
    const char* nom;
    std::vector<RangeeVelo> rows;
    std::vector<std::string> attendu;
  };
  const RangeeVelo pas = noteVelo(">");
  // The values follow elapsed time and lose their fraction. From 40 down to the last row, three
  // steps of 240 give 26.67 and 13.33, written 26 and 13. A time signature takes no time and is
  // not changed. The F1E row keeps its ">" but its 240 still counts, so the note after it stands
  // at two thirds of the way and gets 66. With no duration at all there is no slope to follow, and
  // the ">" stays. In the last case 30 ends one run and starts the next.
  const std::vector<Cas> cas = {
      {"rising", {noteVelo("40"), pas, pas, pas, noteVelo("80")}, {"40", "50", "60", "70", "80"}},
      {"falling", {noteVelo("80"), pas, pas, pas, noteVelo("40")}, {"80", "70", "60", "50", "40"}},
      {"level", {noteVelo("30"), pas, pas, noteVelo("30")}, {"30", "30", "30", "30"}},
      {"a time signature inside the run",
       {noteVelo("40"), pas, mesureVelo(3, 4), pas, pas, noteVelo("80")},
       {"40", "50", "3", "60", "70", "80"}},
      {"a negative accent ends the run", {noteVelo("-20"), pas, noteVelo("20"), noteVelo("0")}, {"-20", "0", "20", "0"}},
      {"after the last value, towards the last row", {noteVelo("40"), pas, pas, noteVelo("")}, {"40", "26", "13", ""}},
      {"rows that are not notes keep their mark",
       {noteVelo("40"), noteVelo(">", "240", "F1E"), pas, noteVelo("80")},
       {"40", ">", "66", "80"}},
      {"no time in the run", {noteVelo("40", "0"), noteVelo(">", "0"), noteVelo("80", "0")}, {"40", ">", "80"}},
      {"two runs", {noteVelo("10"), pas, noteVelo("30"), pas, noteVelo("10")}, {"10", "20", "30", "20", "10"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.rows);
    a.velocites.tempo.CalculerVeloCrescendo();
    EXPECT_EQ(colonne(4), c.attendu);
  }
}

}  // namespace
