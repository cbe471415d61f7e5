// Opening an empty row at the cursor of the durations table.
#include "grid/GridFixture.h"

namespace {

using grid_fixture::GrilleTest;

TEST_F(GrilleTest, InsertOpensAnEmptyRowAtTheCursor) {
  durees(grid_fixture::notes(10));
  positionner(5);
  std::vector<std::string> avant;
  // avant[0] to avant[5] hold rows 5 to 10. After the insertion they sit one row lower, so new row
  // 8 must match avant[2], the edited row 7.
  for (int r = 5; r <= 10; ++r) avant.push_back(app.song.table.get(r, 1) + "|" + app.song.table.get(r, 2));
  app.song.table.set(7, 1, "70");
  avant[2] = "70|240";
  app.song.Modifie = false;
  g.Inserer();
  EXPECT_EQ(app.song.NbreLignes, 11);
  EXPECT_EQ(app.song.table.get(11, 0), "11");
  EXPECT_EQ(app.song.ColonneCurseur, 1);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(app.song.table.get(5, c), "");
  for (int r = 6; r <= 11; ++r)
    EXPECT_EQ(app.song.table.get(r, 1) + "|" + app.song.table.get(r, 2), avant[static_cast<size_t>(r - 6)]);
  EXPECT_TRUE(app.song.Modifie);
}

// The count is set to the table's last row, so shifting down needs a row that does not exist yet.
// The table has to grow before the rows move, or "last" would be lost.
TEST_F(GrilleTest, InsertAtTheTablesCapacityGrowsItAndLosesNoRow) {
  durees(grid_fixture::notes(10));
  tl::Song& s = app.song;
  const int plein = s.table.upperRow();
  s.NbreLignes = plein;
  s.table.set(plein, 1, "last");
  s.LigneCurseur = 1;
  g.Inserer();
  EXPECT_EQ(s.NbreLignes, plein + 1);
  EXPECT_GE(s.table.upperRow(), plein + 1);
  EXPECT_EQ(s.table.get(plein + 1, 1), "last");
}

TEST_F(GrilleTest, ManyInsertionsKeepEveryRow) {
  durees(grid_fixture::notes(3));
  tl::Song& s = app.song;
  s.NbreLignes = s.table.upperRow() - 2;
  s.table.set(s.NbreLignes, 1, "end");
  // The first two insertions use up the spare rows; the third needs the table to grow.
  for (int k = 0; k < 5; ++k) {
    s.LigneCurseur = 2;
    g.Inserer();
  }
  EXPECT_EQ(s.table.get(s.NbreLignes, 1), "end");
}

}  // namespace
