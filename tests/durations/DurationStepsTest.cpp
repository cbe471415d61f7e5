// "+" and "-" on the durations grid, the staccato lengths "<" and ">", the
// copy of the own durations into the following durations (F11 then Enter)
// and Enter on the arpeggio-with-ties screen, typed as the grid gets them.
#include <algorithm>
#include <random>

#include "common/Text.h"
#include "grid/KeysFixture.h"
#include "midi/MidiOut.h"

namespace keys_test {

namespace vk = plat::vk;

namespace {
// Placeholder in a duration cell that still awaits its value. In column 3 it also marks the end of
// a chord, so the reference copy below tests for it apart from a positive number.
const std::string V = ",,,,,,,";

// A table of the grid fixtures as the keys fixture loads it.
std::vector<Ligne> lignes(const std::vector<grid_fixture::Ligne>& v) {
  std::vector<Ligne> out;
  for (const grid_fixture::Ligne& l : v) out.push_back({l.c1, l.c2, l.c3});
  return out;
}

// Rows count from 1 in the table, so element 0 of the result is row 1.
std::vector<std::string> colonne(const app::App& a, int c) {
  std::vector<std::string> v;
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(a.song.table.get(r, c));
  return v;
}
}  // namespace

// --- "+" and "-" in column 1 ---------------------------------------------------

TEST_F(KeysTest, PlusAndMinusInColumnOneStepNotesAndKeySignatures) {
  struct Cas {
    std::string avant;
    char car;
    std::string apres;  // column 1 afterwards
    bool modifie;
    // False switches to names such as "60  Do5" in place of "60 - C5".
    bool lettres = true;
  };
  // '=' steps like '+' and '_' like '-'. Notes stop at 1 and 127, key signatures at K#7 and Kb7,
  // and a step refused there must not mark the song as modified. An empty cell becomes 60 with
  // either sign. Among flats '+' lowers the count: Kb2 goes to Kb1, then to K#0.
  const std::vector<Cas> cas = {
      {"60 - C5", '+', "61 - C#5", true},
      {"60 - C5", '=', "61 - C#5", true},
      {"60 - C5", '-', "59 - B4", true},
      {"60 - C5", '_', "59 - B4", true},
      {"127 - G10", '+', "127 - G10", false},
      {"127 - G10", '-', "126 - F#10", true},
      {"1 - C#0", '-', "1 - C#0", false},
      {"2 - D0", '-', "1 - C#0", true},
      {"", '+', "60 - C5", true},
      {"", '-', "60 - C5", true},
      {"", '+', "60  Do5", true, false},
      {"62  Re5", '+', "63  Re#5", true, false},
      {"K", '+', "K#0", true},
      {"K", '-', "K#0", true},
      {"K#0", '+', "K#1", true},
      {"K#6", '+', "K#7", true},
      {"K#7", '+', "K#7", false},
      {"K#3", '-', "K#2", true},
      {"K#7", '-', "K#6", true},
      {"K#0", '-', "Kb1", true},
      {"Kb1", '+', "K#0", true},
      {"Kb1", '-', "Kb2", true},
      {"Kb2", '+', "Kb1", true},
      {"Kb7", '+', "Kb6", true},
      {"Kb6", '-', "Kb7", true},
      {"Kb7", '-', "Kb7", false},
      {"!", '+', "!", false},
      {"M", '-', "M", false},
      {"P", '-', "P", false},
      {"P", '+', "P", false},
      {"S", '+', "S", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.avant + " " + c.car);
    // All cases share one fixture, so both name settings are put back before each load; otherwise
    // a case would inherit the names the case before it left.
    a.grid.setNomsLettres(c.lettres);
    a.grid.setNomsBemols(false);  // "K#0" <-> "Kb1" switches the names with F7
    // The second row is there to show that a step touches the cursor's row alone and adds no row.
    charger({{c.avant, "240", "240"}, {"64 - E5", "240", "240"}}, app::EcranDurees, 1, 1);
    taper(std::string(1, c.car));
    EXPECT_EQ(cellule(1, 1), c.apres);
    EXPECT_EQ(a.song.Modifie, c.modifie);
    EXPECT_EQ(cellule(2, 1), "64 - E5");
    EXPECT_EQ(a.song.NbreLignes, 2);
    EXPECT_EQ(t.dialogs.beeps, 0);
    // The grid shows what the table holds.
    EXPECT_EQ(fg.TextMatrix(fg.Row(), 1), c.apres);
  }
}

TEST_F(KeysTest, PlusAfterTheLastRowAppendsTheNoteSixtyFurtherOnItBeeps) {
  charger(lignes(grid_fixture::notes(2)), app::EcranDurees, 1, 1);
  // Row 3 is the first free row under a table of two, the one place where a note can be appended.
  a.song.LigneCurseur = 3;
  taper("+");
  EXPECT_EQ(a.song.NbreLignes, 3);
  EXPECT_EQ(cellule(3, 0), "3");
  EXPECT_EQ(cellule(3, 1), "60 - C5");
  EXPECT_EQ(t.dialogs.beeps, 0);
  // The table now has three rows, so row 5 would leave a gap at row 4: the key is refused and
  // nothing is written.
  a.song.LigneCurseur = 5;
  taper("+");
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(a.song.NbreLignes, 3);
  EXPECT_EQ(cellule(5, 1), "");
}

// In Ctrl+Q mode "+" and "-" are the score pane's: the note stays.
TEST_F(KeysTest, CtrlQModeKeepsPlusAndMinusFromTheNote) {
  charger({{"60 - C5", "240", "240"}}, app::EcranDurees, 1, 1);
  a.gridKeys.setModeCtrlQ(true);
  taper("+");
  EXPECT_EQ(cellule(1, 1), "60 - C5");
  taper("-");
  EXPECT_EQ(cellule(1, 1), "60 - C5");
  EXPECT_FALSE(a.song.Modifie);
  // Q released: the mode ends and "-" lowers the note again.
  toucheHaut('Q');
  taper("-");
  EXPECT_EQ(cellule(1, 1), "59 - B4");
}

// --- "+" and "-" in the duration columns -------------------------------------------

TEST_F(KeysTest, PlusAndMinusOnAYRowStepItsNumber) {
  // The number of a Y row sits in column 2, yet the keys must reach it from column 3 as well.
  for (int c : {2, 3}) {
    SCOPED_TRACE(c);
    charger({{"Y", "3", ""}, {"60 - C5", "240", "240"}}, app::EcranDurees, 1, c);
    taper("+");
    EXPECT_EQ(cellule(1, 2), "4");
    // '_' counts as '-', so this is three steps down: 4, 3, 2, 1.
    taper("__-");
    EXPECT_EQ(cellule(1, 2), "1");
    EXPECT_TRUE(a.song.Modifie);
    // Stepping a number must not open a duration sum, so the direction stays 0.
    EXPECT_EQ(a.grid.SensSaisieDuree(), 0);
  }
}

TEST_F(KeysTest, PlusOnADurationStartsASumFromTheNoteItWasTypedOn) {
  const std::vector<Ligne> table = {
      {"P", "1", ""},             // 1
      {"M", "3/4", ""},           // 2
      {"!", "1", ""},             // 3
      {"60 - C5", "240", "240"},  // 4
      {"!", "2", ""},             // 5
      {"62 - D5", V, V},          // 6
      {"S", "", "720"},           // 7
      {"64 - E5", V, V},          // 8
  };
  charger(table, app::EcranDurees, 4, 2);
  // Twice on the same note: the same target cell and the same start.
  for (int fois = 1; fois <= 2; ++fois) {
    SCOPED_TRACE(fois);
    // Cleared on each pass, so that the second "+" has to raise the signal itself.
    a.voice.SignalASonner = false;
    taper("+");
    EXPECT_EQ(a.grid.LigneNoteDepart(), 4);
    EXPECT_EQ(a.grid.ColonneDureeNote(), 2);
    // The target is the next note, row 6: the bar line on row 5 is passed over and only announced
    // by the signal.
    EXPECT_EQ(a.grid.LigneSuivante(), 6);
    EXPECT_EQ(a.voice.LigneAnnoncee, 6);
    EXPECT_EQ(a.grid.DerniereValeur(), "240");
    EXPECT_EQ(a.grid.SensSaisieDuree(), 1);
    EXPECT_TRUE(a.voice.SignalASonner) << "the bar line between them";
    EXPECT_EQ(a.song.LigneCurseur, 4);
  }
  // "+" only prepares the sum; the duration it was typed on is unchanged.
  EXPECT_EQ(cellule(4, 2), "240");
  // On the next note, as a duration letter leaves it: the sum goes on in the
  // note before; "-" subtracts.
  aller(6, 2);
  // These two calls put the grid in the state where row 6 awaits its duration and row 4 is the
  // note to extend, so the 240 read next comes from row 4 and not from the placeholder under the
  // cursor.
  a.grid.setLigneSuivante(6);
  a.grid.retenirLigneNoteDepart(4);
  taper("-");
  EXPECT_EQ(a.grid.LigneNoteDepart(), 4);
  EXPECT_EQ(a.grid.DerniereValeur(), "240");
  EXPECT_EQ(a.grid.SensSaisieDuree(), -1);
  // After a rest, the rest's duration is the start.
  aller(8, 2);
  a.grid.setLigneSuivante(8);
  // Put back to 0 so that the 1 checked below comes from this "+". The rest on row 7 has an empty
  // column 2, hence its 720 is read from column 3.
  a.grid.setSensSaisieDuree(0);
  taper("+");
  EXPECT_EQ(a.grid.DerniereValeur(), "720");
  EXPECT_EQ(a.grid.SensSaisieDuree(), 1);
}

TEST_F(KeysTest, MinusOnATrackStartDoesWhatPlusDoes) {
  const std::vector<Ligne> table = {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {"60 - C5", V, V}};
  struct Etat {
    int32_t depart, suivante;
    std::string valeur;
    int sens;
    bool operator==(const Etat&) const = default;
  };
  std::vector<Etat> vus;
  for (const char* car : {"+", "-"}) {
    charger(table, app::EcranDurees, 1, 2);
    // Both keys run on the same fixture; without these resets "-" could pass on what "+" left
    // behind.
    a.grid.setLigneSuivante(0);
    a.grid.setSensSaisieDuree(0);
    taper(car);
    vus.push_back({a.grid.LigneNoteDepart(), a.grid.LigneSuivante(), a.grid.DerniereValeur(), a.grid.SensSaisieDuree()});
    EXPECT_EQ(cellule(1, 2), "1");
  }
  // Start row 1, next note on row 4 past the M row and the bar line, and the track row's own
  // column 2 as last value. The direction is 0 for "-" too, not -1.
  EXPECT_EQ(vus[0], (Etat{1, 4, "1", 0})) << "no note to add to: no sum";
  EXPECT_EQ(vus[1], vus[0]);
}

// --- "<" and ">" ------------------------------------------------------------------

class StaccatoTest : public KeysTest {
 protected:
  StaccatoTest() {
    a.midiOut.MidiOutPret = true;
    a.midiOut.ouvrirDepuisEcran();
    // Dialogs shown while the output was being opened are dropped, so tests begin with an empty
    // list.
    t.dialogs.shown.clear();
  }
  // A quarter note that just received the staccato length `longueur`.
  void placer(const std::string& longueur) {
    // The cursor waits on row 4, the next note, while the staccato to adjust is on row 3: "<" and
    // ">" must work on the remembered note and not on the cursor's row.
    charger({{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", longueur, "240"}, {"62 - D5", V, V}}, app::EcranDurees, 4, 2);
    // Needed between cases: "15" with '<' stores 8 in ValeursDurees[3][3], and the refused case
    // right after it expects 120 there.
    a.song.resetValeursDurees();
    a.grid.retenirLigneNoteDepart(3);
    a.grid.setLigneSuivante(4);
    a.grid.setDerniereValeur(longueur);
    // "<" and ">" act only while this flag is set; WithoutAStaccatoJustPlacedNothingHappens clears
    // it to show that.
    a.grid.setDureeAEnchainer(true);
    t.midiOut.sent.clear();
    t.dialogs.beeps = 0;
  }
};

TEST_F(StaccatoTest, LessAndGreaterWalkTheLengthsOffered) {
  struct Cas {
    std::string avant;
    char car;
    std::string apres;  // "" refused with a beep
  };
  // 120 and 8 are the two ends for a 240 note. 90 lies between them but is not one of the lengths
  // offered, so it has no neighbour and is refused both ways.
  const std::vector<Cas> cas = {
      {"120", '<', "60"}, {"60", '<', "40"}, {"15", '<', "8"}, {"8", '<', ""},  {"90", '<', ""},
      {"60", '>', "120"}, {"20", '>', "30"}, {"120", '>', ""}, {"90", '>', ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.avant + " " + c.car);
    placer(c.avant);
    taper(std::string(1, c.car));
    if (c.apres.empty()) {
      EXPECT_EQ(t.dialogs.beeps, 1);
      EXPECT_EQ(cellule(3, 2), c.avant);
      EXPECT_FALSE(a.song.Modifie);
      EXPECT_TRUE(t.midiOut.sent.empty());
      EXPECT_EQ(a.song.ValeursDurees[3][3], 120);
      continue;
    }
    EXPECT_EQ(t.dialogs.beeps, 0);
    EXPECT_EQ(cellule(3, 2), c.apres);
    EXPECT_EQ(a.grid.DerniereValeur(), c.apres);
    EXPECT_TRUE(a.song.Modifie);
    // Kept for the next staccato of a quarter note (the third note value).
    EXPECT_EQ(a.song.ValeursDurees[3][3], std::stoi(c.apres));
    // An accepted key also brings the cursor back from row 4 to the note it changed.
    EXPECT_EQ(a.song.LigneCurseur, 3);
  }
}

TEST_F(StaccatoTest, TheTestClusterSoundsUntilTheDurationsTickEndsIt) {
  placer("120");
  taper("<");
  using Msg = plat::RecordingMidiOut::Msg;
  // Status 144 is note-on and 128 note-off on the first MIDI channel; the three notes are 60, 61
  // and 62, each at velocity 64.
  EXPECT_EQ(t.midiOut.messages(), (std::vector<Msg>{{144, 60, 64}, {144, 61, 64}, {144, 62, 64}}));
  EXPECT_TRUE(t.timer.on);
  t.midiOut.sent.clear();
  // The limit of 20 ticks lets a timer that never stops fail the test instead of hanging it.
  for (int i = 0; i < 20 && t.timer.on; ++i) t.timer.tick();
  EXPECT_EQ(t.midiOut.messages(), (std::vector<Msg>{{128, 60, 64}, {128, 61, 64}, {128, 62, 64}}));
  EXPECT_FALSE(t.timer.on);
}

TEST_F(StaccatoTest, WithoutAStaccatoJustPlacedNothingHappens) {
  placer("120");
  a.grid.setDureeAEnchainer(false);
  taper("<>");
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_EQ(cellule(3, 2), "120");
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_TRUE(t.midiOut.sent.empty());
  EXPECT_FALSE(t.timer.on);
}

// --- F11 then Enter: the following durations from the own durations ---------------

class CopieCol2Test : public KeysTest {
 protected:
  // F11 only raises the request; the Enter that follows does the copy.
  void copier() {
    toucheHaut(vk::F11);
    taper("\r");
  }
};

TEST_F(CopieCol2Test, FollowingDurationsComeFromTheOwnDurations) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> avant;
    std::vector<std::string> col2, col3;  // afterwards
  };
  // Two staccato cases differ by the bar line. Behind one, the waiting note repeats both values,
  // 120 and 240. Without one, its column 2 keeps the placeholder and column 3 gets the longer
  // value, 240.
  const std::vector<Cas> cas = {
      {"a single note", {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "240", V}}, {"1", "1", "240"}, {"", "", "240"}},
      {"a chord sharing its first note's duration",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "480", ""}, {"64 - E5", "", ""}, {"67 - G5", "", V}},
       {"1", "1", "480", "", ""},
       {"", "", "", "", "480"}},
      {"a chord of unequal notes takes the shortest",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "480", ""}, {"64 - E5", "240", V}},
       {"1", "1", "480", "240"},
       {"", "", "", "240"}},
      {"a chord member with the chord mark",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "480", ""}, {"64 - E5", V, V}},
       {"1", "1", "480", V},
       {"", "", "", "480"}},
      {"after a bar line, the own duration of the note before it",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "240", "240"}, {"!", "2", ""}, {"62 - D5", V, V}},
       {"1", "1", "240", "2", "240"},
       {"", "", "240", "", "240"}},
      {"after a bar line, a staccato note's length and following duration",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "120", "240"}, {"!", "2", ""}, {"62 - D5", V, V}},
       {"1", "1", "120", "2", "120"},
       {"", "", "240", "", "240"}},
      {"a rest after a bar line",
       {{"P", "1", ""}, {"!", "1", ""}, {"S", "", "480"}, {"!", "2", ""}, {"S", "", V}},
       {"1", "1", "", "2", ""},
       {"", "", "480", "", "480"}},
      {"a rest takes the duration of the rest above rather than of the note before it",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "240", "240"}, {"S", "", "480"}, {"S", "", V}},
       {"1", "1", "240", "", ""},
       {"", "", "240", "480", "480"}},
      {"a later note takes the longer of the note above and its following duration",
       {{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "120", "240"}, {"62 - D5", V, V}},
       {"1", "1", "120", V},
       {"", "", "240", "240"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.avant);
    copier();
    EXPECT_EQ(colonne(a, 2), c.col2);
    EXPECT_EQ(colonne(a, 3), c.col3);
    EXPECT_TRUE(a.song.Modifie);
    // No track here lacks a starting duration, so none is listed and no question is asked.
    EXPECT_EQ(a.gridKeys.PistesMuettes(), "");
    EXPECT_FALSE(a.gridKeys.CopieCol2Demandee());
    EXPECT_TRUE(t.dialogs.shown.empty());
  }
}

