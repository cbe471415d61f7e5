// The position label: track and bar on the durations screens, phrase and bar
// on the velocities screen, the staff's first bar beside a zoomed score.
#include <gtest/gtest.h>

#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

struct PositionFixture : ::testing::Test {
  TestApp t;
  void SetUp() override {
    t.startUp();
    t->texts.at(128) = "Phrase # ";
    t->texts.at(907) = "  ! en début de portée =  ";
  }
  app::App& a() { return *t; }
  std::string& label() { return a().form.ctl("lblEndroit").caption; }
  void durees() {
    a().screen.set(app::EcranDurees);
    auto& tb = a().song.table;
    tb.set(1, 1, "P");
    tb.set(1, 2, " 1");
    tb.set(2, 1, "C4");
    tb.set(3, 1, " !");
    tb.set(4, 1, "D4");
    tb.set(5, 1, "!");
    tb.set(6, 1, "E4");
    a().song.NbreLignes = 6;
    a().durees.mesures.NomsMesures = {"", "1", "2"};
  }
};

}  // namespace

TEST_F(PositionFixture, DurationsScreenShowsTrackAndBar) {
  durees();
  label() = "avant";
  a().Situation(2);
  EXPECT_EQ(label(), "avant");  // no bar line above it in the track
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  2");
  a().Situation(4);
  EXPECT_EQ(label(), "P = 1     ! =  1");
  // The same on the transposition and event screens; not on others.
  for (int ecran : {app::EcranCalculEvenements, app::EcranTranspositionPas}) {
    a().screen.set(ecran);
    label().clear();
    a().Situation(6);
    EXPECT_EQ(label(), "P = 1     ! =  2") << ecran;
  }
  a().screen.set(app::EcranEcoute);
  label() = "avant";
  a().Situation(6);
  EXPECT_EQ(label(), "avant");
  // While the grid repaints its marks, a position asked meanwhile (here by
  // the view's repaint) leaves the label as it is.
  a().screen.set(app::EcranDurees);
  std::string pendantPeinture;
  int repeints = 0;
  a().grid.Fg2(0).changed = [&] {
    ++repeints;
    a().Situation(4);
    pendantPeinture = label();
  };
  a().grid.RougePaint();
  ASSERT_GT(repeints, 0);
  EXPECT_EQ(pendantPeinture, "avant");
  a().grid.Fg2(0).changed = nullptr;
}

TEST_F(PositionFixture, DurationsScreenUsesTheScoreBarNamesWhenAScoreIsLoaded) {
  durees();
  a().PartitionChargee = true;
  a().durees.mesures.NomsMesuresPartition = {"", "10", "11"};
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  11");
}

TEST_F(PositionFixture, VelocitiesScreenShowsPhraseAndBar) {
  a().screen.set(app::EcranVelocites);
  auto& tb = a().song.table;
  tb.set(1, 2, "FR");
  tb.set(5, 2, "F1E");
  tb.set(5, 3, " 3");
  tb.set(30, 2, "F1E");
  tb.set(30, 3, "12");
  tb.set(40, 2, "FR");
  a().song.NbreLignes = 60;
  a().Situation(50);
  EXPECT_EQ(label(), "Phrase # 3     ! =  12");
  a().Situation(3);  // above the first bar line: its label
  EXPECT_EQ(label(), "Phrase # 2     ! =  3");
  tb.set(5, 2, "");
  tb.set(30, 2, "");
  a().Situation(3);
  EXPECT_EQ(label(), "Phrase # 2     ! =  1");
}

TEST_F(PositionFixture, ZoomedScoreAddsTheStaffsFirstBar) {
  durees();
  a().durees.mesures.NomsMesures = {"", "1", "7"};
  a().form.ctl("Picture4").visible = true;
  a().LoupePartition = 2;
  a().TexteInscription = {"", "1", "5%", "9"};
  a().NbreInscriptions = 3;
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  7\r\n  ! en début de portée =  1");
  a().durees.mesures.NomsMesures = {"", "1", "12"};
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  12\r\n  ! en début de portée =  9");
  // Not zoomed, or the pane hidden: one line.
  a().LoupePartition = 1;
  a().NbreSystemesPage = 3;
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  12");
  a().NbreSystemesPage = 4;
  a().form.ctl("Picture4").visible = false;
  a().Situation(6);
  EXPECT_EQ(label(), "P = 1     ! =  12");
}
