/*
 * Checks three kinds of work on the durations table: rescaling to 240 ticks a quarter, copying one
 * bar's durations into another, and climbing to an earlier duration. In these rows column 1 holds
 * the item, column 2 a note's own duration and column 3 its next duration, while a rest fills only
 * column 3. Calls that write to the table, the cursor or the Modifie flag each start from a new
 * song, so no case sees what an earlier one left behind.
 */
#include <gtest/gtest.h>

#include "durations/DurationsFixture.h"
#include "durations/Lookups.h"

using namespace durations;
using dur_test::Ligne;

namespace {
// Fills a cell that has no duration of its own, as for the further notes of a chord; rescaling
// must leave it alone and the upward search must skip it.
const std::string V = ",,,,,,,";
}

TEST(Lookups, RescalingTo240TicksAQuarter) {
  // The expected value is avant * 240 / noire with the fraction dropped: 45 at 480 gives 22.5,
  // kept as 22, and 999 at 1000 gives 239.76, kept as 239, not 240.
  struct Cas {
    int32_t noire;
    std::string avant, apres;
  } cas[] = {
      {120, "240", "480"}, {480, "240", "120"},   {480, "45", "22"},    {96, "100", "250"},
      {96, "96", "240"},   {1000, "1000", "240"}, {1000, "999", "239"}, {7, "1", "34"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.noire) + ": " + c.avant);
    tl::Song s;
    dur_test::remplir(s, {{"P", "1"},
                          {"!", "1 / 1"},
                          {"60 - C5", c.avant, c.avant},
                          {"61 - C#5", V, V},
                          {"S", "", c.avant},
                          {"M", "3/4"},
                          {"K#1", "", ""}});
    EXPECT_TRUE(ConvertirDureesEn240(s, c.noire));
    // Only the note and rest durations change. The numbers in "1 / 1" and "3/4" share column 2
    // with durations, so a rescaling that went by the column alone would damage them.
    const std::vector<std::vector<std::string>> attendu = {
        {"P", "1", ""},   {"!", "1 / 1", ""}, {"60 - C5", c.apres, c.apres}, {"61 - C#5", V, V}, {"S", "", c.apres},
        {"M", "3/4", ""}, {"K#1", "", ""}};
    EXPECT_EQ(dur_test::lignes(s), attendu);
    EXPECT_EQ(s.Modifie, c.avant != c.apres);
  }
  // A quarter of zero or less gives no usable ratio: the call returns false and the cell keeps its
  // 240.
  for (int32_t noire : {0, -120}) {
    tl::Song s;
    dur_test::remplir(s, {{"60 - C5", "240", "240"}});
    EXPECT_FALSE(ConvertirDureesEn240(s, noire));
    EXPECT_EQ(s.table.get(1, 2), "240");
  }
}

namespace {
// Three bars of three notes (morceau): bar m's notes at barre(m) + 1..3.
struct TroisMesures {
  tl::Song s;
  TroisMesures() { dur_test::remplir(s, grid_fixture::morceau(3)); }
  // Overwrites the rows just below bar m's line, so a list of more than three notes would run over
  // the next bar line.
  void mesure(int m, const std::vector<Ligne>& notes) {
    for (size_t i = 0; i < notes.size(); ++i) {
      const int32_t r = grid_fixture::barre(m) + 1 + static_cast<int32_t>(i);
      s.table.set(r, 1, notes[i].c1);
      s.table.set(r, 2, notes[i].c2);
      s.table.set(r, 3, notes[i].c3);
    }
  }
  std::vector<std::vector<std::string>> notes(int m) const {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = grid_fixture::barre(m) + 1; r <= grid_fixture::barre(m) + 3; ++r)
      v.push_back({s.table.get(r, 1), s.table.get(r, 2), s.table.get(r, 3)});
    return v;
  }
};
Ligne note(const std::string& c2, const std::string& c3) { return {"60 - C5", c2, c3}; }
}  // namespace

