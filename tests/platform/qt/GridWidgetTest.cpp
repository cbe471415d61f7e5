// The grid widget in the main window: it shows the work grid's model and
// hands keys and the wheel to it.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>

#include "platform/qt/GridWidget.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"

namespace {

TEST(GrilleFenetre, TheWindowShowsTheWorkGridModelAndPassesKeysToIt) {
  testing_support::TestApp t;
  t.startUp();
  app::MainWindow w(*t);
  w.resize(1200, 800);
  t->form.ctl("Fg2", 0).visible = true;
  t->form.ctl("Fg2", 0).r = {0, 0, 7800, 5000};
  t->grid.CellEntieresFg2_7800();
  w.sync();
  auto* gw = dynamic_cast<plat::GridWidget*>(w.widgetFor("Fg2", 0));
  ASSERT_NE(gw, nullptr);
  plat::GridControl& m = t->grid.Fg2(0);
  EXPECT_EQ(&gw->model(), &m);
  EXPECT_EQ(m.Rows(), 200);
  EXPECT_EQ(m.ColWidth(1), 1300);

  std::vector<std::pair<int, int>> downs, ups;
  std::vector<int> presses;
  m.KeyDown = [&](int& k, int s) { downs.push_back({k, s}); };
  m.KeyUp = [&](int& k, int s) { ups.push_back({k, s}); };
  m.KeyPress = [&](int& a) { presses.push_back(a); };

  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier, 116, 0, 0, QString());
  QApplication::sendEvent(gw, &down);
  QKeyEvent downUp(QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier, 116, 0, 0, QString());
  QApplication::sendEvent(gw, &downUp);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
  QApplication::sendEvent(gw, &a);
  QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a", true);
  QApplication::sendEvent(gw, &repeatUp);
  EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{40, 1}, {65, 0}}));
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{40, 1}}));
  EXPECT_EQ(presses, std::vector<int>{'a'});

  ups.clear();
  auto molette = [&](int pas) {
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, pas), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(gw, &wheel);
  };
  molette(-120);
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{40, 0}}));
  // Touchpad steps add up to whole notches; a turn the other way starts over.
  ups.clear();
  for (int i = 0; i < 3; ++i) molette(-30);
  EXPECT_TRUE(ups.empty());
  molette(-30);
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{40, 0}}));
  ups.clear();
  molette(-90);
  molette(60);
  molette(60);
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{38, 0}}));
  ups.clear();
  molette(-360);
  EXPECT_EQ(ups, (std::vector<std::pair<int, int>>(3, {40, 0})));
  gw->repaint();  // paints without a fault
}

// What the widget paints: the cells' own colours inside one-pixel outlines,
// the fixed row and column in the window's colour, the texts.
TEST(GrilleFenetre, PaintsTheCellsColoursOutlinesAndTexts) {
  testing_support::ensureQtApp();
  plat::GridControl m;
  m.setRows(4);
  m.setCols(3);
  m.setFixedRows(1);
  m.setFixedCols(1);
  for (int c = 0; c < 3; ++c) m.setColWidth(c, 1500);  // 100 pixels
  m.setAllRowHeights(450);                               // 30 pixels
  m.setWidth(4500);
  m.setHeight(1800);
  for (int r = 0; r < 4; ++r) m.cellAt(r, 0).back = plat::kWindowColour;
  m.cellAt(2, 2).back = plat::kRed;
  m.setTextMatrix(1, 1, "WWWW");
  plat::GridWidget w(m);
  w.resize(300, 120);
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  w.render(&image);
  const QRgb mid = w.palette().color(QPalette::Mid).rgb(), fixe = w.palette().color(QPalette::Button).rgb();
  EXPECT_EQ(image.pixel(250, 75), QColor(Qt::red).rgb());    // inside cell (2, 2)
  EXPECT_EQ(image.pixel(150, 75), QColor(Qt::white).rgb());  // inside cell (2, 1)
  EXPECT_EQ(image.pixel(50, 75), fixe);                      // the fixed column
  EXPECT_EQ(image.pixel(200, 75), mid);                      // the edge between the two
  EXPECT_EQ(image.pixel(250, 60), mid);
  // The text of cell (1, 1) darkens some of its pixels.
  int sombres = 0;
  for (int x = 101; x < 199; ++x)
    for (int y = 31; y < 59; ++y) sombres += image.pixelColor(x, y).lightness() < 128;
  EXPECT_GT(sombres, 20);
}

}  // namespace
