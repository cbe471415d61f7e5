// Coloured marks of the durations grid: wrong bars, doubtful durations, the
// row numbers, the Notepad marks and the selection painter.
#include "grid/GridFixture.h"

namespace {

using grid_fixture::GrilleTest;

TEST_F(GrilleTest, WrongBarIsRedUntilItIsFixed) {
  durees(grid_fixture::morceau(4));
  const int32_t ligne = grid_fixture::barre(2) + 3;
  app.song.table.set(ligne, 3, "Mes?");
  positionner(2);
  // Grid rows count from 1: with table row 17 at the top of the window, table row 20 is on grid
  // row 4.
  const int gr = ligne - g.PremiereLigneGrille() + 1;
  EXPECT_EQ(fg.cell(gr, 3).back, plat::kRed);
  EXPECT_EQ(fg.cell(gr, 3).fore, plat::kWhite);
  EXPECT_EQ(fg.TextMatrix(gr, 3), "Mes?");

  app.song.table.set(ligne, 3, "240");
  // Changing the table does not recolour the grid by itself; the repaint must put back both the
  // background and the text colour.
  positionner(2);
  EXPECT_EQ(fg.cell(gr, 3).back, plat::kWhite);
  EXPECT_EQ(fg.cell(gr, 3).fore, plat::kBlack);
  EXPECT_EQ(fg.TextMatrix(gr, 3), "240");
}

TEST_F(GrilleTest, RedMarksFollowTheWindowWhenItMoves) {
  durees(grid_fixture::notes(400));
  app.song.table.set(20, 3, "Mes?");
  positionner(20);  // table row 20 on grid row 4
  EXPECT_EQ(fg.cell(4, 3).back, plat::kRed);
  // Colours belong to grid cells, not to table rows, so a cell reused for another row must be
  // reset or the red would stay behind.
  positionner(40);  // grid row 4 now shows row 40
  EXPECT_EQ(fg.cell(4, 3).back, plat::kWhite);
  EXPECT_EQ(fg.cell(4, 3).fore, plat::kBlack);
}

TEST_F(GrilleTest, DoubtfulDurationIsCyanOnceAndTheMarkerLeavesTheTable) {
  durees(grid_fixture::notes(50));
  app.song.table.set(6, 3, "240 ??");
  app.song.Modifie = false;
  positionner(3);
  EXPECT_EQ(fg.cell(6, 3).back, plat::kCyan);
  EXPECT_EQ(fg.TextMatrix(6, 3), "240 ??");
  // The first paint takes the marker out of the table but leaves it on screen, so the two differ
  // until the next repaint. That repaint finds a plain "240" and turns the cell white.
  EXPECT_EQ(app.song.table.get(6, 3), "240");
  EXPECT_EQ(g.RangeeCyan(), 6);
  EXPECT_TRUE(app.song.Modifie);
  positionner(4);
  EXPECT_EQ(fg.cell(6, 3).back, plat::kWhite);
  EXPECT_EQ(fg.TextMatrix(6, 3), "240");
}

TEST_F(GrilleTest, RowNumbersAreRewrittenExceptAfterAMidiImport) {
  durees(grid_fixture::notes(30));
  app.song.table.set(12, 0, "99");
  positionner(5);
  EXPECT_EQ(app.song.table.get(12, 0), "12");
  g.setEtatDurees(51);
  app.song.table.set(12, 0, "99");
  app.song.NbreLignes = 29;  // even a changed row count does not renumber
  positionner(5);
  EXPECT_EQ(app.song.table.get(12, 0), "99");
}

TEST_F(GrilleTest, NotepadCorrectionPaintsNoMarksButRenumbers) {
  durees(grid_fixture::notes(30));
  app.song.table.set(6, 3, "Mes?");
  app.song.table.set(8, 3, "120 ??");
  app.song.table.set(12, 0, "x");
  app.ModeBlocNotes = true;
  positionner(3);
  EXPECT_EQ(fg.cell(6, 3).back, plat::kWhite);
  EXPECT_EQ(fg.cell(8, 3).back, plat::kWhite);
  // The marker survives in the table because the pass that colours the cell and strips it is
  // skipped; the renumbering of column 0 still runs.
  EXPECT_EQ(app.song.table.get(8, 3), "120 ??");
  EXPECT_EQ(app.song.table.get(12, 0), "12");
}

TEST_F(GrilleTest, StaleCellsAfterTheLastRowAreEmptied) {
  durees(grid_fixture::notes(30));
  app.song.NbreLignes = 25;
  positionner(3);
  EXPECT_EQ(app.song.table.get(26, 1), "");
  EXPECT_EQ(app.song.table.get(30, 2), "");
  // Only the contents are emptied: the row number in column 0 stays, even past the last row.
  EXPECT_EQ(app.song.table.get(30, 0), "30");
}

TEST_F(GrilleTest, NotepadErrorMarkIsClearedWhereTheImportPaintedIt) {
  durees(grid_fixture::notes(200));
  positionner(100);
  const int gr = fg.Row();
  // The cell is painted by hand, as the import would do it, and the mark is then registered by
  // table row. Clearing has to find the same grid cell again from that row.
  fg.cellAt(gr, 2).back = plat::kRed;
  g.marquerRougeBlocNotes(100, 2);
  g.RougeBlocNotesClear();
  EXPECT_EQ(fg.cell(gr, 2).back, plat::kWhite);
  EXPECT_EQ(g.LigneRougeBlocNotes(), 0);
}

TEST_F(GrilleTest, GreenMarkerFollowsTheCorrectedRow) {
  durees(grid_fixture::notes(200));
  positionner(10);
  g.setLigneModifPalm(9);
  g.MarquerLigneVerte();
  const int gr9 = fg.Row();
  EXPECT_EQ(affichee(gr9), 9);
  EXPECT_EQ(fg.cell(gr9, 0).back, plat::kGreen);
  g.setLigneModifPalm(11);
  g.MarquerLigneVerte();
  // Every other grid row is checked, so the green left on row 9 by the first call must have gone.
  for (int gr = 1; gr <= 30; ++gr)
    if (affichee(gr) != 11) {
      EXPECT_NE(fg.cell(gr, 0).back, plat::kGreen) << "grid row " << gr;
    }
  EXPECT_EQ(fg.cell(fg.Row(), 0).back, plat::kGreen);
  EXPECT_EQ(affichee(fg.Row()), 11);
}

TEST_F(GrilleTest, SelectionPainterPlacesBothEnds) {
  durees(grid_fixture::notes(200));
  app.texts.at(364) = "à";
  positionner(50);
  g.selectionner(10, 52);  // from above the loaded window
  g.MettreSelectionEnBleu();
  // Row 10 lies above the window, so the painted selection starts at grid row 1, while the label
  // still gives the real bounds, 10 and 52.
  EXPECT_EQ(fg.Row(), 1);
  EXPECT_EQ(affichee(fg.RowSel()), 52);
  EXPECT_EQ(app.form.find("lblMax")->caption, "Selection = 10 à 52");
  EXPECT_FALSE(g.GrilleOccupee());
  EXPECT_FALSE(g.CurseurFige());
}

TEST_F(GrilleTest, NoSelectionLabelOnTheComputerKeyboardScreens) {
  durees(grid_fixture::notes(50), app::EcranKeyPCNotes);
  // Emptied beforehand so that a label written during loading cannot be mistaken for one written
  // by the painter.
  app.form.ctl("lblMax").caption = "";
  positionner(5);
  g.selectionner(5, 8);
  g.MettreSelectionEnBleu();
  EXPECT_EQ(app.form.find("lblMax")->caption, "");
}

TEST_F(GrilleTest, ChordMarksColourTheComputerKeyboardGrid) {
  durees(grid_fixture::notes(50), app::EcranKeyPCNotes);
  // The double stands in for the chord lookup: -66 on row 3 must give green, -88 on row 4 red with
  // white text, and 0 no mark.
  doubles.marqueAccordKeyPC = [](int32_t e) { return e == 3 ? -66 : e == 4 ? -88 : 0; };
  positionner(2);
  EXPECT_EQ(fg.cell(3, 2).back, plat::kGreen);
  EXPECT_EQ(fg.cell(4, 2).back, plat::kRed);
  EXPECT_EQ(fg.cell(4, 2).fore, plat::kWhite);
  EXPECT_EQ(fg.cell(5, 2).back, plat::kWhite);
}

}  // namespace
