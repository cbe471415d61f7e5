// The decoders: presses and releases replayed into song rows (screens 1 and
// 9), with bar lines, rests, warnings and the marks of groups and chords
// held over a command key; note and pedal events into the event list
// (screen 18).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "pitch/Decodeur.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;
// Seven commas: the text a filled cell gets in columns 2 and 3. Which rows receive it, and in
// which column, is what tells a chord from a series of notes.
const std::string V = ",,,,,,,";

// Columns 1..3 of a row, "|"-separated; a note's label is written "N<key>".
using Ligne = std::string;

struct Decodage {
  TestApp t;
  // Works on the song and grid of `t`, which must therefore be declared before it.
  pitch::Decodeur d{t->song, t->grid};
  Decodage(int ecran = 1) {
    d.ecran = ecran;
    // Keys outside these two bounds act as command keys in the tests below, such as 2, 6 and 7 at
    // the bottom and 126 at the top; 60 to 72 are ordinary notes.
    d.BorneBasse = 23;
    d.BorneHaute = 106;
    t->screen.EcranCourant = ecran;
  }
  // Positive: a press, negative: a release.
  void jouer(const std::vector<int>& codes) {
    for (int c : codes) c > 0 ? d.NoteOn(c, 64) : d.NoteOff(-c);
  }
  std::string label(int key) { return tl::libelleNote(key, t->grid.NomsLettres(), t->grid.NomsBemols()); }
  // Reads back rows 1 up to the last one written, row 0 being the header, and checks on the way
  // that column 0 of each row holds its own number.
  std::vector<Ligne> lignes() {
    std::vector<Ligne> v;
    const tl::TableGrille& tb = t->song.table;
    for (int32_t r = 1; r <= t->song.LigneCourante; ++r) {
      EXPECT_EQ(tb.get(r, 0), std::to_string(r)) << "row " << r;
      v.push_back(tb.get(r, 1) + "|" + tb.get(r, 2) + "|" + tb.get(r, 3));
    }
    return v;
  }
  std::vector<Ligne> attendu(std::vector<Ligne> v) {
    // Note labels written "N60" stand for the grid's name of key 60.
    for (Ligne& l : v)
      if (l.rfind('N', 0) == 0) {
        // The digits between "N" and the first bar are the key: "N60|..." gives 60. Rows that
        // begin with "S", "!", "@" or "P" pass through unchanged.
        const size_t bar = l.find('|');
        l = label(std::stoi(l.substr(1, bar - 1))) + l.substr(bar);
      }
    return v;
  }
};

struct CasDecodage {
  const char* nom;
  std::vector<int> codes;
  std::vector<Ligne> lignes;
  int barres = 0;  // bar lines written
};

TEST(Decodeurs, PressesAndReleasesBecomeRows) {
  // Taps of a command key are only counted; the row is written when something else arrives: one
  // tap gives "!", two or three "S", four "@". In {2, -2, 2, 60, ...} the first tap becomes "!"
  // and the second press, still held, marks a chord and not another tap. Column 2 is filled on the
  // first note of a group, or on every note over a held command key; column 3 on the last row once
  // all the notes are up.
  const std::vector<CasDecodage> cas = {
      {"a single note", {60, -60}, {"N60|" + V + "|" + V}},
      {"a chord pressed one key after another, released together",
       {60, 64, 67, -60, -64, -67},
       {"N60|" + V + "|", "N64||", "N67||" + V}},
      {"the chord over a held command key, then a note",
       {2, 60, 64, 67, -60, -64, -67, -2, 72, -72},
       {"N60|" + V + "|", "N64|" + V + "|", "N67|" + V + "|" + V, "N72|" + V + "|" + V}},
      {"two taps then a note: a rest", {6, -6, 6, -6, 60, -60}, {"S||" + V, "N60|" + V + "|" + V}},
      {"three taps: a rest too", {7, -7, 7, -7, 7, -7, 60, -60}, {"S||" + V, "N60|" + V + "|" + V}},
      {"four taps: a warning", {4, -4, 4, -4, 4, -4, 4, -4, 60, -60}, {"@||", "N60|" + V + "|" + V}},
      {"one tap, then the same key held over a chord",
       {2, -2, 2, 60, 64, -60, -64, -2},
       {"!||", "N60|" + V + "|", "N64|" + V + "|" + V},
       1},
      {"two taps and the key down again over a note",
       {6, -6, 6, -6, 6, 60, -60, -6},
       {"S||" + V, "N60|" + V + "|" + V}},
      {"a tap group written by the next command key", {60, -60, 7, -7, 2, -2}, {"N60|" + V + "|" + V, "!||"}, 1},
      {"a command key pressed while another is merely held: no row", {2, 126, -126, -2}, {}},
      {"taps of a high command key, bar lines between notes",
       {60, -60, 126, -126, 62, -62, 126, -126, 64, -64},
       {"N60|" + V + "|" + V, "!||", "N62|" + V + "|" + V, "!||", "N64|" + V + "|" + V},
       2},
      {"a second group opens after all keys went up",
       {60, 64, -60, -64, 67, -67},
       {"N60|" + V + "|", "N64||" + V, "N67|" + V + "|" + V}},
      {"a release with nothing written touches no row", {-60}, {}},
  };
  for (const CasDecodage& c : cas) {
    SCOPED_TRACE(c.nom);
    Decodage x;
    x.jouer(c.codes);
    EXPECT_EQ(x.lignes(), x.attendu(c.lignes));
    // The decoder's bar number starts at 1 and grows by one for each "!" row.
    EXPECT_EQ(x.d.NumeroMesure, 1 + c.barres);
    EXPECT_EQ(x.t->song.table.get(0, 3), "") << "the header row is left alone";
  }
}