// The copy as its rules read, row by row with every look-up a walk up or
// down the table: the reference the one-pass copy must agree with.
class CopieLitterale {
 public:
  // n_ is read from l_ because l has been moved from by then; this relies on l_ being declared
  // before n_. piste_ has an unused element 0 so that rows index it directly, and rows above the
  // first P count as track 1.
  explicit CopieLitterale(std::vector<Ligne> l) : l_(std::move(l)), n_(static_cast<int32_t>(l_.size())) {
    int32_t p = 0;
    piste_.assign(static_cast<size_t>(n_) + 1, 1);
    for (int32_t r = 1; r <= n_; ++r) {
      if (P(r)) ++p;
      piste_[static_cast<size_t>(r)] = std::max(p, int32_t{1});
    }
  }
  // Numbers of the tracks left out of the copy, each followed by "_", as in "1_3_".
  std::string muettes;

  // The order matters: passe1 lists the tracks the others skip, passe2 fills the notes and rests
  // behind bar lines, passe3 reads those values, and passe4 settles the chords passe3 leaves open.
  // Call it once per object, since the passes change l_ and add to muettes.
  std::vector<Ligne> copier() {
    passe1();
    passe2();
    passe3();
    passe4();
    return l_;
  }

 private:
  std::vector<Ligne> l_;
  int32_t n_;
  std::vector<int32_t> piste_;
  std::vector<int32_t> listees_;

