// The window brought in line with the model after each action: a change of a
// control's colours or font, or of the window's font size, reaches its widget
// on the next sync, however many syncs came between.
#include <gtest/gtest.h>

#include <QLabel>

#include "support/TestApp.h"
#include "views/MainWindow.h"

using testing_support::TestApp;

TEST(WindowSync, ColoursAndFontsFollowTheControlOnEverySync) {
  TestApp t;
  app::MainWindow w(*t);
  w.resize(1200, 830);
  t.startUp(w.innerSize().width(), w.innerSize().height());
  w.sync();
  w.sync();
  plat::Control& c = t->form.ctl("lblEndroit");
  auto* l = qobject_cast<QLabel*>(w.widgetFor("lblEndroit"));
  ASSERT_NE(l, nullptr);
  auto rgb = [&](QPalette::ColorRole role) { return l->palette().color(role).rgb(); };

  c.backColor = plat::kRed;
  c.foreColor = plat::kWhite;
  w.sync();
  EXPECT_EQ(rgb(QPalette::Window), QColor(Qt::red).rgb());
  EXPECT_EQ(rgb(QPalette::WindowText), QColor(Qt::white).rgb());
  EXPECT_TRUE(l->autoFillBackground());

  c.backColor = plat::kWindowColour;
  c.foreColor = plat::kBlack;
  w.sync();
  EXPECT_EQ(rgb(QPalette::Window), w.palette().color(QPalette::Window).rgb());
  EXPECT_EQ(rgb(QPalette::WindowText), QColor(Qt::black).rgb());
  EXPECT_FALSE(l->autoFillBackground());

  c.fontSize = 17;
  c.bold = true;
  c.fontName = "Arial";
  w.sync();
  EXPECT_EQ(l->font().pointSizeF(), 17);
  EXPECT_TRUE(l->font().bold());
  EXPECT_EQ(l->font().family(), "Liberation Sans");

  // The window's own font size reaches the controls that use it.
  c.fontSize = 0;
  c.bold = false;
  c.fontName.clear();
  for (int taille : {10, 12}) {
    t->windowFontSize = taille;
    w.sync();
    EXPECT_EQ(l->font().pointSize(), taille);
    EXPECT_FALSE(l->font().bold());
  }
}
