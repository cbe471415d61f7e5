// The window brought in line with the model after each action: a change of a
// control's colours or font, or of the window's font size, reaches its widget
// on the next sync, however many syncs came between.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "support/Attente.h"
#include "support/TestApp.h"
#include "platform/qt/GridWidget.h"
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

// The widgets of the controls that the first screen does not show yet (none
// is placed before start-up) may be made after the window's first paint; a
// control placed before it gets its widget at once. They are all there once
// the window has painted, each inside its frame, stacked and ordered as in a
// window that made them at once.
TEST(WindowSync, ShownWindowHasEveryControlsWidgetOnceItHasPainted) {
  TestApp t;
  app::MainWindow tout(*t);  // never shown: makes every widget at once
  tout.resize(1200, 830);
  tout.sync();

  TestApp t2;
  app::MainWindow w(*t2);
  w.resize(1200, 830);
  w.show();
  t2->form.ctl("Picture1").r = {1000, 1000, 1000, 2000};
  w.sync();
  EXPECT_NE(w.widgetFor("Picture1"), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, testing_support::kAttenteLongueMs));
  auto tousFaits = [&] {
    for (const plat::Control& c : t2->form.controls())
      if (!w.widgetFor(c.name, c.index)) return false;
    return true;
  };
  ASSERT_TRUE(testing_support::attendreQue(tousFaits));

  // The controls under each widget, in the order of its children (the
  // stacking order, bottom first).
  auto enfants = [](app::MainWindow& f, const plat::Form& form, QWidget* parent) {
    std::vector<std::pair<std::string, int>> noms;
    for (QObject* o : parent->children())
      for (const plat::Control& c : form.controls())
        if (f.widgetFor(c.name, c.index) == o) noms.emplace_back(c.name, c.index);
    return noms;
  };
  EXPECT_EQ(enfants(w, t2->form, w.centralWidget()), enfants(tout, t->form, tout.centralWidget()));
  for (const plat::Control& c : t2->form.controls()) {
    if (c.kind != plat::Kind::Frame) continue;
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(enfants(w, t2->form, w.widgetFor(c.name, c.index)).empty());
    EXPECT_EQ(enfants(w, t2->form, w.widgetFor(c.name, c.index)),
              enfants(tout, t->form, tout.widgetFor(c.name, c.index)));
  }
}

// The window deletes an unloaded control's widget later (deleteLater), and
// syncs before every modal dialog: a grid unloaded and loaded again before
// that (a second Notepad durations import while the first waits at a bar)
// has two widgets over one model for a while. Whatever the order in which
// they go, the model never keeps the repaint request of a deleted widget,
// and the widget on screen is repainted by its model.
TEST(WindowSync, AGridLoadedAgainBeforeItsOldWidgetIsDeletedRepaintsOnlyTheLiveOne) {
  TestApp t;
  app::MainWindow w(*t);
  w.resize(1200, 830);
  t.startUp(w.innerSize().width(), w.innerSize().height());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  plat::GridControl& g = *t->grille(1);
  auto charger = [&] {
    plat::Control& c = t->form.load("Fg2", 1);
    c.r = {6000, 1000, 5000, 4000};
    c.visible = true;
    w.sync();
  };
  auto decharger = [&] {
    t->form.unload("Fg2", 1);
    w.sync();
  };
  auto supprimerDifferes = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

  charger();
  decharger();  // the first widget only marked for deletion
  charger();    // a second one over the same model
  supprimerDifferes();
  EXPECT_EQ(g.viewCount(), 1u);

  // A change of the model repaints the widget on screen.
  auto* vue = qobject_cast<plat::GridWidget*>(w.widgetFor("Fg2", 1));
  ASSERT_NE(vue, nullptr);
  struct Peintures : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++n;
      return false;
    }
  } peintures;
  ASSERT_TRUE(testing_support::attendreQue([&] { return vue->isVisible(); }));
  QTest::qWait(20);
  vue->installEventFilter(&peintures);
  g.setTextMatrix(1, 1, "C4");
  EXPECT_TRUE(testing_support::attendreQue([&] { return peintures.n > 0; }));
  vue->removeEventFilter(&peintures);

  decharger();
  supprimerDifferes();
  EXPECT_EQ(g.viewCount(), 0u);
  g.Clear();  // would call the deleted widget if its request were left behind
}