  // Rows and columns count from 1. It returns a reference, so assigning to c(r, k) changes the
  // table for all later look-ups.
  std::string& c(int32_t r, int k) { return l_[static_cast<size_t>(r - 1)][static_cast<size_t>(k - 1)]; }
  static double val(const std::string& x) { return tl::Val(x); }
  static bool pos(const std::string& x) { return tl::Val(x) > 0; }
  bool note(int32_t r) { return pos(c(r, 1)); }
  // The range test lets callers ask about r + 1 on the last row; note, S and fin have none and
  // need a row from 1 to n_.
  bool P(int32_t r) { return r >= 1 && r <= n_ && tl::trim(c(r, 1)) == "P"; }
  bool S(int32_t r) { return tl::trim(c(r, 1)) == "S"; }
  bool fin(int32_t r) { return c(r, 3) == V || pos(c(r, 3)); }
  bool listee(int32_t r) {
    return std::find(listees_.begin(), listees_.end(), piste_[static_cast<size_t>(r)]) != listees_.end();
  }
  // The end of a chord from row r: a time to the next onset, or the row
  // before the next track, or the last row.
  int32_t finAccord(int32_t r) {
    for (; r < n_; ++r)
      if (fin(r) || P(r + 1)) return r;
    return r;
  }
  // Unlike finAccord, this does not stop at the start of the next track. On reaching the last row
  // it returns that row, whether or not it holds an end.
  int32_t premiereFin(int32_t r) {
    while (r < n_ && !fin(r)) ++r;
    return r;
  }
  static std::string entier(double v) { return std::to_string(tl::CLng(v)); }

