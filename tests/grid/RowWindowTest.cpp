// The row window: which table rows the grid shows, where the cursor lands,
// bar searches, clamping and the guards.
#include <limits>

#include "grid/GridFixture.h"

namespace {

using grid_fixture::GrilleTest;

// One cursor placement and the window expected from it. The window starts 3 rows above the cursor,
// or 10 with the score shown, but not above row 1. rangeeCurseur is the cursor's row within the
// grid, counted from 1.
struct CasFenetre {
  bool partition;
  int32_t ligne;
  int32_t premiereChargee, derniereChargee;  // table rows in grid rows 1..
  int rangeeCurseur;
  int32_t premiereLigneGrille;
};

class FenetreTest : public GrilleTest, public ::testing::WithParamInterface<CasFenetre> {};

TEST_P(FenetreTest, LoadsTheWindowAroundTheCursor) {
  const CasFenetre& c = GetParam();
  durees(grid_fixture::notes(1000));
  if (c.partition) avecPartition();
  EXPECT_EQ(positionner(c.ligne), c.ligne);
  EXPECT_EQ(affichee(1), c.premiereChargee);
  const int derniere = c.derniereChargee - c.premiereChargee + 1;
  EXPECT_EQ(affichee(derniere), c.derniereChargee);
  EXPECT_EQ(fg.TextMatrix(derniere, 1), app.song.table.get(c.derniereChargee, 1));
  EXPECT_EQ(fg.Row(), c.rangeeCurseur);
  EXPECT_EQ(affichee(fg.Row()), c.ligne);
  EXPECT_EQ(fg.TopRow(), 1);
  EXPECT_EQ(g.PremiereLigneGrille(), c.premiereLigneGrille);
  EXPECT_EQ(app.song.LigneCurseur, c.ligne);
  EXPECT_EQ(app.song.LigneCourante, c.ligne);
}

// Row 500 without the score starts the window at 497 and puts the cursor on grid row 4; with the
// score it starts at 490, which gives grid row 11. Rows 3 and 8 are too near the top for the full
// margin, so the window starts at 1 and the grid row equals the table row.
INSTANTIATE_TEST_SUITE_P(Positions, FenetreTest,
                         ::testing::Values(CasFenetre{false, 3, 1, 150, 3, 1}, CasFenetre{false, 5, 2, 152, 4, 2},
                                           CasFenetre{false, 500, 497, 647, 4, 497},
                                           CasFenetre{true, 500, 490, 640, 11, 490},
                                           CasFenetre{true, 8, 1, 50, 8, 1}));

// The cursor placed again on the same row after a change: the window shows
// the table as it is, whatever changed in between.
TEST_F(GrilleTest, PlacingTheCursorAgainOnItsRowShowsWhatChangedSince) {
  struct Cas {
    const char* nom;
    void (*changer)(GrilleTest& t, app::App& a, plat::GridControl& fg);
  };
  const Cas cas[] = {
      {"a cell of the table written", [](GrilleTest&, app::App& a, plat::GridControl&) { a.song.table.set(500, 1, "99"); }},
      {"a grid cell typed over", [](GrilleTest&, app::App&, plat::GridControl& fg) { fg.setTextMatrix(4, 1, "junk"); }},
      {"the grid emptied", [](GrilleTest&, app::App&, plat::GridControl& fg) { fg.Clear(); }},
      {"a row taken away",
       [](GrilleTest&, app::App& a, plat::GridControl&) {
         // Rows 499 to the end move up by one over row 498, which lies inside the window starting
         // at 497. NbreLignes stays as it is, so the row count does not give the change away.
         a.song.table.decalerLignes(499, a.song.NbreLignes, -1, 3);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    durees(grid_fixture::notes(1000));
    positionner(500);
    c.changer(*this, app, fg);
    positionner(500);
    // Grid row r shows table row 497 + r - 1. ASSERT stops at the first difference instead of
    // reporting up to 450 cells.
    for (int r = 1; r <= 150; ++r)
      for (int col = 1; col <= 3; ++col)
        ASSERT_EQ(fg.TextMatrix(r, col), app.song.table.get(affichee(1) + r - 1, col)) << "grid row " << r;
  }
}

TEST_F(GrilleTest, FullAndHalfGridsCountTheirVisibleRows) {
  durees(grid_fixture::notes(10));
  EXPECT_EQ(g.NbreRangeesVisibles(), 25);
  EXPECT_EQ(fg.RowHeight(5), 300);
  avecPartition();
  EXPECT_EQ(g.NbreRangeesVisibles(), 13);
}

TEST_F(GrilleTest, RowBeyondTheEndIsClampedAndWrittenBack) {
  durees(grid_fixture::notes(40));
  // Positionner takes its row by reference and writes the clamped value back, so the caller needs
  // a variable, not a literal.
  int32_t ligne = 500;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, 40);
  EXPECT_EQ(app.song.LigneCurseur, 40);
  EXPECT_EQ(affichee(fg.Row()), 40);
}

TEST_F(GrilleTest, NothingHappensWhileTheGridIsBusyOrOnAnotherScreen) {
  durees(grid_fixture::notes(400));
  positionner(10);
  const int row = fg.Row();
  const int32_t premiere = affichee(1);
  g.setGrilleOccupee(true);
  int32_t ligne = 300;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, 300);
  EXPECT_EQ(app.song.LigneCurseur, 10);
  EXPECT_EQ(fg.Row(), row);
  EXPECT_EQ(affichee(1), premiere);
  // With the busy flag lowered, the screen alone is left to stop the move.
  g.setGrilleOccupee(false);
  app.screen.set(app::EcranDepart);
  g.Positionner(ligne);
  EXPECT_EQ(app.song.LigneCurseur, 10);
}

TEST_F(GrilleTest, RowZeroOnlyMovesTheGridCursor) {
  durees(grid_fixture::notes(400));
  positionner(100);
  // The cursor row changes without the grid being told. The window still starts at 97, so row 103
  // is grid row 7 and can be reached without loading; the altered cell would be overwritten by a
  // reload.
  app.song.LigneCurseur = 103;
  fg.setTextMatrix(5, 1, "changed");
  EXPECT_EQ(positionner(0), 0);
  EXPECT_EQ(affichee(fg.Row()), 103);
  EXPECT_EQ(fg.TextMatrix(5, 1), "changed");  // not reloaded
}

TEST_F(GrilleTest, BarSearchFindsTheBarOfTheCursorsTrack) {
  // Track 1: bars 1..15; track 2: bars 1..10; track 3: bars 1..15.
  auto lignes = grid_fixture::morceau(15, 1);
  auto p2 = grid_fixture::morceau(10, 1);
  auto p3 = grid_fixture::morceau(15, 1);
  lignes.insert(lignes.end(), p2.begin(), p2.end());
  lignes.insert(lignes.end(), p3.begin(), p3.end());
  durees(lignes);
  // The header takes 2 rows and each bar 4, so track 1 ends at row 62, track 2 starts at 63 and
  // track 3 at 63 + 2 + 40 = 105.
  const int32_t debutPiste2 = 2 + 15 * 4 + 1;  // its "P" row
  using grid_fixture::barre;
  const int32_t debutPiste3 = debutPiste2 + 2 + 10 * 4;
  std::vector<int32_t> pages;
  doubles.AfficherPartitionEnNMes = [&](int32_t& b) { pages.push_back(b); };

  positionner(debutPiste2 + 5);
  // A negative row asks for a bar by its number; when the bar is found, the variable comes back
  // holding its table row.
  int32_t ligne = -7;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, barre(7, debutPiste2));
  EXPECT_EQ(app.song.table.get(ligne, 1), "!");
  EXPECT_EQ(app.song.table.get(ligne, 2), "7");
  EXPECT_EQ(g.LieuTrouve(), ligne);
  EXPECT_EQ(app.song.LigneCurseur, ligne);

