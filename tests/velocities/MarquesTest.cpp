// The arpeggio marks shown as font styles of the Durée cells, and the
// gradual changes tagged before a stretch of rows is rewritten and rebuilt
// after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "velocities/MarquesFixture.h"
#include "velocities/Velocites.h"

namespace {

using testing_support::armureVelo;
using testing_support::mesureVelo;
using testing_support::noteVelo;
using testing_support::RangeeVelo;

class MarquesTest : public testing_support::TableVeloFixture {
 protected:
  // The styles of the Durée cell of grid row i: "i" italic, "s" struck
  // through, "u" underlined.
  std::string styles(int i) {
    // Column 5 is the Durée column, and `i` counts rows of the grid, not of the table: the two
    // agree only while the grid shows the table from row 1.
    const plat::GridCell& c = g.Fg2(0).cell(i, 5);
    return std::string(c.italic ? "i" : "") + (c.strike ? "s" : "") + (c.underline ? "u" : "");
  }
  std::vector<std::string> stylesRangees(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(styles(i));
    return v;
  }
  void marquer(const std::vector<std::string>& marques) {
    // The first mark goes to table row 1; index 0 is left alone, and so are the rows after the
    // last mark given.
    for (size_t i = 0; i < marques.size(); ++i) s.MarquesLigne[i + 1] = marques[i];
  }
};

// --- The display ------------------------------------------------------------------------

TEST_F(MarquesTest, MarksShowAsFontStylesOfTheDurationCells) {
  struct Cas {
    const char* nom;
    std::vector<std::string> marques;  // rows 1..8
    std::vector<std::string> attendu;  // grid rows 1..8
  };
  // The first two cases show the pattern: the opening code ("u" or "@") is struck through, the
  // inner ones ("pg", "so") are italic and the closing one ("f" or "k") is underlined. One cell
  // can carry two styles: "fu" closes one arpeggio and opens the next, giving "su". After "5uh" or
  // "db" nothing more is styled, not even a later "f" or "k".
  const std::vector<Cas> cas = {
      {"accompaniment arpeggio", {"", "u", "pg", "pg", "f", "", "", ""}, {"", "s", "i", "i", "u", "", "", ""}},
      {"melody arpeggio", {"@", "so", "so", "k", "", "", "", ""}, {"s", "i", "i", "u", "", "", "", ""}},
      {"at the start of the song", {"pg1", "pg2", "pg3", "x", "0", "", "", ""}, {"is", "i", "u", "", "", "", "", ""}},
      {"codes add up", {"u", "pg", "fu", "f", "", "", "", ""}, {"s", "i", "su", "u", "", "", "", ""}},
      {"an older form ends the display", {"u", "pg", "5uh", "f", "@", "", "", ""}, {"s", "i", "", "", "", "", "", ""}},
      {"an older end code ends it too", {"@", "db", "k", "", "", "", "", ""}, {"s", "", "", "", "", "", "", ""}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(std::vector<RangeeVelo>(12, noteVelo()));
    marquer(c.marques);
    // The marks were written straight into the song, so the grid has to be positioned again before
    // its cells show them.
    g.Positionner(int32_t(2));
    EXPECT_EQ(stylesRangees(8), c.attendu);
    // MarquesLigne2 is indexed by table row, so entry 3 matches `marques[2]`.
    EXPECT_EQ(a.velocites.etat.MarquesLigne2[3], c.marques[2]) << "the marks as shown are kept";
    EXPECT_FALSE(g.GrilleOccupee());
    EXPECT_FALSE(g.PeintureGrilleEnCours());
  }
}

TEST_F(MarquesTest, ScrollingAwayClearsTheStylesOfTheRowsThatShowedThem) {
  charger(std::vector<RangeeVelo>(300, noteVelo()));
  marquer({"", "", "u", "pg", "pg", "f"});
  g.Positionner(int32_t(1));
  // Makes sure the styles were there at first; otherwise the check for their absence after
  // scrolling would prove nothing.
  ASSERT_EQ(styles(3), "s");
  g.Positionner(int32_t(200));
  // Grid row 1 now shows table row 197, which puts the cursor row 200 on grid row 4. None of the
  // marked rows 3 to 6 is in view.
  ASSERT_EQ(g.ligneAffichee(1), 197);
  // Looks five rows beyond the visible ones too, so a style left just below the view is also
  // found.
  EXPECT_EQ(stylesRangees(g.NbreRangeesVisibles() + 5), std::vector<std::string>(g.NbreRangeesVisibles() + 5, ""));
  g.Positionner(int32_t(4));
  EXPECT_EQ(stylesRangees(7), (std::vector<std::string>{"", "", "s", "i", "i", "u", ""}));
}

TEST_F(MarquesTest, StylesLeftFromAnotherTableAreCleared) {
  charger(std::vector<RangeeVelo>(10, noteVelo()));
  marquer({"u", "pg", "f"});
  g.Positionner(int32_t(1));
  ASSERT_EQ(styles(1), "s");
  // Another table in its place, with no marks kept from the first.
  charger(std::vector<RangeeVelo>(10, noteVelo()));
  EXPECT_EQ(stylesRangees(3), (std::vector<std::string>{"", "", ""}));
}

// --- Gradual changes kept across a rewrite ------------------------------------------------

// The rows a..b of the table put in the order `ordre` (table rows).
void reordonner(tl::Song& s, const std::vector<int32_t>& ordre, int32_t a) {
  // All the rows are copied out before any is written back, since the stretch is both source and
  // target. Column 0 is not moved: row numbers belong to the place, not to the content.
  std::vector<std::vector<std::string>> lignes;
  for (int32_t r : ordre) {
    lignes.emplace_back();
    for (int c = 1; c <= 7; ++c) lignes.back().push_back(s.table.get(r, c));
  }
  for (size_t i = 0; i < lignes.size(); ++i)
    for (int c = 1; c <= 7; ++c) s.table.set(a + static_cast<int32_t>(i), c, lignes[i][static_cast<size_t>(c - 1)]);
}

TEST_F(MarquesTest, GradualChangesJoinTheSameValuesAfterARewrite) {
  struct Cas {
    const char* nom;
    // The column under test: 4 for accents, 6 for velocities, 7 for tempos.
    int colonne;
    std::vector<RangeeVelo> rows;   // all columns
    std::vector<std::string> avant;  // the column, rows 1..n
    // Both ends are included, so `ordre` has a - de + 1 entries, each a row number of the whole
    // table as it was before the rewrite.
    int32_t de, a;                   // the stretch
    std::vector<int32_t> ordre;      // its rows after the rewrite
    std::vector<std::string> apres;
  };
  const std::vector<RangeeVelo> notes(8, noteVelo());
  std::vector<RangeeVelo> avecArmure = notes;
  // Index 3 is table row 4, where the columns of the key signature cases have "b3"; likewise index
  // 4 below is row 5, where the time signature case has its numerator 3.
  avecArmure[3] = armureVelo("b3");
  std::vector<RangeeVelo> avecMesure = notes;
  avecMesure[4] = mesureVelo(3, 4);
  const std::vector<Cas> cas = {
      {"a value inside a ramp moves down", 6, notes, {"60", ">", ">", "70", ">", ">", ">", "90"}, 3, 6, {3, 5, 6, 4},
       {"60", ">", ">", ">", ">", "70", ">", "90"}},
      {"a ramp's end moves away from it", 6, notes, {"60", ">", "80", "0", "0", "50", "0", "0"}, 3, 5, {4, 5, 3},
       {"60", ">", ">", ">", "80", "50", "0", "0"}},
      {"no ramp: the cells around stay 0", 7, notes, {"120", "0", "90", "0", "0", "100", "0", "0"}, 2, 5,
       {2, 4, 3, 5}, {"120", "0", "0", "90", "0", "100", "0", "0"}},
      {"a value ending and beginning ramps keeps both", 4, notes, {"20", ">", "40", ">", "60", "0", "0", "0"}, 2, 4,
       {2, 3, 4}, {"20", ">", "40", ">", "60", "0", "0", "0"}},
      {"a key signature keeps its cell", 4, avecArmure, {"20", ">", "30", "b3", ">", ">", "60", "0"}, 3, 6,
       {4, 5, 3, 6}, {"20", ">", "b3", ">", "30", ">", "60", "0"}},
      {"a key signature below a value that begins no ramp", 4, avecArmure, {"20", "0", "30", "b3", "0", "0", "0", "0"},
       2, 3, {3, 2}, {"20", "30", "0", "b3", "0", "0", "0", "0"}},
      {"a time signature's numerator is a value", 4, avecMesure, {"20", ">", ">", ">", "3", ">", "60", "0"}, 4, 6,
       {4, 5, 6}, {"20", ">", ">", ">", "3", ">", "60", "0"}},
      {"a negative accent stays", 4, notes, {"20", "-5", "0", "30", "0", "0", "0", "0"}, 3, 4, {4, 3},
       {"20", "-5", "30", "0", "0", "0", "0", "0"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.rows);
    ecrireColonne(c.colonne, c.avant);
    // Tagging has to come before the rows move, because the ">" cells next to a value are what
    // tell whether it ends or begins a ramp. The tags then travel with the values. In the first
    // case 70 moves from row 4 to row 6, and rebuilding puts ">" in rows 2 to 5 and in row 7. In
    // the second, 80 moves from row 3 to row 5, and the zeros now above it become ">".
    a.velocites.marques.MarquerGraduels(c.de, c.a);
    reordonner(s, c.ordre, c.de);
    a.velocites.marques.RebatirGraduels(c.de, c.a);
    EXPECT_EQ(colonne(c.colonne), c.apres);
  }
}

TEST_F(MarquesTest, TagsKeepTheValuesForEveryReader) {
  charger(std::vector<RangeeVelo>(5, noteVelo()));
  ecrireColonne(6, {"60", ">", "70", ">", "90"});
  a.velocites.marques.MarquerGraduels(1, 5);
  // "v" marks a value that begins a ramp and "r" one that ends a ramp; 70 does both and gets "rv".
  EXPECT_EQ(colonne(6), (std::vector<std::string>{"60v", ">", "70rv", ">", "90r"}));
  // Val reads the number at the start of a text and stops at the letters, so "70rv" still counts
  // as 70 while the tags are in place.
  for (int32_t r : {1, 3, 5}) EXPECT_GT(tl::Val(cell(r, 6)), 0);
  // No row was moved here, so rebuilding only has to take the tags off and give back the column as
  // it was.
  a.velocites.marques.RebatirGraduels(1, 5);
  EXPECT_EQ(colonne(6), (std::vector<std::string>{"60", ">", "70", ">", "90"}));
}

}  // namespace
