// The help pages of the durations and velocities screens ("?") while the
// score pane stands beside the grid, as the user sees them in the window at
// the common screen sizes: the page's text and its OK button in sight, OK
// and Esc both back to the grid with the pane beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

TEST(HelpPageWindow, WithTheScorePaneShownThePageAndItsOkButtonStandInSightAndEscLeavesIt) {
  struct Cas {
    const char* nom;
    std::function<void(view_test::Utilisateur&)> vers;  // from the start screen, the pane shown
    int ecran, page;
  };
  const std::vector<Cas> cas = {
      {"durations",
       [](view_test::Utilisateur& u) {
         u.ouvrirDurees("Valse.Dur");
         u.ouvrirPartition();
       },
       app::EcranDurees, app::EcranAideDurees},
      {"velocities",
       [](view_test::Utilisateur& u) {
         u.ouvrirDurees("Valse.Dur");
         u.versVelocites("Valse.Wek");
         u.ouvrirPartition();
       },
       app::EcranVelocites, app::EcranAideVelocites},
  };
  for (const Cas& c : cas) {
    for (const QSize taille : {QSize(1366, 768), QSize(1280, 720), QSize(1024, 768), QSize(1920, 1080)}) {
      const std::string nom =
          std::string(c.nom) + ", " + std::to_string(taille.width()) + " x " + std::to_string(taille.height());
      SCOPED_TRACE(nom);
      view_test::Utilisateur u(taille);
      testing_support::TestApp& t = u.t;
      u.ecrireValse();
      ASSERT_NO_FATAL_FAILURE(c.vers(u));
      ASSERT_EQ(t->screen.EcranCourant, c.ecran);
      const QRect fenetre(QPoint(0, 0), u.w.innerSize());

      // Left once with Esc, then with OK.
      for (const bool echap : {true, false}) {
        SCOPED_TRACE(echap ? "Esc" : "OK");
        ASSERT_NO_FATAL_FAILURE(u.cliquerDansLaBarre("?"));
        ASSERT_EQ(t->screen.EcranCourant, c.page);
        for (const auto& [controle, index] : {std::pair<const char*, int>{"cmdBouton", 0}, {"lblLabel", 0}}) {
          const QWidget* vu = u.w.widgetFor(controle, index);
          ASSERT_TRUE(vu && vu->isVisible()) << controle;
          EXPECT_TRUE(fenetre.contains(vu->geometry())) << controle << " outside the window";
          for (const std::string& dessus : u.pardessus(controle, index)) ADD_FAILURE() << controle << " under " << dessus;
        }
        EXPECT_EQ(t->form.focus, "cmdBouton");
        if (echap) {
          QWidget* ok = u.w.widgetFor("cmdBouton", 0);
          for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0, QStringLiteral("\x1b"));
            QApplication::sendEvent(ok, &e);
            u.w.sync();
          }
        } else {
          u.cliquer(0);
        }
        ASSERT_EQ(t->screen.EcranCourant, c.ecran);
        EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
        EXPECT_FALSE(u.w.widgetFor("cmdBouton", 0) && u.w.widgetFor("cmdBouton", 0)->isVisible());
        const QWidget* panneau = u.w.widgetFor("Picture4");
        EXPECT_TRUE(panneau && panneau->isVisible()) << "the score pane back beside the grid";
      }
    }
  }
}

// The computer-keyboard screen's three help pages beside the score pane:
// neither the pane nor its scroll bar stands over a page, and after the third
// page's OK both are back beside the grid, the staff drawn above the pane.
TEST(HelpPageWindow, TheKeyboardScreensPagesHideThePaneAndItsScrollBarAndGiveThemBack) {
  view_test::Utilisateur u(QSize(1366, 768));
  testing_support::TestApp& t = u.t;
  ASSERT_NO_FATAL_FAILURE(u.versClavier());
  u.taper("kcdef");
  ASSERT_NO_FATAL_FAILURE(u.ouvrirPartition());
  auto vu = [&u](const char* nom) {
    const QWidget* w = u.w.widgetFor(nom);
    return w && w->isVisible();
  };
  ASSERT_TRUE(vu("Picture4"));
  ASSERT_TRUE(vu("VScroll2"));
  ASSERT_NO_FATAL_FAILURE(u.cliquerDansLaBarre("?"));
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    ASSERT_NE(t->screen.EcranCourant, app::EcranKeyPCNotes);
    EXPECT_FALSE(vu("Picture4"));
    EXPECT_FALSE(vu("VScroll2"));
    for (const std::string& dessus : u.pardessus("cmdBouton", 0)) ADD_FAILURE() << "OK under " << dessus;
    u.cliquer(0);
  }
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  EXPECT_TRUE(vu("Picture4"));
  EXPECT_TRUE(vu("VScroll2"));
  EXPECT_EQ(t->song.NbreLignes, 6);
}

}  // namespace