  // A track is listed when a placeholder comes before its first positive duration, read in column
  // 2 for a note and column 3 for a rest. An empty cell decides nothing. Once a is true, later
  // placeholders in the track have something to copy from.
  void passe1() {
    bool a = false;
    for (int32_t r = 1; r <= n_; ++r) {
      if (P(r)) {
        a = false;
        continue;
      }
      const bool no = note(r), si = S(r);
      if ((no && pos(c(r, 2))) || (si && pos(c(r, 3)))) {
        a = true;
      } else if (!a && ((no && c(r, 2) == V) || (si && c(r, 3) == V))) {
        // A number can already be listed: rows above the first P and the rows after it both belong
        // to track 1.
        if (!listee(r)) {
          listees_.push_back(piste_[static_cast<size_t>(r)]);
          muettes += std::to_string(piste_[static_cast<size_t>(r)]) + "_";
        }
        while (r < n_ && !P(r + 1)) ++r;
      }
    }
  }
  // b says a bar line was passed since the last note with a duration. f is the following duration
  // to hand on, o the own duration of a staccato note, or "0" when f serves for both. Neither
  // needs a reset at a P row: in an unlisted track a placeholder always comes after a positive
  // duration of that same track.
  void passe2() {
    bool b = false;
    std::string f, o = "0";
    for (int32_t r = 1; r <= n_; ++r) {
      if (P(r)) b = false;
      if (listee(r)) {
        f.clear();
        continue;
      }
      if (!note(r) && !P(r) && !S(r) && tl::startsWithTrimmed(c(r, 1), "!")) {
        b = true;
      } else if (S(r)) {
        // b stays true after a rest, so the first note behind the rest can still be filled, from
        // the rest's duration.
        if (b && c(r, 3) == V) {
          if (!f.empty()) c(r, 3) = f;
        } else {
          f = c(r, 3);
        }
        o = "0";
      } else if (note(r) && pos(c(r, 2))) {
        const int32_t e = finAccord(r);
        // Own shorter than following means staccato. With 120 and 240, f is 240 and o is 120, and
        // the note behind the bar line gets both; with 240 and 240 only f is handed on and passe3
        // fills column 3.
        if (val(c(r, 2)) < val(c(e, 3))) {
          f = c(e, 3);
          o = c(r, 2);
        } else {
          f = c(r, 2);
          o = "0";
        }
        b = false;
        // The other chord members are skipped, so only the first note of the chord sets f and o.
        r = e;
      } else if (note(r) && b && c(r, 2) == V) {
        if (pos(o)) {
          c(r, 2) = o;
          if (!f.empty()) c(finAccord(r), 3) = f;
        } else if (!f.empty()) {
          c(r, 2) = f;
        }
        b = false;
      }
    }
  }
  void passe3() {
    for (int32_t r = 1; r <= n_; ++r) {
      if (listee(r)) continue;
      // A blank column 3 on a note opens a chord. autres counts the further notes that have a
      // duration or a placeholder of their own; only when there are none does the first note's
      // duration hold for the whole chord. With 480, blank, blank, the end row gets 480. With 480
      // and 240, autres is 1 and passe4 decides.
      if (note(r) && tl::trim(c(r, 3)).empty()) {
        int32_t e = r, autres = 0;
        while (e < n_ && !P(e + 1)) {
          ++e;
          if (note(e) && (c(e, 2) == V || pos(c(e, 2)))) ++autres;
          if (fin(e)) break;
        }
        if (autres == 0 && c(e, 3) == V) {
          if (pos(c(r, 2))) {
            c(e, 3) = entier(val(c(r, 2)));
          } else {
            // The chord has no duration at all, so the nearest note above that has one is used:
            // the longer of its own and its following duration, the latter looked up at the end of
            // its chord if its own row has none.
            int32_t k = r - 1;
            while (k >= 1 && !(note(k) && pos(c(k, 2)))) --k;
            if (k >= 1) {
              const double p = val(c(k, 2)), q = val(c(k, 3));
              if (q > 0) {
                c(e, 3) = entier(std::max(q, p));
              } else if (const double q2 = val(c(premiereFin(k), 3)); q2 > 0) {
                c(e, 3) = entier(std::max(q2, p));
              }
            }
          }
        }
        r = e;
      } else if (c(r, 3) == V) {
        // The walk starts on row r itself, so a note with its own duration uses that. For a rest,
        // an earlier rest with a duration stops the walk too, and the nearer of the two wins: a
        // 480 rest directly above beats a 240 note further up.
        int32_t k = r;
        while (k >= 1 && !(note(k) && pos(c(k, 2))) && !(S(r) && S(k) && pos(c(k, 3)))) --k;
        // Nothing above to copy from: the placeholder stays for passe4.
        if (k < 1) continue;
        if (note(k) && pos(c(k, 2))) {
          const std::string q = c(premiereFin(k), 3);
          // After a staccato of 120 with 240 following, 240 is the larger and is taken; a plain
          // 240 above an unfilled end gives its own 240.
          c(r, 3) = val(q) > val(c(k, 2)) ? q : c(k, 2);
        } else {
          c(r, 3) = c(k, 3);
        }
      }
    }
  }
  // Handles the ends still unfilled. k climbs over notes without a following duration, so d is the
  // chord's first note. Row 1 is never part of a chord here, which is why the loop begins at row
  // 2.
  void passe4() {
    for (int32_t e = 2; e <= n_; ++e) {
      if (listee(e) || c(e, 3) != V) continue;
      int32_t k = e - 1;
      while (k > 1 && !pos(c(k, 3)) && note(k)) --k;
      const int32_t d = k + 1;
      if (c(d, 2) == V) {
        int32_t m = d - 1;
        while (m > 1 && !(note(m) && pos(c(m, 2)))) --m;
        // If no earlier note has a duration, m ends at row 1 and that row's column 2 is copied as
        // it stands.
        c(d, 2) = c(std::max(m, int32_t{1}), 2);
      }
      // A single note is left alone; only a chord of several rows takes its shortest member.
      // Members without a positive length are ignored, and if none has one, 32000 is written.
      if (d < e) {
        int64_t plusCourte = 32000;
        bool vu = false;
        for (int32_t q = d; q <= e; ++q) {
          const double v = val(c(q, 2));
          // The first positive length is taken whatever its size; after that only a shorter one
          // replaces it.
          if (v > 0 && (!vu || tl::CLng(v) < plusCourte)) plusCourte = tl::CLng(v), vu = true;
        }
        c(e, 3) = std::to_string(plusCourte);
      }
    }
  }
};