// Key 2 never completed a tap, so 126 going down cancels it: its counter returns to 0 and no row
// is written for it.
TEST(Decodeurs, CommandKeyPressedWhileAnotherIsHeldClearsThatOne) {
  Decodage x;
  x.jouer({2, 126});
  EXPECT_EQ(x.t->song.LigneCourante, 0);
  EXPECT_EQ(x.d.CompteurTouche[2], 0);
  EXPECT_EQ(x.d.CompteurTouche[126], 1);
  // Its release is then nothing, and 126's tap stays pending.
  x.jouer({-2, -126, 60});
  EXPECT_EQ(x.d.CompteurTouche[2], 0);
  EXPECT_EQ(x.lignes(), x.attendu({"!||", "N60|" + V + "|"}));
}

TEST(Decodeurs, RowsFollowTheLastRowWrittenAndReplaceOldCells) {
  Decodage x;
  tl::Song& s = x.t->song;
  s.table.set(1, 0, "1");
  s.table.set(1, 1, "P");
  // Old text in the row about to be reused. The rest leaves column 2 empty, so "old" would survive
  // there if the row were not cleared first.
  s.table.set(2, 2, "old");
  s.table.set(2, 3, "old");
  s.LigneCourante = 1;
  x.jouer({6, -6, 6, -6, 60});
  EXPECT_EQ(s.table.get(1, 1), "P");
  EXPECT_EQ(x.lignes(), x.attendu({"P||", "S||" + V, "N60|" + V + "|"}));
}

TEST(Decodeurs, ImportScreenReleasesAtVelocityZero) {
  Decodage x(9);
  x.d.NoteOn(60, 90);
  x.d.NoteOn(64, 90);
  // A press at velocity 0 counts as a release, but 64 is still down, so column 3 stays empty until
  // the release of 64 closes the group.
  x.d.NoteOn(60, 0);
  EXPECT_EQ(x.lignes(), x.attendu({"N60|" + V + "|", "N64||"}));
  x.d.NoteOff(64, 30);
  EXPECT_EQ(x.lignes(), x.attendu({"N60|" + V + "|", "N64||" + V}));
}

TEST(Decodeurs, RowsGrowTheTable) {
  Decodage x;
  tl::Song& s = x.t->song;
  // Starts from the table's last row, so the next note needs a row that does not exist yet.
  s.LigneCourante = s.table.upperRow();
  x.jouer({60, -60});
  EXPECT_GE(s.table.upperRow(), s.LigneCourante);
  EXPECT_EQ(s.table.get(s.LigneCourante, 1), x.label(60));
}

// Screen 18: one entry per call at LigneCourante, which the caller moves on
// when the call stored one.
struct Evenement {
  std::string type;
  int piste, hauteur, velocite;
  // Lets a single comparison cover all four fields of an entry.
  bool operator==(const Evenement&) const = default;
};