  // Track 2 has no bar 12: the search goes on into track 3.
  positionner(debutPiste2 + 5);
  ligne = -12;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, barre(12, debutPiste3));
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), 12);
}

TEST_F(GrilleTest, MissingBarLeavesTheCursorAndTurnsTheScore) {
  durees(grid_fixture::morceau(5));
  positionner(6);
  std::vector<int32_t> pages;
  // Installed after the cursor was placed, so pages holds just the call made by the failed search:
  // the score still turns to bar 40.
  doubles.AfficherPartitionEnNMes = [&](int32_t& b) { pages.push_back(b); };
  int32_t ligne = -40;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, -40);
  EXPECT_EQ(app.song.LigneCurseur, 6);
  EXPECT_EQ(pages, std::vector<int32_t>{40});
}

// The text before the slash plays no part in the match, so -4 finds "B/4" at row 5.
TEST_F(GrilleTest, BarLabelsReadTheNumberAfterTheSlashWithoutAScore) {
  durees({{"P"}, {"60", "240", "240"}, {"!", "A/3"}, {"62", "240", "240"}, {"!", "B/4"}});
  positionner(2);
  int32_t ligne = -4;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, 5);
}

TEST_F(GrilleTest, VelocitiesBarSearchAndPedalNames) {
  durees({{"1", "FM", "60 - C5"}, {"1", "F1E", "1"}, {"1", "Ped", "2"}, {"1", "F1E", "2"}, {"1", "FM", "62"}},
         app::EcranVelocites);
  positionner(1);
  // A pedal row shows its name; the table keeps the code.
  EXPECT_EQ(fg.TextMatrix(3, 3), "Sostenuto");
  EXPECT_EQ(app.song.table.get(3, 3), "2");

  // On this screen a failed search hands back the bar number made positive, whereas the durations
  // screen leaves it negative.
  int32_t ligne = -7;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, 7);  // no such bar: nothing else changes
  EXPECT_EQ(app.song.LigneCurseur, 1);

  // The pedal row 3 also holds a 2 in column 3, but the search needs an F1E row and so goes on to
  // row 4.
  ligne = -2;
  g.Positionner(ligne);
  EXPECT_EQ(ligne, 4);
  EXPECT_EQ(app.song.LigneCurseur, 4);
}