TEST_F(CopieCol2Test, TheOnePassCopyAgreesWithTheRulesReadRowByRow) {
  // A fixed seed, with plain remainders instead of library distributions, gives the same 200
  // tables on every run and platform, so a failing trial number can be reproduced.
  std::mt19937 alea(20261215);
  auto choisir = [&](const std::vector<std::string>& v) { return v[alea() % v.size()]; };
  for (int essai = 0; essai < 200; ++essai) {
    std::vector<Ligne> table;
    const int n = 4 + static_cast<int>(alea() % 30);
    for (int i = 0; i < n; ++i) {
      const unsigned k = alea() % 100;
      // Row 1 is always a track start; after it about 6 rows in 100 are, and 60 in 100 are notes.
      // Tables have 4 to 33 rows.
      if (i == 0 || k < 6) {
        table.push_back({"P", "1", ""});
      } else if (k < 20) {
        table.push_back({"!", "1", ""});
      } else if (k < 23) {
        table.push_back({"M", "3/4", ""});
      } else if (k < 40) {
        table.push_back({"S", "", choisir({"480", V, ""})});
      } else {
        // The elements of a braced list are evaluated left to right, so column 2 always draws
        // before column 3 and the sequence stays fixed. Repeated entries make placeholders and
        // blanks more frequent in column 3.
        table.push_back({"60 - C5", choisir({"240", "120", "480", V, ""}), choisir({"240", "480", V, V, "", ""})});
      }
    }
    SCOPED_TRACE(essai);
    CopieLitterale attendu(table);
    const std::vector<Ligne> apres = attendu.copier();
    charger(table);
    copier();
    // ASSERT stops at the first difference, and the two traces name the trial and the row.
    ASSERT_EQ(a.gridKeys.PistesMuettes(), attendu.muettes);
    for (int32_t r = 1; r <= n; ++r) {
      SCOPED_TRACE(r);
      ASSERT_EQ(cellule(r, 2), apres[static_cast<size_t>(r - 1)][1]);
      ASSERT_EQ(cellule(r, 3), apres[static_cast<size_t>(r - 1)][2]);
    }
  }
}

