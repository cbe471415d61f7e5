// The bar lines laid out anew from column 3 (Ctrl with the apostrophe or
// "_" on the durations grid, and "!" on an imported table), and the bar
// buttons of the piano screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "durations/Redisposition.h"
#include "durations/TouchesStructure.h"
#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

// Loads a table into the app, sends the keys and compares whole columns, so that a bar line
// missing, added or misplaced shows up as a shifted list.
class BarLinesTest : public keys_test::KeysTest {
 protected:
  // Reads as many rows as NbreLignes says, so comparing the result also checks the row count.
  std::vector<std::string> col(int c) const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(a.song.table.get(r, c));
    return v;
  }
};

// Column 2 stays at 240 whatever column 3 holds. The bars are summed from column 3, and a layout
// that used column 2 would fail on the rows of 480 and 720.
Ligne n(const std::string& c3) { return {"60 - C5", "240", c3}; }

TEST_F(BarLinesTest, ThreeFourSectionsGetTheirBarLines) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> table;
    int32_t curseur;
    std::vector<std::string> col1, col3;
  };
  // A 3/4 bar holds 720. In the first case the old line after two notes goes: 240 + 240 + 240
  // closes one bar and 240 + 480 the next. In the second, 480 leaves room for 240, so the
  // following 480 is cut to 240 and a rest "S" carries the other 240 past the new line. In the
  // last case, the rows from the second "P" on stay as they were.
  const std::vector<Cas> cas = {
      {"240 240 240 240 480",
       {{"P"}, {"M", "3/4"}, {"!"}, n("240"), n("240"), {"!"}, n("240"), n("240"), n("480"), {"M", "2/4"}, n("480")},
       3,
       {"P", "M", "!", "60 - C5", "60 - C5", "60 - C5", "!", "60 - C5", "60 - C5", "!", "M", "60 - C5"},
       {"", "", "", "240", "240", "240", "", "240", "480", "", "", "480"}},
      {"480 480: a rest carries the rest",
       {{"P"}, {"M", "3/4"}, {"!"}, n("480"), n("480"), n("240"), {"M", "2/4"}, n("480")},
       3,
       {"P", "M", "!", "60 - C5", "60 - C5", "!", "S", "60 - C5", "M", "60 - C5"},
       {"", "", "", "480", "240", "", "240", "240", "", "480"}},
      {"other bar lines stay among their rows",
       {{"P"}, {"M", "3/4"}, {"!"}, n("240"), {"!?"}, n("240"), n("240"), n("240"), {"M", "2/4"}, n("480")},
       3,
       {"P", "M", "!", "60 - C5", "!?", "60 - C5", "60 - C5", "!", "60 - C5", "M", "60 - C5"},
       {"", "", "", "240", "", "240", "240", "", "240", "", "480"}},
      {"the first track of two",
       {{"P"}, {"M", "3/4"}, {"!"}, n("480"), n("240"), n("480"), n("240"), {"P"}, {"!"}, n("720"), {"!"}},
       3,
       {"P", "M", "!", "60 - C5", "60 - C5", "!", "60 - C5", "60 - C5", "!", "P", "!", "60 - C5", "!"},
       {"", "", "", "480", "240", "", "480", "240", "", "", "", "720", ""}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.table, app::EcranDurees, c.curseur, 2);
    // The key is given by its digit: on a French keyboard the 4 key carries the apostrophe and the
    // 8 key, used in the next test, the underscore.
    toucheHaut('4', vk::CtrlMask);
    EXPECT_EQ(col(1), c.col1);
    EXPECT_EQ(col(3), c.col3);
    EXPECT_EQ(a.song.NbreLignes, static_cast<int>(c.col1.size()));
    EXPECT_TRUE(a.song.Modifie);
    // Column 0 shows the row number, so the last row must carry the new count after lines were
    // added or removed.
    EXPECT_EQ(cellule(a.song.NbreLignes, 0), std::to_string(a.song.NbreLignes));
  }
}

