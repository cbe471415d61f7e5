// Undo and redo through the menu entries "En arrière" and "En avant": the
// ring of four snapshots taken when the grid is repositioned.
#include "grid/GridFixture.h"

namespace {

using grid_fixture::GrilleTest;

class AnnulerTest : public GrilleTest {
 protected:
  bool arriere() const { return app.form.findMenu("mnuArriere")->enabled; }
  bool avant() const { return app.form.findMenu("mnuAvant")->enabled; }
  std::string c2(int r) const { return app.song.table.get(r, 2); }
  void modifier(int r, const std::string& v) {
    app.song.table.set(r, 2, v);
    positionner(r);
  }
};

TEST_F(AnnulerTest, ThreeStepsBackAndForward) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "e1");
  modifier(4, "e2");
  modifier(5, "e3");
  modifier(6, "e4");
  EXPECT_TRUE(arriere());
  EXPECT_FALSE(avant());
  for (int k = 0; k < 3; ++k) app.menuClick("mnuArriere");
  EXPECT_EQ(c2(3), "e1");
  EXPECT_EQ(c2(4), "240");
  EXPECT_EQ(c2(6), "240");
  EXPECT_EQ(app.song.LigneCurseur, 3);
  EXPECT_FALSE(arriere());
  EXPECT_TRUE(avant());
  for (int k = 0; k < 3; ++k) app.menuClick("mnuAvant");
  EXPECT_EQ(c2(3), "e1");
  EXPECT_EQ(c2(6), "e4");
  EXPECT_FALSE(avant());
  EXPECT_TRUE(arriere());
}

TEST_F(AnnulerTest, RepositionWithoutChangeTakesNoSnapshot) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "e1");
  const int32_t num = g.NumInstantane, dernier = g.DernierInstantane;
  positionner(7);
  positionner(2);
  EXPECT_EQ(g.NumInstantane, num);
  EXPECT_EQ(g.DernierInstantane, dernier);
}

TEST_F(AnnulerTest, EveryWayOfWritingTheTableIsSeen) {
  durees(grid_fixture::notes(20));
  positionner(5);
  const int32_t num = g.NumInstantane;
  app.song.table.cell(9, 1) = "direct";
  positionner(5);
  EXPECT_EQ(g.NumInstantane, num + 1);
  app.song.NbreLignes = 19;  // the row count alone
  positionner(5);
  EXPECT_EQ(g.NumInstantane, num + 2);
  tl::Song autre = app.song;  // a copy swapped in keeps its content
  autre.table.set(2, 2, "other");
  app.song = autre;
  positionner(5);
  EXPECT_EQ(g.NumInstantane, num + 3);
}

TEST_F(AnnulerTest, BackAtTheFirstSnapshotRestoresNothing) {
  durees(grid_fixture::notes(20));
  positionner(5);
  app.song.table.set(3, 2, "unsaved");
  app.menuClick("mnuArriere");
  EXPECT_EQ(g.NumInstantane, 1);
  EXPECT_FALSE(arriere());
  EXPECT_EQ(c2(3), "unsaved");
}

TEST_F(AnnulerTest, AnEditAfterUndoDropsTheStatesAhead) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "e1");
  modifier(4, "e2");
  app.menuClick("mnuArriere");
  EXPECT_TRUE(avant());
  modifier(8, "e3");
  EXPECT_FALSE(avant());
  app.menuClick("mnuAvant");
  EXPECT_EQ(c2(4), "240");
  EXPECT_EQ(c2(8), "e3");
}

TEST_F(AnnulerTest, VelocitiesMarkListChangeAloneTakesASnapshot) {
  durees({{"1", "FM", "60"}, {"1", "FM", "62"}}, app::EcranVelocites);
  app.song.MarquesLigne.assign(3, "");
  positionner(1);
  const int32_t num = g.NumInstantane;
  app.song.MarquesLigne[2] = "*";
  positionner(1);
  EXPECT_EQ(g.NumInstantane, num + 1);
  app.menuClick("mnuArriere");
  EXPECT_EQ(app.song.MarquesLigne[2], "");
}

TEST_F(AnnulerTest, UndoNeverReachesAnotherSongsSnapshots) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "old1");
  modifier(4, "old2");
  // Another file is opened: a new table, the ring restarted.
  remplir(grid_fixture::notes(8));
  g.reinitialiserAnnuler();
  positionner(2);
  EXPECT_EQ(g.NumInstantane, 1);
  EXPECT_EQ(g.DernierInstantane, 1);
  app.menuClick("mnuArriere");
  EXPECT_FALSE(arriere());
  EXPECT_EQ(c2(3), "240");
  EXPECT_EQ(app.song.NbreLignes, 8);

  // A screen set-up rebuilding the ring restarts the counters too.
  modifier(3, "new");
  g.creerAnneau(4);
  EXPECT_EQ(g.NumInstantane, 0);
  EXPECT_EQ(g.DernierInstantane, 0);
}

TEST_F(AnnulerTest, UndoPutsBackTheRowCountOfItsSnapshot) {
  durees(grid_fixture::notes(20));
  positionner(5);
  const std::string ligne5 = app.song.table.get(5, 1);
  app.song.LigneCurseur = 5;
  g.Inserer();
  app.song.table.set(5, 1, "inserted");
  positionner(5);
  EXPECT_EQ(app.song.NbreLignes, 21);
  app.menuClick("mnuArriere");
  EXPECT_EQ(app.song.NbreLignes, 20);
  EXPECT_EQ(app.song.table.get(5, 1), ligne5);
  EXPECT_EQ(app.song.table.get(21, 1), "");
  app.menuClick("mnuAvant");
  EXPECT_EQ(app.song.NbreLignes, 21);
  EXPECT_EQ(app.song.table.get(5, 1), "inserted");
  EXPECT_EQ(app.song.table.get(6, 1), ligne5);
  EXPECT_TRUE(app.song.Modifie);
}

TEST_F(AnnulerTest, TheWayBackForgetsTheSongLeft) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "old1");
  modifier(4, "old2");
  app.MenuEcran1_Click();
  ASSERT_EQ(app.screen.EcranCourant, app::EcranDepart);
  EXPECT_FALSE(arriere());
  EXPECT_FALSE(avant());
  // A new song on the durations screen: its first state is the oldest one.
  app.screen.set(app::EcranDurees);
  remplir(grid_fixture::notes(8));
  positionner(2);
  app.menuClick("mnuArriere");
  EXPECT_EQ(app.song.NbreLignes, 8);
  EXPECT_EQ(c2(3), "240");
  EXPECT_FALSE(arriere());
}

TEST_F(AnnulerTest, ASnapshotIsOnlyRestoredIntoATableOfItsOwnLayout) {
  durees(grid_fixture::notes(20));
  positionner(5);
  modifier(3, "dur1");
  modifier(4, "dur2");
  // The velocities screen over another table while the ring still holds
  // the durations snapshots.
  app.screen.set(app::EcranVelocites);
  app.song.table.setColumns(8);
  remplir(grid_fixture::notes(6));
  app.song.table.set(2, 5, "480");
  app.song.MarquesLigne.assign(7, "");
  positionner(2);
  const int32_t num = g.NumInstantane;
  app.menuClick("mnuArriere");
  EXPECT_EQ(g.NumInstantane, num);
  EXPECT_FALSE(arriere());
  EXPECT_EQ(app.song.NbreLignes, 6);
  EXPECT_EQ(app.song.table.get(2, 5), "480");
  EXPECT_EQ(c2(3), "240");
  EXPECT_FALSE(app.song.Modifie);
}

}  // namespace