TEST_F(CopieCol2Test, ASongWithoutFollowingDurationsGetsThemBack) {
  const std::vector<Ligne> song = lignes(grid_fixture::morceau(3, 2));
  std::vector<Ligne> vide = song;
  // Every note row gets the placeholder, even chord members whose column 3 was blank, so the copy
  // must also find out again which cells to leave blank. Rests keep their durations.
  for (Ligne& l : vide)
    if (tl::Val(l[0]) > 0) l[2] = V;
  charger(vide);
  copier();
  std::vector<std::string> attendu;
  for (const Ligne& l : song) attendu.push_back(l[2]);
  EXPECT_EQ(colonne(a, 3), attendu);
  EXPECT_EQ(a.gridKeys.PistesMuettes(), "");
}

TEST_F(CopieCol2Test, F11AsksInTheMessageLabelsAndEscDropsTheRequest) {
  charger({{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "240", V}});
  // F11 with Shift raises the same request as F11 alone.
  toucheHaut(vk::F11, vk::ShiftMask);
  EXPECT_TRUE(a.gridKeys.CopieCol2Demandee());
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, "Durées suivantes = durées propres");
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, "Tapez Enter pour copier\r\ncolonne 2 sur colonne 3.\r\nESC si abandon");
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  EXPECT_TRUE(a.form.ctl("lblMessage2").visible);
  // 27 is the Esc key code.
  a.gridKeys.Fg2KeyPress(0, 27);
  EXPECT_FALSE(a.gridKeys.CopieCol2Demandee());
  EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(cellule(3, 3), V);
  // Enter now moves on as usual.
  taper("\r");
  EXPECT_EQ(cellule(3, 3), V);
}

