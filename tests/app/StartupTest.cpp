/*
 * Checks how the application starts and how its main window responds afterwards. The first tests
 * call free functions for the splash picture and the screen families. The others build a TestApp,
 * run startUp or Inleiding, and read the resulting controls, texts and scale factors. Pictures
 * that start-up should find must be in the program folder beforehand. The dispatcher tests swap in
 * recording actions, set the current screen and raise button events by hand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

// The stored number goes in by reference and comes back as the number chosen. The smallest number
// above it wins, or the smallest in the list when none is higher: stored 3 with pictures 1 to 3
// gives 1. Numbers compare as integers, so 9 comes before 10 although the text "10" sorts first.
// Without a matching name the result is empty and the stored number stays.
TEST(SplashPicture, ChoosesTheNextPictureAndWraps) {
  struct Case {
    std::vector<std::string> files;
    int stored;
    std::string chosen;
    int storedAfter;
  } cases[] = {
      {{"Plumavo1.bmp", "Plumavo2.jpg", "Plumavo3.bmp"}, 1, "Plumavo2.jpg", 2},
      {{"Plumavo1.bmp", "Plumavo2.jpg", "Plumavo3.bmp"}, 3, "Plumavo1.bmp", 1},
      {{"Plumavo1.bmp", "Plumavo2.jpg", "Plumavo3.bmp"}, 2, "Plumavo3.bmp", 3},
      {{"Plumavo5.bmp", "Plumavo5.jpg"}, 4, "Plumavo5.bmp", 5},
      {{"Plumavo5.jpg", "Plumavo5.bmp"}, 5, "Plumavo5.bmp", 5},  // wraps, the bitmap on a tie
      {{"Plumavo10.jpg", "Plumavo9.jpg", "other.bmp"}, 0, "Plumavo9.jpg", 9},
      {{"Plumavo007.bmp"}, 0, "Plumavo7.bmp", 7},  // counted, then looked for by the plain number
      {{"plumavo1.BMP", "PLUMAVO2.Jpg"}, 1, "PLUMAVO2.Jpg", 2},  // the name as the folder spells it
      {{"plumavo1.BMP", "PLUMAVO2.Jpg"}, 2, "plumavo1.BMP", 1},
      {{}, 4, "", 4},
      {{"readme.txt"}, 0, "", 0},
  };
  for (const Case& c : cases) {
    // Works on a copy because the call overwrites its second argument and the case is const.
    int n = c.stored;
    EXPECT_EQ(app::choisirImageAccueil(c.files, n), c.chosen);
    EXPECT_EQ(n, c.storedAfter);
  }
}

TEST(Screens, FamiliesOfTheSaveQuestions) {
  using app::Famille;
  struct Case {
    int screen;
    Famille f;
  } cases[] = {{1, Famille::Piano},      {5, Famille::Piano},     {6, Famille::Piano},
               {29, Famille::KeyPC},     {31, Famille::KeyPC},    {3, Famille::Durees},
               {13, Famille::Durees},    {16, Famille::Durees},   {4, Famille::Velocites},
               {10, Famille::Velocites}, {17, Famille::Velocites}, {0, Famille::Aucune},
               {39, Famille::Aucune},    {45, Famille::Aucune},   {57, Famille::Aucune}};
  for (const Case& c : cases) EXPECT_EQ(app::familleEcran(c.screen), c.f) << c.screen;
  EXPECT_TRUE(app::isScreenValue(2));  // the mouse entry
  EXPECT_FALSE(app::isScreenValue(7));
  EXPECT_TRUE(app::isScreenValue(60));
}

TEST(Screens, AHelpPageOrListModeAsksByTheWorkScreenUnderneath) {
  // One state object serves the three steps, and the order of the set calls matters. Screen 39
  // alone has no family, so Durees can only come from the 3 set before it. Setting 4, and later 0,
  // must replace the work screen remembered until then.
  app::ScreenState s;
  s.set(3);
  s.set(39);  // durations help
  EXPECT_EQ(app::familleQuestion(s), app::Famille::Durees);
  s.set(4);
  s.set(46);  // bar list of the velocities screen
  EXPECT_EQ(app::familleQuestion(s), app::Famille::Velocites);
  s.set(0);
  s.set(57);
  EXPECT_EQ(app::familleQuestion(s), app::Famille::Aucune);
}

TEST(StartUp, EndsOnTheSplashWithTheReminder) {
  TestApp t;
  std::ofstream(t.programDir() / "Plumavo1.bmp") << "x";
  t.startUp();
  app::App& a = *t;
  EXPECT_EQ(a.screen.EcranCourant, app::EcranAccueil);
  EXPECT_EQ(a.form.caption, "Trelludio");
  const plat::Control& ok = a.form.ctl("cmdBouton", 0);
  EXPECT_EQ(ok.caption, "&OK");
  EXPECT_TRUE(ok.visible);
  EXPECT_EQ(ok.r, (plat::Rect{3600, 9800, 600, 1400}));
  const plat::Control& img = a.form.ctl("Image1", 0);
  EXPECT_TRUE(img.visible);
  EXPECT_EQ(img.picture, (t.programDir() / "Plumavo1.bmp").string());
  EXPECT_EQ(img.r.top, 1244);
  EXPECT_EQ(img.r.left, 3000);
  EXPECT_EQ(a.DerniereImageAccueil, 1);
  EXPECT_EQ(a.form.ctl("lblEndroit").caption, "P = 1    ! = 1");
  EXPECT_TRUE(a.form.ctl("lblEndroit").visible);
  // The language dialog came before the reminder, which is the last message.
  ASSERT_GE(t.dialogs.shown.size(), 2u);
  // With a single record front and back would be the same message; the size assertion above rules
  // that out.
  EXPECT_EQ(t.dialogs.shown.front().kind, "language");
  EXPECT_EQ(t.dialogs.shown.back().text, a.texts[771]);
  EXPECT_TRUE(a.form.menu("mnuFichier").visible);
  EXPECT_TRUE(a.form.menu("mnuSortir").visible);
  EXPECT_TRUE(a.form.menu("mnuLangue").visible);
  EXPECT_FALSE(a.form.menu("mnuSynth").visible);
  EXPECT_FALSE(t.timer.on);
  EXPECT_EQ(t.timer.interval, 4);
  EXPECT_EQ(a.song.table.upperRow(), 80000);
  EXPECT_EQ(a.song.TempoLocal[1].tempo, 120);
  EXPECT_EQ(a.partition.LoupePartition, 1);
  EXPECT_EQ(a.partition.NbreSystemesPage, 3);
}

TEST(StartUp, TheSplashPictureIsLoadedWhateverTheCaseOfItsName) {
  TestApp t;
  std::ofstream(t.programDir() / "Plumavo1.BMP") << "x";
  t.startUp();
  const std::string picture = t->form.ctl("Image1", 0).picture;
  EXPECT_EQ(picture, (t.programDir() / "Plumavo1.BMP").string());
  // Where file names are case-sensitive, a path rebuilt as Plumavo1.bmp would name no file.
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(t->DerniereImageAccueil, 1);
}

TEST(StartUp, WindowFontAndScaleFollowTheScreen) {
  struct Case {
    int w, h;
    int font;
  } cases[] = {{1200, 600, 10}, {1200, 553, 10}, {1920, 1000, 12}};
  // Each size gets a new TestApp so that nothing carries over. Height 553 gives 553 * 15 / 8295 =
  // 1 exactly, while width 1200 gives 1.5: the two factors are independent.
  for (const Case& c : cases) {
    TestApp t;
    t.startUp(c.w, c.h);
    EXPECT_EQ(t->windowFontSize, c.font) << c.h;
    EXPECT_FLOAT_EQ(t->surface.FacteurEchelle, c.h * 15.0f / 8295.0f);
    EXPECT_FLOAT_EQ(t->surface.FacteurLargeur, c.w * 15.0f / 12000.0f);
  }
}

TEST(StartUp, AStoredLanguageOutsideTheThreeIsFrench) {
  TestApp t;
  t->Langue = 5;
  t.dialogs.languages.clear();
  // Inleiding is called directly, so the 5 is still stored when it runs. No language is chosen in
  // the dialog, so the 0 must come from correcting the stored value.
  t->Inleiding(1200, 800);  // the language dialog closed by its close box
  EXPECT_EQ(t->Langue, 0);
  // The table was built: the start screen's texts are there.
  app::Texts fr;
  fr.Babel();
  EXPECT_EQ(t->texts[157], fr[157]);
}

TEST(StartUp, OkOnTheSplashBuildsTheStartScreen) {
  TestApp t;
  t.startUp();
  app::App& a = *t;
  // Index 0 is the OK button here; the start screen then reuses the same control with another
  // place and text.
  a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(a.form.caption, a.texts[108]);
  EXPECT_FALSE(a.form.ctl("Image1", 0).visible);
  EXPECT_EQ(a.form.ctl("lblEndroit").r, (plat::Rect{6800, 5500, 500, 2500}));
  // Buttons placed and captioned as the start screen's table says.
  struct B {
    int index, top, left, height, width;
    bool bold;
    int text;
    bool visible;
  } buttons[] = {{0, 50, 6200, 550, 5300, false, 157, true},   {1, 1170, 2000, 330, 2800, true, 158, true},
                 {2, 1170, 5000, 330, 4800, false, 159, true},
                 // The scanner task and its help shown, clear of the PC-keyboard row
                 {3, 1585, 2000, 330, 2800, true, 160, true},  {4, 1585, 5000, 330, 4800, false, 161, true},
                 {5, 2000, 2000, 330, 2800, true, 498, true},
                 {9, 4050, 5500, 800, 1600, true, 164, true},  {10, 4050, 7500, 800, 4000, false, 165, true},
                 {13, 6600, 5500, 450, 1920, true, 168, true}, {15, 7500, 2000, 360, 2800, true, 1050, true},
                 {16, 7500, 5000, 360, 4800, false, 1051, true}};
  for (const B& b : buttons) {
    const plat::Control* c = a.form.find("cmdBouton", b.index);
    ASSERT_NE(c, nullptr) << b.index;
    EXPECT_EQ(c->r, (plat::Rect{b.top, b.left, b.height, b.width})) << b.index;
    EXPECT_EQ(c->bold, b.bold) << b.index;
    EXPECT_EQ(c->caption, a.texts[b.text]) << b.index;
    EXPECT_EQ(c->visible, b.visible) << b.index;
    // The size follows the height factor: 8 at factor 1, 11.5 at factor 1.5. The tolerance absorbs
    // float rounding.
    EXPECT_NEAR(c->fontSize, 7 * a.surface.FacteurEchelle + 1, 1e-4) << b.index;
  }
  for (int i = 0; i <= 6; ++i) {
    const plat::Control* l = a.form.find("lblLabel", i);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->caption, a.texts[170 + i]);
    EXPECT_TRUE(l->visible);
  }
  EXPECT_EQ(a.form.ctl("lblLabel", 0).backColor, plat::kRed);
  EXPECT_EQ(a.form.ctl("lblLabel", 6).foreColor, plat::kRed);
  EXPECT_EQ(a.form.ctl("lblLabel", 1).fontName, "Arial");
}

TEST(ButtonDispatcher, TheFirstBranchServingTheScreenRuns) {
  TestApp t;
  app::App& a = *t;
  std::vector<std::pair<int, int>> calls;
  // Every branch records (its order, the index) when it runs.
  const auto& branches = a.branches();
  // The loop overwrites the application's branches, so it works from a copy. Only the action is
  // replaced; the real choice of screens stays, and that is what the cases exercise.
  std::vector<app::BrancheBouton> copy(branches.begin(), branches.end());
  for (size_t i = 0; i < copy.size(); ++i) {
    // i is captured by value so that each action keeps its own position; calls is shared by
    // reference.
    copy[i].action = [&calls, i](int index) { calls.emplace_back(static_cast<int>(i), index); };
    a.brancherBoutons(static_cast<int>(i), copy[i]);
  }
  struct Case {
    int screen;
    int branch;  // -1: nothing happens
  } cases[] = {{19, 0},  {0, 1},   {1, 2},   {54, 3},  {5, 4},   {6, 5},   {11, 6},  {10, 7},
               {13, 8},  {15, 9},  {38, 10}, {16, 11}, {17, 12}, {39, 13}, {44, 14}, {20, 15},
               {26, 16}, {28, 17}, {29, 18}, {30, 18}, {31, 18}, {60, 19}, {3, -1},  {4, -1},
               {14, -1}, {57, -1}};
  for (const Case& c : cases) {
    calls.clear();
    a.screen.EcranCourant = c.screen;
    a.cmdBoutonClick(7);
    if (c.branch < 0) {
      EXPECT_TRUE(calls.empty()) << c.screen;
    } else {
      // Exactly one record shows that the search stops at the first match and runs no later
      // branch.
      ASSERT_EQ(calls.size(), 1u) << c.screen;
      EXPECT_EQ(calls[0], std::make_pair(c.branch, 7)) << c.screen;
    }
  }
}

TEST(ButtonDispatcher, SpaceReleasedOnTheListeningReturnButtonSwallowsTheClick) {
  TestApp t;
  app::App& a = *t;
  int keyPresses = 0, keyUps = 0, clicks = 0;
  // The grid hands Space and the function keys to the listening screen.
  testing_support::PortDoubles doubles(a);
  doubles.ecouteKeyPress = [&](int k) { keyPresses += k == 32; };
  doubles.commandesEcoute = [&](int k, int shift) { keyUps += (k == 114 && shift == 0); };
  a.brancherBoutons(8, {{app::EcranEcoute}, [&](int) { ++clicks; }});
  a.screen.EcranCourant = app::EcranEcoute;
  a.cmdBoutonKeyPress(0, 32);
  // Releasing Space arms the drop of a single click. The next click uses it up, so the one after
  // that counts.
  a.cmdBoutonKeyUp(0, 32, 0);
  a.cmdBoutonClick(0);  // raised by the release of Space: dropped
  EXPECT_EQ(keyPresses, 1);
  EXPECT_EQ(clicks, 0);
  a.cmdBoutonClick(0);  // a real click leaves
  EXPECT_EQ(clicks, 1);
  // The key comes in with shift 1, but the double counts it only with shift 0, so a count of 1
  // proves the value was replaced.
  a.cmdBoutonKeyUp(0, 114, 1);  // F3 goes to the grid with shift 0, the focus too
  EXPECT_EQ(keyUps, 1);
  EXPECT_EQ(a.form.focus, "Fg2");
}
