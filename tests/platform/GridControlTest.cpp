// The grid control: cell events raised inside the assignments, focus,
// visible rows from the geometry, keyboard moves and the wheel.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/GridControl.h"

namespace {

class GrilleControle : public ::testing::Test {
 protected:
  plat::GridControl g;
  std::vector<std::string> log;
  void SetUp() override {
    g.setRows(200);
    g.setCols(4);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setAllRowHeights(300);
    g.setHeight(3000);  // the fixed row and rows 1..9
    g.EnterCell = [this] { log.push_back("enter " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
    g.LeaveCell = [this] { log.push_back("leave " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
    g.SelChange = [this] { log.push_back("sel " + std::to_string(g.RowSel())); };
    g.RowColChange = [this] { log.push_back("rowcol"); };
    g.Scroll = [this] { log.push_back("scroll " + std::to_string(g.TopRow())); };
  }
};

TEST_F(GrilleControle, AssignmentsRaiseTheCellEventsAtOnce) {
  g.setRow(5);
  EXPECT_EQ(log, (std::vector<std::string>{"leave 1,1", "sel 5", "enter 5,1", "rowcol"}));
  log.clear();
  g.setRowSel(8);
  EXPECT_EQ(log, std::vector<std::string>{"sel 8"});
  log.clear();
  g.setCol(2);  // also collapses the selection
  EXPECT_EQ(log, (std::vector<std::string>{"leave 5,1", "sel 5", "enter 5,2", "rowcol"}));
  log.clear();
  g.setRow(5);
  EXPECT_TRUE(log.empty());
  g.setTopRow(20);
  EXPECT_EQ(log, std::vector<std::string>{"scroll 20"});
}

TEST_F(GrilleControle, SetFocusRunsTheFocusHandlerBeforeItReturns) {
  int gotFocus = 0;
  g.GotFocus = [&] { ++gotFocus; };
  g.SetFocus();
  EXPECT_EQ(gotFocus, 1);
  EXPECT_TRUE(g.hasFocus());
  g.SetFocus();
  EXPECT_EQ(gotFocus, 1);
  g.killFocus();
  g.SetFocus();
  EXPECT_EQ(gotFocus, 2);
}

TEST_F(GrilleControle, VisibleRowsFollowTheHeightAtOnce) {
  EXPECT_TRUE(g.RowIsVisible(9));
  EXPECT_FALSE(g.RowIsVisible(10));
  g.setHeight(3300);
  EXPECT_TRUE(g.RowIsVisible(10));
  g.setAllRowHeights(150);  // the fixed row and 21 rows fill 3300
  EXPECT_TRUE(g.RowIsVisible(21));
  EXPECT_FALSE(g.RowIsVisible(22));
  g.setTopRow(5);
  EXPECT_FALSE(g.RowIsVisible(4));
  EXPECT_TRUE(g.RowIsVisible(25));
  EXPECT_FALSE(g.RowIsVisible(26));
  EXPECT_TRUE(g.RowIsVisible(0));
}

TEST_F(GrilleControle, TextArrayIndexesByColumnPlusColumnsTimesRow) {
  g.setTextArray(2 + 4 * 7, "x");
  EXPECT_EQ(g.TextMatrix(7, 2), "x");
  g.setTextArray(4 * 200, "out");  // past the end: dropped
  EXPECT_EQ(g.TextArray(4 * 200), "");
  g.Clear();
  EXPECT_EQ(g.TextMatrix(7, 2), "");
}

TEST_F(GrilleControle, CellFormattingActsOnTheCurrentCellOnly) {
  g.setRow(3);
  g.setCol(3);
  g.setCellBackColor(plat::kRed);
  g.setCellForeColor(plat::kWhite);
  g.setCellFontItalic(true);
  EXPECT_EQ(g.cell(3, 3).back, plat::kRed);
  EXPECT_TRUE(g.cell(3, 3).italic);
  EXPECT_EQ(g.cell(3, 2).back, plat::kWhite);
  EXPECT_EQ(g.cell(4, 3).back, plat::kWhite);
  // Colours stay through text changes.
  g.setTextMatrix(3, 3, "Mes?");
  EXPECT_EQ(g.cell(3, 3).back, plat::kRed);
}

TEST_F(GrilleControle, CurrentCellRectangle) {
  g.setColWidth(0, 1000);
  g.setColWidth(1, 1300);
  g.setRow(2);
  g.setCol(2);
  EXPECT_EQ(g.CellRect(), (plat::Rect{600, 2300, 300, 1000}));
  g.setTopRow(2);
  EXPECT_EQ(g.CellRect().top, 300);
  g.setTopRow(3);
  EXPECT_EQ(g.CellRect(), plat::Rect{});  // scrolled out of view
}

TEST_F(GrilleControle, ArrowKeysMoveAndScrollShiftExtends) {
  g.setRow(9);
  log.clear();
  g.keyDown(40, 0);
  EXPECT_EQ(g.Row(), 10);
  EXPECT_TRUE(g.RowIsVisible(10));
  EXPECT_EQ(g.TopRow(), 2);
  g.keyDown(40, 1);
  g.keyDown(40, 1);
  EXPECT_EQ(g.Row(), 10);
  EXPECT_EQ(g.RowSel(), 12);
  g.keyDown(38, 0);
  EXPECT_EQ(g.Row(), 9);
  EXPECT_EQ(g.RowSel(), 9);
}

TEST_F(GrilleControle, KeyDownHandlerCanSwallowTheMove) {
  g.KeyDown = [](int& code, int) { code = 0; };
  g.keyDown(40, 0);
  EXPECT_EQ(g.Row(), 1);
}

TEST_F(GrilleControle, WheelGoesThroughTheArrowKeys) {
  std::vector<int> ups;
  g.KeyUp = [&](int& code, int) { ups.push_back(code); };
  g.wheel(2);
  EXPECT_EQ(ups, (std::vector<int>{40, 40}));
  EXPECT_EQ(g.Row(), 3);
  g.wheel(-1);
  EXPECT_EQ(ups.back(), 38);
  EXPECT_EQ(g.Row(), 2);
}

TEST_F(GrilleControle, MouseClickMovesShiftClickSelectsThenClickFollows) {
  int clicks = 0;
  g.Click = [&] { ++clicks; };
  int r = 0, c = 0;
  ASSERT_TRUE(g.hitTest(1500, 300 * 4 + 10, r, c));
  EXPECT_EQ(r, 4);
  g.mousePress(r, c, 0);
  g.mouseDrag(6);
  g.mouseRelease(1, 0, 0, 0);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.RowSel(), 6);
  EXPECT_EQ(clicks, 1);
}

}  // namespace

// Views come and go in any order (the window deletes an unloaded grid's
// widget later, while the next one already shows the model): a change calls
// every view still there, once, and none that has gone. Seeded random
// histories of adds, removals and changes against a plain set of the views
// alive; now and then a view removes another or adds a new one while it
// repaints.
TEST(GridControlViews, AChangeCallsEveryViewStillThereAndNoneGone) {
  for (unsigned graine = 1; graine <= 60; ++graine) {
    std::mt19937 rng(graine);
    plat::GridControl g;
    std::map<int, int> appels;         // view id -> calls during the last change
    std::set<int> vivantes;            // the plain model
    std::set<int> ajouteesPendant;     // added by a view during the last change
    std::function<int()> nouvelle = [&]() -> int {
      auto id = std::make_shared<int>(0);
      *id = g.addView([&, id] {
        ++appels[*id];
        ASSERT_TRUE(vivantes.count(*id)) << "seed " << graine << ": a view that has gone was called";
        const unsigned de = rng() % 20;
        if (de == 0 && vivantes.size() > 1) {
          auto it = std::next(vivantes.begin(), static_cast<long>(rng() % vivantes.size()));
          if (*it != *id) {
            g.removeView(*it);
            vivantes.erase(it);
          }
        } else if (de == 1) {
          ajouteesPendant.insert(nouvelle());
        }
      });
      vivantes.insert(*id);
      return *id;
    };
    for (int pas = 0; pas < 300; ++pas) {
      const unsigned de = rng() % 10;
      if (de < 3) {
        nouvelle();
      } else if (de < 5 && !vivantes.empty()) {
        auto it = std::next(vivantes.begin(), static_cast<long>(rng() % vivantes.size()));
        g.removeView(*it);
        vivantes.erase(it);
      } else {
        const std::set<int> avant = vivantes;
        appels.clear();
        ajouteesPendant.clear();
        g.setTextMatrix(1, 1, std::to_string(pas));
        // Each view there before the change was called once, unless another
        // removed it during this change before its turn; one added during the
        // change waits for the next.
        for (int id : avant) {
          if (vivantes.count(id))
            EXPECT_EQ(appels[id], 1) << "seed " << graine << " step " << pas << " view " << id;
          else
            EXPECT_LE(appels[id], 1) << "seed " << graine << " step " << pas << " view " << id;
        }
        for (int id : ajouteesPendant) EXPECT_EQ(appels[id], 0) << "seed " << graine << " step " << pas;
      }
      ASSERT_EQ(g.viewCount(), vivantes.size()) << "seed " << graine << " step " << pas;
    }
  }
}

// A view's repaint request may change the list it is called from: add views
// (the list grows and moves) or remove the view itself. The request running
// must live until it returns and may still use what it holds after the
// change. A small request (kept inside the list's own storage) and a large
// one (kept on the heap) each do both; the address sanitizer sees any use of
// a request moved or destroyed under it.
TEST(GridControlViews, ARepaintThatAddsViewsOrRemovesItselfRunsToItsEnd) {
  struct Trace {
    plat::GridControl g;
    bool seRetire = false;
    int id = 0;
    int ajoutees = 0;  // calls of the views added
    std::vector<int> fins;  // the id each request still read at its end
  };
  auto geste = [](Trace* t) {
    if (t->seRetire) {
      t->g.removeView(t->id);
    } else {
      for (int k = 0; k < 40; ++k) t->g.addView([t] { ++t->ajoutees; });
    }
  };
  for (const bool grande : {false, true})
    for (const bool seRetire : {false, true}) {
      SCOPED_TRACE(std::string(grande ? "a large request" : "a small request") +
                   (seRetire ? " removing itself" : " adding views"));
      Trace t;
      t.seRetire = seRetire;
      Trace* p = &t;
      if (grande) {
        const std::array<int, 16> charge{7};
        t.id = t.g.addView([p, charge, geste] {
          geste(p);
          p->fins.push_back(p->id + charge[0] - 7);
        });
      } else {
        static_assert(sizeof(p) + sizeof(geste) <= 16, "small enough to live in the list's storage");
        t.id = t.g.addView([p, geste] {
          geste(p);
          p->fins.push_back(p->id);
        });
      }
      t.g.setTextMatrix(1, 1, "x");
      EXPECT_EQ(t.fins, std::vector<int>{t.id});
      EXPECT_EQ(t.ajoutees, 0) << "views added during a change wait for the next";
      EXPECT_EQ(t.g.viewCount(), seRetire ? 0u : 41u);
      t.g.setTextMatrix(1, 1, "y");
      EXPECT_EQ(t.ajoutees, seRetire ? 0 : 40);
      EXPECT_EQ(t.fins.size(), seRetire ? 1u : 2u);
    }
}