TEST_F(CopieCol2Test, F11MakesRoomForItsMessagesBesideTheScoreAndTheNotepadList) {
  charger({{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "240", V}});
  std::string pane;
  doubles.Picture4KeyPress = [&](int k) { pane += static_cast<char>(k); };
  a.PartitionChargee = true;
  // The score pane hidden: remembered as hidden.
  toucheHaut(vk::F11);
  EXPECT_TRUE(a.gridKeys.drapeaux().PartitionMasquee);
  EXPECT_EQ(pane, "");
  // Shown: it gives way to the messages.
  a.form.ctl("Picture4").visible = true;
  toucheHaut(vk::F11);
  EXPECT_FALSE(a.gridKeys.drapeaux().PartitionMasquee);
  EXPECT_EQ(pane, "%");
  a.form.ctl("Picture4").visible = false;
  // The Notepad side list and its grid make way; after the copy the list
  // comes back and the Notepad grid stays hidden.
  a.gridKeys.setEtatListeBlocNotes("Visible");
  a.gridKeys.setBlocNotesListeActive(true);
  a.form.ctl("lstBloc").visible = true;
  // The element has to be loaded into the control array before its visibility can be set.
  a.form.load("Fg2", 1);  // the Notepad grid
  a.form.ctl("Fg2", 1).visible = true;
  a.form.ctl("txtPalm").visible = true;
  toucheHaut(vk::F11);
  EXPECT_FALSE(a.form.ctl("lstBloc").visible);
  EXPECT_FALSE(a.form.ctl("Fg2", 1).visible);
  EXPECT_FALSE(a.form.ctl("txtPalm").visible);
  EXPECT_TRUE(a.form.ctl("lblMax").visible);
  taper("\r");
  EXPECT_EQ(cellule(3, 3), "240");
  EXPECT_TRUE(a.form.ctl("lstBloc").visible);
  EXPECT_FALSE(a.form.ctl("Fg2", 1).visible);
  EXPECT_FALSE(a.form.ctl("lblMax").visible);
  EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
}

TEST_F(CopieCol2Test, TracksWithoutAStartingDurationAreAskedOnceThenListed) {
  const std::vector<Ligne> table = {
      {"P", "1", ""},         // 1: track 1, no starting duration
      {"!", "1", ""},         // 2
      {"60 - C5", V, V},      // 3
      {"62 - D5", "240", V},  // 4
      {"P", "2", ""},         // 5: track 2, complete
      {"!", "1", ""},         // 6
      {"64 - E5", "480", V},  // 7
      {"P", "3", ""},         // 8: track 3, starts with a rest of no duration
      {"!", "1", ""},         // 9
      {"S", "", V},           // 10
      {"65 - F5", "240", V},  // 11
  };
  charger(table);
  t.dialogs.answers = {plat::Answer::Yes};
  copier();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  const std::string& question = t.dialogs.shown[0].text;
  // rfind from position 0 tests how the text begins. The question names the first row at fault,
  // row 3, although track 3 lacks a duration on row 10 too.
  EXPECT_EQ(question.rfind("Une durée doit être indiquée en ligne   3\r\n", 0), 0u) << question;
  EXPECT_TRUE(question.ends_with("Continuer sans corriger ? ")) << question;
  EXPECT_EQ(t.dialogs.shown[0].title, "");
  EXPECT_EQ(t.dialogs.shown[0].buttons, plat::Buttons::YesNo);
  EXPECT_EQ(a.gridKeys.PistesMuettes(), "1_3_");
  // The listed tracks are left as they were; the others are copied.
  EXPECT_EQ(cellule(3, 2), V);
  EXPECT_EQ(cellule(3, 3), V);
  // Row 4 has a 240 of its own, but its track is listed, so even this cell stays unfilled.
  EXPECT_EQ(cellule(4, 3), V);
  EXPECT_EQ(cellule(7, 3), "480");
  EXPECT_EQ(cellule(10, 3), V);
  EXPECT_EQ(cellule(11, 3), V);
  EXPECT_FALSE(a.gridKeys.CopieCol2Demandee());
  EXPECT_EQ(a.song.LigneCurseur, 3);
}