// 1440 is two whole bars of 3/4. A note that merely crosses a bar line is split with a rest, but
// one longer than a bar is left to the user: the cursor goes to its row, 5, and the table stays as
// it was, old bar line included.
TEST_F(BarLinesTest, ADurationLongerThanABarIsShownAndChangesNothing) {
  const std::vector<Ligne> table = {{"P"}, {"M", "3/4"}, {"!"}, n("240"), n("1440"), n("240"), {"!"}};
  charger(table, app::EcranDurees, 3, 2);
  t.dialogs.shown.clear();
  toucheHaut('8', vk::CtrlMask);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(
      t.dialogs.shown[0].text,
      "Au curseur, on a une grosse durée qui doit être décomposée en mesures. Placez uniquement des S    SANS les !");
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(a.song.NbreLignes, 7);
  EXPECT_EQ(cellule(5, 3), "1440");
  EXPECT_EQ(cellule(7, 1), "!");
  EXPECT_FALSE(a.song.Modifie);
}

// The length is counted at 240 ticks a quarter, so a whole note is 960. With 6/8 it is 960 * 6 / 8
// = 720. With 0/8 the product would be 0, a bar that could never be filled, so the whole note
// serves again.
TEST_F(BarLinesTest, WithoutATimeSignatureABarIsAWholeNote) {
  tl::Song s;
  const std::vector<std::vector<std::string>> rows = {{"P"}, {"60", "", "480"}, {"62", "", "480"}, {"64", "", "480"}};
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t c = 0; c < rows[i].size(); ++c)
      s.table.set(static_cast<int>(i) + 1, static_cast<int>(c) + 1, rows[i][c]);
  // The cells are written straight into the table here, so the row count has to be set by hand.
  s.NbreLignes = 4;
  EXPECT_EQ(durations::longueurMesureEnCours(s, 2), 960);
  s.table.set(1, 1, "M");
  s.table.set(1, 2, "6/8");
  EXPECT_EQ(durations::longueurMesureEnCours(s, 3), 720);
  s.table.set(1, 2, "0/8");
  EXPECT_EQ(durations::longueurMesureEnCours(s, 3), 960);
}

TEST_F(BarLinesTest, TheBarLineKeyOnAnImportedTableRedistributes) {
  charger({{"P"}, {"M", "3/4"}, {"!"}, n("480"), n("240"), n("720"), {"!"}}, app::EcranDurees, 3, 2);
  // State 51 marks the table as imported. It makes "!" lay out the bars anew, and it must be back
  // at 0 afterwards.
  a.grid.setEtatDurees(51);
  durations::TouchesStructure& st = a.portDurees.structure;
  std::string l = "!";
  int k = '!';
  // 480 + 240 fills the first bar, which gets its line. The final 720 gets none, and the old
  // closing line is gone as well.
  EXPECT_EQ(st.lettre(l, k), durations::TouchesStructure::Suite::Fin);
  // The last row of the table is not summed.
  EXPECT_EQ(col(1), (std::vector<std::string>{"P", "M", "!", "60 - C5", "60 - C5", "!", "60 - C5"}));
  EXPECT_EQ(a.grid.EtatDurees(), 0);
}

TEST_F(BarLinesTest, PianoScreenBarButtons) {
  plat::Form& f = a.form;
  // Set before the call, because button 10 and lblMax are expected to end up with its last two
  // numbers, 500 and 1800.
  f.ctl("cmdRecord").r = {7400, 10000, 500, 1800};
  durations::MontrerChangerNMesure(f, "Marquer");
  struct Cas {
    int index;
    std::string legende;
    plat::Rect r;
  };
  // Button 10 takes its caption from the argument of the call; the other three have fixed signs.
  const std::vector<Cas> cas = {
      {7, "-", {8700, 10700, 200, 400}},
      {8, "+", {8700, 10700, 200, 400}},
      {9, "?", {9600, 11100, 200, 400}},
      {10, "Marquer", {9900, 10000, 500, 1800}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.index);
    const plat::Control& b = f.ctl("cmdBouton", c.index);
    EXPECT_EQ(b.caption, c.legende);
    EXPECT_TRUE(b.visible);
    EXPECT_TRUE(b.enabled);
    EXPECT_EQ(b.r, c.r);
  }
  EXPECT_EQ(f.ctl("lblMax").r, (plat::Rect{9100, 10500, 500, 1800}));
  EXPECT_FALSE(f.ctl("lblMax").border);
}

}  // namespace
