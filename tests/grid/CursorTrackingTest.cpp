// The grid's cursor moves become moves in the song table: reloads near the
// window's edges, paging, the Shift selection and its label.
#include "grid/GridFixture.h"

namespace {

using grid_fixture::GrilleTest;
constexpr int kBas = 40, kHaut = 38, kPageBas = 34;

TEST_F(GrilleTest, DownAtTheBottomVisibleRowReloadsWithTheCursorOnRow4) {
  durees(grid_fixture::notes(1000));
  positionner(100);
  ASSERT_EQ(fg.Row(), 4);
  // Positioning row 100 puts it on grid row 4, so the window starts at table row 97. Twenty
  // presses bring the cursor to grid row 24, the last one before the bottom of the 25 visible
  // rows.
  for (int k = 1; k <= 20; ++k) {
    fg.keyDown(kBas, 0);
    fg.keyUp(kBas, 0);
    EXPECT_EQ(app.song.LigneCurseur, 100 + k);
  }
  EXPECT_EQ(fg.Row(), 24);
  EXPECT_EQ(affichee(1), 97);  // moved inside the window, nothing reloaded
  // The 21st press would reach grid row 25, so the window is loaded again with table row 121 on
  // grid row 4 and 121 - 3 = 118 as its first row.
  fg.keyDown(kBas, 0);
  EXPECT_EQ(app.song.LigneCurseur, 121);
  EXPECT_EQ(fg.Row(), 4);
  EXPECT_EQ(affichee(4), 121);
  EXPECT_EQ(g.PremiereLigneGrille(), 118);
}

TEST_F(GrilleTest, DownBesideTheScorePaneReloadsWithTheCursorOnRow11) {
  durees(grid_fixture::notes(1000));
  avecPartition();
  positionner(100);
  ASSERT_EQ(fg.Row(), 11);
  // With 13 visible rows the cursor rests on row 11. One press still moves inside the window to
  // row 12, and the next would reach row 13 and reloads instead.
  fg.keyDown(kBas, 0);
  EXPECT_EQ(fg.Row(), 12);
  fg.keyDown(kBas, 0);
  EXPECT_EQ(app.song.LigneCurseur, 102);
  EXPECT_EQ(fg.Row(), 11);
  EXPECT_EQ(affichee(11), 102);
}

TEST_F(GrilleTest, UpOntoRow2ReloadsWithTheCursorOnRow4) {
  durees(grid_fixture::notes(1000));
  positionner(100);
  fg.keyDown(kHaut, 0);
  EXPECT_EQ(fg.Row(), 3);
  // Row 2 is never kept as a resting place here: table row 98 would land on it, so the window is
  // reloaded three rows higher, from 95.
  fg.keyDown(kHaut, 0);
  EXPECT_EQ(app.song.LigneCurseur, 98);
  EXPECT_EQ(fg.Row(), 4);
  EXPECT_EQ(affichee(4), 98);
}

TEST_F(GrilleTest, UpAtTheTopOfTheTableStaysOnRow1) {
  durees(grid_fixture::notes(100));
  positionner(2);
  fg.keyDown(kHaut, 0);
  // The first press reaches table row 1. The second has nowhere to go and must neither move the
  // cursor nor trigger a reload that puts it on row 4.
  fg.keyDown(kHaut, 0);
  EXPECT_EQ(app.song.LigneCurseur, 1);
  EXPECT_EQ(fg.Row(), 1);
}

TEST_F(GrilleTest, PageDownJumpsVPlus9RowsBelowTheWindowStart) {
  durees(grid_fixture::notes(1000));
  positionner(100);
  fg.keyDown(kPageBas, 0);
  // 97 is the window's first table row and 25 its visible rows, the V of the test's name: the
  // cursor lands on 131.
  EXPECT_EQ(app.song.LigneCurseur, 97 + 25 + 9);
  EXPECT_EQ(affichee(fg.Row()), 97 + 25 + 9);
}

TEST_F(GrilleTest, PageDownNearTheEndStopsOnTheLastRow) {
  durees(grid_fixture::notes(110));
  positionner(100);
  fg.keyDown(kPageBas, 0);
  // The same jump would aim at row 131, past the 110 rows of the table, so it is cut to the last
  // one.
  EXPECT_EQ(app.song.LigneCurseur, 110);
}

TEST_F(GrilleTest, ShiftDownGrowsTheSelectionAndShowsIt) {
  durees(grid_fixture::notes(1000));
  app.texts.at(364) = "à";
  positionner(12);
  g.setEtatMaj(1);  // Shift held (the key-down flags)
  for (int k = 0; k < 8; ++k) fg.keyDown(kBas, 1);
  EXPECT_EQ(g.AncreSelection(), 12);
  EXPECT_EQ(g.BoutSelection(), 20);
  EXPECT_TRUE(g.SelectionActive());
  const plat::Control* mx = app.form.find("lblMax");
  ASSERT_NE(mx, nullptr);
  EXPECT_TRUE(mx->visible);
  EXPECT_EQ(mx->caption, "Selection = 12 à 20");
  // The grid's Row stays on the anchor while RowSel follows the moving end.
  EXPECT_EQ(affichee(fg.Row()), 12);
  EXPECT_EQ(affichee(fg.RowSel()), 20);

  // A click on a row collapses the selection onto it.
  g.setEtatMaj(0);
  // Row 12 was placed on grid row 4, so grid row 1 shows 9 and grid row 10 shows 18; the eight
  // Shift presses did not reload the window.
  fg.mousePress(10, 2, 0);
  fg.mouseRelease(1, 0, 0, 0);
  EXPECT_EQ(g.AncreSelection(), g.BoutSelection());
  EXPECT_EQ(app.song.LigneCurseur, 18);  // grid row 10 showed table row 18
  EXPECT_EQ(affichee(fg.Row()), 18);
}

TEST_F(GrilleTest, CountsLineShowsRowsNotesAndBars) {
  durees(grid_fixture::morceau(3));
  app.texts.at(74) = "Max = ";
  app.texts.at(75) = " notes";
  positionner(5);
  fg.keyDown(kBas, 0);
  // Three bars make 2 heading rows plus 3 times 4 rows, 14 in all, of which 9 are notes.
  EXPECT_EQ(app.form.find("lblMax")->caption, "Max = 14  -  9 notes  -  3 mesures");
}

TEST_F(GrilleTest, DollarSelectionIgnoresTheGridsSelectionEvents) {
  durees(grid_fixture::notes(100));
  positionner(10);
  g.setSelectionDollar("$");
  g.setEtatMaj(1);
  fg.mouseDrag(fg.Row() + 3);
  EXPECT_EQ(g.AncreSelection(), g.BoutSelection());
}

}  // namespace