TEST_F(GrilleTest, ExtremeRowsStayWithinTheTable) {
  // kMin has no positive counterpart in 32 bits, so turning the request into a bar number by plain
  // negation would overflow.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  struct Cas {
    int ecran;
    bool partition;
    int32_t demande;
  };
  for (const Cas& c : std::vector<Cas>{{app::EcranDurees, false, kMin},
                                       {app::EcranVelocites, false, kMin},
                                       {app::EcranKeyPCNotes, true, kMin},
                                       {app::EcranKeyPCNotes, true, kMax},
                                       {app::EcranKeyPCOctaves, true, kMin},
                                       {app::EcranDurees, false, kMax}}) {
    SCOPED_TRACE(std::to_string(c.ecran) + " " + std::to_string(c.demande));
    durees(grid_fixture::morceau(5), c.ecran);
    if (c.partition) avecPartition();
    positionner(6);
    int32_t ligne = c.demande;
    g.Positionner(ligne);
    const int32_t haut = app.song.table.upperRow();
    if (c.ecran == app::EcranDurees || c.ecran == app::EcranVelocites) {
      // No bar has that number; a row past the end is the last row.
      EXPECT_EQ(app.song.LigneCurseur, c.demande < 0 ? 6 : app.song.NbreLignes);
    } else {
      // The two EcranKeyPC screens bound the request by the table's upper row and keep its sign,
      // where the durations screen clamps to NbreLignes.
      EXPECT_EQ(ligne, c.demande < 0 ? -haut : haut);
    }
  }
}

// Grid row 199 lies far below the cursor's surroundings, yet its row number must still follow on
// from the first one: 97 + 198 = 295.
TEST_F(GrilleTest, VelocitiesRenumberTheRowColumnOverTheWholeGrid) {
  std::vector<grid_fixture::Ligne> lignes;
  for (int i = 0; i < 300; ++i) lignes.push_back({"1", "FM", "60"});
  durees(lignes, app::EcranVelocites);
  positionner(100);
  EXPECT_EQ(affichee(1), 97);
  EXPECT_EQ(affichee(199), 97 + 198);
}

TEST_F(GrilleTest, ScorePaneFollowsTheCursorsBar) {
  durees(grid_fixture::morceau(20));
  avecPartition();
  std::vector<int32_t> pages;
  doubles.AfficherPartitionEnNMes = [&](int32_t& b) { pages.push_back(b); };
  positionner(grid_fixture::barre(7) + 2);  // a note of bar 7
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), 7);
  EXPECT_EQ(g.MesureDepartEcoute(), 7);
}

}  // namespace

namespace grid_fixture {

TEST_F(GrilleTest, ReCaptioningTheDurationsScreenWritesTheHeadersAndParksTheCursor) {
  durees(morceau(3));
  positionner(5);
  app.Traduire();
  EXPECT_EQ(fg.TextMatrix(0, 0), "1=Ctrl+Home");
  EXPECT_EQ(fg.TextMatrix(0, 2), app.texts[647]);
  EXPECT_EQ(fg.TextMatrix(0, 3), app.texts[648]);
  EXPECT_EQ(fg.Row(), 0);
  EXPECT_EQ(fg.Col(), 3);
  // A flag left raised would make later calls to Positionner return without moving anything.
  EXPECT_FALSE(g.GrilleOccupee());
  EXPECT_NE(app.form.ctl("lblMax").caption.find(std::to_string(g.NbreNote())), std::string::npos);
}

}  // namespace grid_fixture
