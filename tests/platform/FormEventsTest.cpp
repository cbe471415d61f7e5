// Scroll bars and picture boxes of the window model: a value set in code is
// bounded and raises the change event once, only when it changed; lines and
// texts take the box's drawing style and font at the time they are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Fakes.h"
#include "platform/Form.h"
#include "support/TestApp.h"

TEST(FormScrollBar, AValueIsBoundedByTheRangeAndOnlyANewValueRaisesTheChange) {
  plat::Form f;
  plat::Control& sb = f.add("VScroll2", plat::Kind::ScrollBar);
  sb.scrollMin = 0;
  sb.scrollMax = 30000;
  std::vector<int> vus;
  // The handler looks the bar up again when it is called, so vus holds the value already stored at
  // that moment, and its size counts the changes raised so far.
  f.changeEvents["VScroll2"] = [&](int index) { vus.push_back(f.ctl("VScroll2", index).scrollValue); };
  struct Cas {
    int demande, attendu;
    size_t changements;
  };
  // The cases run in order on one bar, and changements is a running total. The second 4095 raises
  // nothing, 40000 is cut to 30000 and makes two, -5 is raised to 0 and makes three, and the last
  // 0 equals the stored value, so the total stays at three.
  const Cas cas[] = {{4095, 4095, 1}, {4095, 4095, 1}, {40000, 30000, 2}, {-5, 0, 3}, {0, 0, 3}};
  for (const Cas& c : cas) {
    f.setScrollValue("VScroll2", c.demande);
    EXPECT_EQ(sb.scrollValue, c.attendu) << c.demande;
    EXPECT_EQ(vus.size(), c.changements) << c.demande;
  }
  EXPECT_EQ(vus, (std::vector<int>{4095, 30000, 0}));  // the handler sees the new value
}

TEST(FormScrollBar, AHandlerMayReplaceItselfAndMembersKeepTheirIndex) {
  plat::Form f;
  f.add("HScroll1", plat::Kind::ScrollBar, 0).scrollMax = 100;
  f.load("HScroll1", 1).scrollMax = 100;
  std::vector<int> index;
  f.changeEvents["HScroll1"] = [&](int i) {
    index.push_back(i);
    // This assignment replaces the handler while it is still running. The new lambda refers to the
    // test's own index vector, not to the closure it replaces.
    f.changeEvents["HScroll1"] = [&](int j) { index.push_back(10 + j); };
  };
  f.setScrollValue("HScroll1", 5, 1);
  f.setScrollValue("HScroll1", 6, 0);
  // Member 1 ran the first handler, which pushed 1; member 0 then ran the replacement, which
  // pushed 10 + 0.
  EXPECT_EQ(index, (std::vector<int>{1, 10}));
  f.setScrollValue("HScroll9", 5);  // no such bar: nothing
}

TEST(FormPictureBox, LinesAndTextsKeepTheStyleAndFontTheyWereDrawnWith) {
  plat::Form f;
  plat::Control& p = f.add("Picture4", plat::Kind::Picture);
  p.line(0, 0, 10, 10, plat::kBlack);
  // Width and dotting are state of the control, copied into each drawing entry as it is added, so
  // the line above must stay 1 wide and solid.
  p.drawWidth = 3;
  p.drawDotted = true;
  p.line(0, 10, 10, 0, plat::kRed);
  p.fontName = "Courier New";
  p.bold = true;
  p.print(5, 5, "12", plat::kRed, 14);
  p.drawDotted = false;
  p.circle(50, 60, 7, plat::kBlue);
  ASSERT_EQ(p.drawing.size(), 4u);
  EXPECT_EQ(p.drawing[0].lineWidth, 1);
  EXPECT_FALSE(p.drawing[0].dotted);
  EXPECT_EQ(p.drawing[1].lineWidth, 3);
  EXPECT_TRUE(p.drawing[1].dotted);
  EXPECT_EQ(p.drawing[2].fontName, "Courier New");
  EXPECT_TRUE(p.drawing[2].bold);
  EXPECT_EQ(p.drawing[3].kind, plat::DrawOp::Kind::FilledCircle);
  // For a circle, x2 carries the radius, the third argument given to circle().
  EXPECT_EQ(p.drawing[3].x2, 7);
  p.cls();
  EXPECT_TRUE(p.drawing.empty());
  EXPECT_EQ(p.drawWidth, 3);  // the style outlives a clear
}

TEST(FormPictureBox, TheScaleInTwipsFollowsTheSurface) {
  plat::Surface s;
  s.measure(1200, 800);
  plat::Control c;
  // The order is top, left, height, width; only the last two enter the expected scale.
  c.r = {4000, 360, 4295, 11640};
  c.scaleToTwips(s);
  // 11640 of 12000 units of a 1200-pixel window: 1164 pixels, 17460 twips.
  EXPECT_NEAR(c.scaleWidth, 1164 * 15, 1);
  // The height takes the same path: its share of kLogicalHeight, times 800 pixels, times 15 twips
  // a pixel, within one twip for rounding.
  EXPECT_NEAR(c.scaleHeight, 4295.0 / plat::kLogicalHeight * 800 * 15, 1);
}

// The fake pictures answer from the files as the Qt service does.
TEST(FakePictures, SizesComeFromTheFilesAndTheirProblemsFromWhatTheyHold) {
  namespace fs = std::filesystem;
  testing_support::TempDir temp;
  const fs::path& dir = temp.path();
  plat::FakePictures pics;
  plat::FakePictures::writeBmp(dir / "Page1.bmp", 30, 41);
  plat::FakePictures::writeBmp(dir / "Court.bmp", 30, 41);
  // The cut leaves the header with its width and height but not all the pixels, so size() still
  // answers 30 by 41 while load() reports Corrupt.
  fs::resize_file(dir / "Court.bmp", 200);
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(dir / "Texte.bmp") << "not a picture at all";
  struct Cas {
    const char* nom;
    plat::PictureProblem taille, chargement;
    int largeur, hauteur;
  };
  const Cas cas[] = {
      {"Page1.bmp", plat::PictureProblem::None, plat::PictureProblem::None, 30, 41},
      {"Court.bmp", plat::PictureProblem::None, plat::PictureProblem::Corrupt, 30, 41},
      {"Texte.bmp", plat::PictureProblem::NotBmpOrJpeg, plat::PictureProblem::NotBmpOrJpeg, 0, 0},
      {"Absent.jpg", plat::PictureProblem::Missing, plat::PictureProblem::Missing, 0, 0},
  };
  for (const Cas& c : cas) {
    const std::string chemin = (dir / c.nom).string();
    const plat::PictureInfo t = pics.size(chemin);
    EXPECT_EQ(t.problem, c.taille) << c.nom;
    EXPECT_EQ(t.width, c.largeur) << c.nom;
    EXPECT_EQ(t.height, c.hauteur) << c.nom;
    const plat::PictureInfo l = pics.load(chemin);
    EXPECT_EQ(l.problem, c.chargement) << c.nom;
    // A reason is given exactly when the load fails.
    EXPECT_EQ(l.ok(), l.reason.empty()) << c.nom;
  }
  EXPECT_EQ(pics.size((dir / "Page1.bmp").string()).heightUnits(), 41 * 15);
}