// Bar 3 is the target throughout. The first number of a pair is the note's own duration, the
// second its next duration, and a row's kind decides which of them can be taken over.
TEST(Lookups, BarCopy) {
  const std::vector<Ligne> varies = {note("120", "240"), note("60", "120"), note("360", "360")};
  const std::vector<Ligne> cent = {note("100", "100"), note("100", "100"), note("100", "100")};
  struct Cas {
    const char* nom;
    std::vector<Ligne> source;  // bar 2 (bar 1 with Shift+Y)
    std::vector<Ligne> cible;   // bar 3
    bool different;
    CopieMesure resultat;
    std::vector<std::vector<std::string>> apres;  // bar 3 afterwards
  } cas[] = {
      {"note for note",
       varies,
       cent,
       false,
       CopieMesure::Copiee,
       {{"60 - C5", "120", "240"}, {"60 - C5", "60", "120"}, {"60 - C5", "360", "360"}}},
      {"from a bar further away",
       varies,
       cent,
       true,
       CopieMesure::Copiee,
       {{"60 - C5", "120", "240"}, {"60 - C5", "60", "120"}, {"60 - C5", "360", "360"}}},
      {"a rest facing a note gives its duration as the note's own",
       {{"S", "", "240"}, note("240", "240"), note("240", "240")},
       cent,
       false,
       CopieMesure::Copiee,
       {{"60 - C5", "240", "100"}, {"60 - C5", "240", "240"}, {"60 - C5", "240", "240"}}},
      {"a note facing a rest gives its next duration when longer",
       varies,
       {{"S", "", "100"}, note("100", "100"), note("100", "100")},
       false,
       CopieMesure::Copiee,
       {{"S", "", "240"}, {"60 - C5", "60", "120"}, {"60 - C5", "360", "360"}}},
      {"a chord facing single notes",
       {note("480", ""), note(V, ""), note(V, V)},
       cent,
       false,
       CopieMesure::Differentes,
       {{"60 - C5", "100", "100"}, {"60 - C5", "100", "100"}, {"60 - C5", "100", "100"}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TroisMesures t;
    // With `different` the source is the bar whose line is passed as the third argument, here bar
    // 1. Otherwise it is bar 2, just before the cursor's bar, although the same argument is still
    // passed.
    t.mesure(c.different ? 1 : 2, c.source);
    t.mesure(3, c.cible);
    // The cursor stands on the second note, so the copy has to find the start of bar 3 by itself.
    t.s.LigneCurseur = grid_fixture::barre(3) + 2;
    t.s.Modifie = false;
    EXPECT_EQ(DuplicateMesDur(t.s, c.different, grid_fixture::barre(1)), c.resultat);
    // A rest of 240 facing a note of 100/100 gives 240/100: the note's next duration stays. A note
    // of 120/240 facing a rest gives the rest 240. The chord is one attack against three, so bar 3
    // keeps all its values.
    EXPECT_EQ(t.notes(3), c.apres);
    EXPECT_EQ(t.s.Modifie, c.resultat == CopieMesure::Copiee);
  }
}

TEST(Lookups, NothingToCopyIntoInATracksFirstBar) {
  // These are a row above the first bar line, the bar line itself and a note inside bar 1: from
  // none of them is there an earlier bar to copy.
  for (int32_t curseur : {2, grid_fixture::barre(1), grid_fixture::barre(1) + 2}) {
    TroisMesures t;
    t.s.LigneCurseur = curseur;
    EXPECT_EQ(DuplicateMesDur(t.s, false, 0), CopieMesure::RienACopier) << curseur;
  }
  TroisMesures t;
  t.s.LigneCurseur = grid_fixture::barre(3) + 1;
  // Bar 3 does have bars before it, but with `different` set only the chosen row counts, and 0
  // means that none was chosen.
  EXPECT_EQ(DuplicateMesDur(t.s, true, 0), CopieMesure::RienACopier) << "no source chosen";
}

// The search begins on the starting row itself and climbs; the last argument, 77, comes back when
// nothing is found. From row 5, whose cells are empty, it reaches the rest on row 4 and gives 480;
// from row 3 it passes over the commas to the 240 on row 2.
TEST(Lookups, LastDurationAbove) {
  tl::Song s;
  dur_test::remplir(s, {{"P"}, {"60 - C5", "240", "240"}, {"62 - D5", V, V}, {"S", "", "480"}, {"64 - E5", "", ""}});
  struct Cas {
    int32_t depart;
    int colonneNote, colonneCourante;
    int32_t attendu;
  } cas[] = {
      {5, 2, 2, 480},                  // a rest above gives its column 3
      {3, 2, 2, 240},                  // ",,,,,,," is no duration
      {3, 3, 2, 240}, {4, 2, 3, 480},  // on a rest, the current column
      {1, 2, 2, 77},                   // row 1 is never looked at
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RemonterSurItem(s, c.depart, c.colonneNote, c.colonneCourante, 77), c.attendu) << c.depart;
}

TEST(Lookups, NextDurationSlotAfterAStaccato) {
  const std::vector<Ligne> lignes = {{"P"}, {"60 - C5", "240", "480"}, {"64 - E5", V, V}, {"67 - G5", "120", "240"}};
  {
    tl::Song s;
    dur_test::remplir(s, lignes);
    // From row 4 the cursor goes to column 3 of row 3. That row held only commas, so it takes 240
    // and 480 from row 2, and the 480 is also the value returned.
    EXPECT_EQ(RemonterItemStaccato(s, 4), std::optional<std::string>("480"));
    EXPECT_EQ(s.LigneCurseur, 3);
    EXPECT_EQ(s.ColonneCurseur, 3);
    EXPECT_EQ(s.table.get(3, 2), "240");
    EXPECT_EQ(s.table.get(3, 3), "480");
  }
  {
    tl::Song s;
    dur_test::remplir(s, lignes);
    // Row 2 already has its durations, so nothing is returned, yet the cursor still moves up to
    // it.
    EXPECT_EQ(RemonterItemStaccato(s, 3), std::nullopt);
    EXPECT_EQ(s.LigneCurseur, 2);
  }
  {
    tl::Song s;
    dur_test::remplir(s, lignes);
    s.LigneCurseur = 4;
    // Nothing lies above row 1, so the cursor keeps the row it had before the call.
    EXPECT_EQ(RemonterItemStaccato(s, 1), std::nullopt);
    EXPECT_EQ(s.LigneCurseur, 4);
  }
}