TEST(Decodeurs, EventListEntries) {
  Decodage x(18);
  tl::Song& s = x.t->song;
  s.LigneCourante = 1;
  x.d.PisteCourante = 3;
  struct Appel {
    const char* nom;
    std::function<void(pitch::Decodeur&)> f;
    bool stocke;
    Evenement e;
  };
  // The calls build on one another, so their order matters: the second release of 60 is refused
  // because the first one ended the note. For pedals the entry holds 1 for controller 64 and 3 for
  // controller 67, and the value decides the type: 127 is "Ped", 63 is already "Ped*".
  const std::vector<Appel> appels = {
      {"note-on", [](auto& d) { d.NoteOn(60, 100); }, true, {"NoteOn", 3, 60, 100}},
      {"note-off of a sounding note", [](auto& d) { d.NoteOff(60, 40); }, true, {"NoteOff", 3, 60, 40}},
      {"note-off with no sounding note", [](auto& d) { d.NoteOff(60, 40); }, false, {"", 0, 0, 0}},
      {"note-on", [](auto& d) { d.NoteOn(62, 80); }, true, {"NoteOn", 3, 62, 80}},
      {"note-on at velocity 0 is a note-off", [](auto& d) { d.NoteOn(62, 0); }, true, {"NoteOff", 3, 62, 0}},
      {"and leaves no note sounding", [](auto& d) { d.NoteOff(62, 0); }, false, {"", 0, 0, 0}},
      {"sustain down", [](auto& d) { d.Pedale(176, 64, 127); }, true, {"Ped", 3, 1, 127}},
      {"soft pedal up", [](auto& d) { d.Pedale(176, 67, 10); }, true, {"Ped*", 3, 3, 10}},
      {"sustain at 63 is up", [](auto& d) { d.Pedale(176, 64, 63); }, true, {"Ped*", 3, 1, 63}},
      {"another controller", [](auto& d) { d.Pedale(176, 7, 100); }, false, {"", 0, 0, 0}},
      {"sustain on another channel", [](auto& d) { d.Pedale(177, 64, 100); }, false, {"", 0, 0, 0}},
  };
  for (const Appel& a : appels) {
    SCOPED_TRACE(a.nom);
    const int32_t i = s.LigneCourante;
    a.f(x.d);
    EXPECT_EQ(x.d.EvenementDecode, a.stocke);
    const tl::ListeEvenements& e = s.evenements;
    if (a.stocke) {
      ASSERT_LT(static_cast<size_t>(i), e.TypeEvenement.size());
    }
    // A refused call need not have made the list longer, so its slot is compared only if it
    // exists, and must then still be blank.
    if (static_cast<size_t>(i) < e.TypeEvenement.size()) {
      const auto k = static_cast<size_t>(i);
      EXPECT_EQ((Evenement{pitch::nomTypeEvenement(e.TypeEvenement[k]), e.PisteEvenement[k], e.HauteurEvenement[k],
                           e.VelociteEvenement[k]}),
                a.e);
    }
    // The test plays the caller's part here. After a refused call the index stays, and the next
    // stored event takes the same slot.
    if (x.d.EvenementDecode) ++s.LigneCourante;
  }
  EXPECT_EQ(s.evenements.count(), 7);
}

TEST(Decodeurs, PedalsOnTheRowScreensStoreNothing) {
  for (int ecran : {1, 9}) {
    Decodage x(ecran);
    // A row number other than 0 shows that the pedal neither advances it nor resets it.
    x.t->song.LigneCourante = 5;
    x.d.Pedale(176, 64, 127);
    EXPECT_FALSE(x.d.EvenementDecode);
    EXPECT_EQ(x.t->song.evenements.count(), 0);
    EXPECT_EQ(x.t->song.LigneCourante, 5);
  }
}

TEST(Decodeurs, KeysOutsideTheMidiRangeAreIgnored) {
  for (int ecran : {1, 9, 18}) {
    Decodage x(ecran);
    // MIDI keys run from 0 to 127, so 128, -1 and 200 lie just above, below and well beyond the
    // range.
    x.d.NoteOn(128, 64);
    x.d.NoteOn(-1, 64);
    x.d.NoteOff(200);
    EXPECT_EQ(x.t->song.LigneCourante, 0);
    EXPECT_EQ(x.t->song.evenements.count(), 0);
  }
}

}  // namespace