TEST_F(CopieCol2Test, AnsweringNoChangesNothingAndKeepsTheRequest) {
  charger({{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", V, V}, {"62 - D5", "240", V}});
  t.dialogs.answers = {plat::Answer::No};
  copier();
  EXPECT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(colonne(a, 3), (std::vector<std::string>{"", "", V, V}));
  // Refusing also empties the list of tracks that led to the question, so the next Enter starts
  // from nothing.
  EXPECT_EQ(a.gridKeys.PistesMuettes(), "");
  EXPECT_EQ(a.gridKeys.ValeurRelais(), -1);
  EXPECT_TRUE(a.gridKeys.CopieCol2Demandee());
  EXPECT_FALSE(a.song.Modifie);
  // The next Enter asks again; Esc then cancels.
  t.dialogs.answers = {plat::Answer::No};
  taper("\r");
  EXPECT_EQ(t.dialogs.shown.size(), 2u);
  a.gridKeys.Fg2KeyPress(0, 27);
  EXPECT_FALSE(a.gridKeys.CopieCol2Demandee());
}

// --- Enter on the arpeggio-with-ties screen ------------------------------------------

class ArpegeTest : public KeysTest {
 protected:
  // "A" typed on row `debut`, Enter on row `fin`.
  void entree(int32_t debut, int32_t fin) {
    // The anchor is taken while row debut is selected, so it must come before the move to fin;
    // Enter then works from the anchor to the cursor.
    a.grid.selectionnerLigne(debut);
    a.grid.retenirAncreArpege();
    aller(fin, 2);
    a.screen.set(app::EcranArpegeLiaisons);
    taper("\r");
  }
};

TEST_F(ArpegeTest, EveryNoteIsHeldToTheEndOfTheFinalChord) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> avant;  // the arpeggio from row 3 to the last row
    std::vector<std::string> col2, col3;
  };
  // Column 2 is summed from the last row up: 480, then 120 + 480 = 600, 720 and 840. Column 3
  // keeps the step to the next onset, which is the former own duration. In the second case the
  // placeholder on row 6 counts as the 120 above it, and the bar line keeps its number.
  const std::vector<Cas> cas = {
      {"three notes and the final chord",
       {{"P", "1", ""},
        {"!", "1", ""},
        {"60 - C5", "120", ""},
        {"64 - E5", "120", ""},
        {"67 - G5", "120", ""},
        {"72 - C6", "480", V}},
       {"1", "1", "840", "720", "600", "480"},
       {"", "", "120", "120", "120", "480"}},
      {"a chord member takes the duration above; a bar line is passed over",
       {{"P", "1", ""},
        {"!", "1", ""},
        {"60 - C5", "120", ""},
        {"!", "2", ""},
        {"64 - E5", "120", ""},
        {"67 - G5", V, ""},
        {"72 - C6", "480", V}},
       {"1", "1", "840", "2", "720", "600", "480"},
       {"", "", "120", "", "120", "120", "480"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.avant);
    const int32_t fin = static_cast<int32_t>(c.avant.size());
    entree(3, fin);
    EXPECT_EQ(colonne(a, 2), c.col2);
    EXPECT_EQ(colonne(a, 3), c.col3);
    EXPECT_TRUE(a.song.Modifie) << "the rewrite is work to save";
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(a.song.LigneCurseur, fin);
    EXPECT_TRUE(t.dialogs.shown.empty());
  }
}

TEST_F(ArpegeTest, NoNumberAtTheCursorRowGivesUpWithAMessage) {
  // Only the cursor's row lacks its number. The check must come before any rewriting, since column
  // 2 is expected back unchanged and the song unmodified.
  charger({{"P", "1", ""}, {"!", "1", ""}, {"60 - C5", "120", ""}, {"72 - C6", "", V}});
  entree(3, 4);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text,
            "Sur la ligne 4\r\n où vous avez tapé 'A', il faut une valeur numérique en Colonne 2. Nous abondonnons. ");
  EXPECT_EQ(t.dialogs.shown[0].title, "Donnée manquante");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(colonne(a, 2), (std::vector<std::string>{"1", "1", "120", ""}));
  EXPECT_FALSE(a.song.Modifie);
}

}  // namespace keys_test
