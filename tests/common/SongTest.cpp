/*
 * Checks the values a new Song starts with, the bounds and growth of its table, and the clearing
 * of its local tempo entries. Growth goes through AssurerCapacite, which works on a table and a
 * step count held by the caller.
 */
#include <gtest/gtest.h>

#include "common/Song.h"

using namespace tl;

TEST(Song, StartValues) {
  Song s;
  EXPECT_EQ(s.table.upperRow(), 80000);
  EXPECT_EQ(s.ValeursDurees[1][1], 960);
  EXPECT_EQ(s.ValeursDurees[1][9], 15);
  EXPECT_EQ(s.ValeursDurees[2][4], 60);
  EXPECT_EQ(s.ValeursDurees[3][9], 8);
  ASSERT_GE(s.TempoLocal.size(), 2u);
  EXPECT_EQ(s.TempoLocal[1].mesure, 1);
  EXPECT_EQ(s.TempoLocal[1].tempo, 120);
  EXPECT_EQ(ticksPerBar(3, 4), 720);
  // At 120 beats a minute a beat lasts 500 ms, so a beat is 240 ticks and the 3/4 bar above is 3 x
  // 240 = 720.
  EXPECT_EQ(ticksToMs(240, 120), 500);
}

TEST(Song, CapacityGrowsToCoverAndNeverShrinks) {
  struct Case {
    int needed;
    int upperAtLeast;
  } cases[] = {{100, 80000}, {12001, 80000}, {79000, 82000}, {150000, 153000}};
  for (const Case& c : cases) {
    TableGrille t(80000, 5);
    t.set(80000, 1, "last");
    int paliers = 1;
    AssurerCapacite(t, paliers, c.needed);
    EXPECT_GE(t.upperRow(), c.upperAtLeast) << c.needed;
    // The step count must leave 3000 rows to spare: 150000 needed rows call for at least 153000.
    EXPECT_GE(paliers * TableGrille::kStep - 3000, c.needed);
    EXPECT_EQ(t.get(80000, 1), "last") << "rows kept";
  }
}

TEST(Song, CheckedCellAccessOutsideTheTable) {
  TableGrille t(10, 5);
  t.set(11, 1, "x");
  t.set(-1, 1, "x");
  t.set(3, 5, "x");
  EXPECT_EQ(t.get(11, 1), "");
  EXPECT_EQ(t.get(3, 5), "");
  t.set(10, 4, "edge");
  EXPECT_EQ(t.get(10, 4), "edge");
  t.setColumns(8);
  EXPECT_EQ(t.get(10, 4), "edge");
  EXPECT_EQ(t.columns(), 8);
}

TEST(Song, EmptyingTheLocalTempoTableStopsAtTheFirstEmptyEntry) {
  Song s;
  // Entry 3 stays empty, so clearing covers entries 1 and 2 and stops there.
  s.TempoLocal.resize(6);
  s.TempoLocal[2] = {5, 90, 0};
  s.TempoLocal[4] = {9, 100, 0};  // beyond the first empty entry: kept
  s.emptyTempoLocal();
  EXPECT_EQ(s.TempoLocal[1].mesure, 0);
  EXPECT_EQ(s.TempoLocal[2].tempo, 0);
  EXPECT_EQ(s.TempoLocal[4].mesure, 9);
}
