// The program's style: the menu bar's overflow icon is read when the button
// is first drawn, not when the menu bar is built; the rest is the style Qt
// chose.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "platform/qt/StyleIconesDifferees.h"
#include "support/Attente.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"

namespace {

QImage image(const QIcon& icone, int taille) { return icone.pixmap(taille).toImage(); }

TEST(StyleIconesDifferees, TheOverflowIconIsReadWhenTheButtonShowsAndIsTheStylesOwn) {
  testing_support::TestApp t;
  t.startUp();
  auto* style = dynamic_cast<plat::StyleIconesDifferees*>(QApplication::style());
  ASSERT_NE(style, nullptr);  // the application's style, as in main.cpp
  // (menu bars that earlier windows replaced go first)
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const int avant = plat::StyleIconesDifferees::iconesEnAttente();
  auto w = std::make_unique<app::MainWindow>(*t);
  w->resize(1200, 800);
  w->sync();
  auto* bouton = w->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(bouton, nullptr);
  // Built, hidden, not read.
  EXPECT_EQ(plat::StyleIconesDifferees::iconesEnAttente(), avant + 1);
  EXPECT_FALSE(bouton->icon().isNull());

  // Too narrow for its menus, the window shows the button, drawn with the
  // icon of the style wrapped.
  w->resize(60, 400);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), testing_support::kAttenteLongueMs));
  // Shown and drawn once the window's events have run.
  ASSERT_TRUE(testing_support::attendreQue(
      [&] { return bouton->isVisible() && plat::StyleIconesDifferees::iconesEnAttente() == avant; }));
  std::unique_ptr<QStyle> base(QStyleFactory::create(style->baseStyle()->name()));
  ASSERT_NE(base, nullptr);
  const QImage attendue = image(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16);
  ASSERT_FALSE(attendue.isNull());
  EXPECT_EQ(image(bouton->icon(), 16), attendue);

  // Other icons come from the style wrapped, read at once.
  EXPECT_EQ(image(style->standardIcon(QStyle::SP_MessageBoxWarning), 32),
            image(base->standardIcon(QStyle::SP_MessageBoxWarning), 32));
  EXPECT_EQ(plat::StyleIconesDifferees::iconesEnAttente(), avant);
}

}  // namespace
