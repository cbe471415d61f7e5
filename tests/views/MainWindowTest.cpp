// Window tests (offscreen): what a user sees from start-up to the start screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <fstream>

#include "support/TestApp.h"
#include "views/MainWindow.h"

using testing_support::TestApp;

// Drives the main window against a scripted TestApp and compares what the widgets show with what
// the application model holds. Tests change the model through start-up, a handler or a control's
// fields, call sync() to carry that state to the widgets, then look a widget up by control name
// and index. Input goes the other way: a click or a key event sent to a widget must reach the
// model's handlers. Each test builds its own TestApp before its window, so the window, which is
// built on the application, is destroyed first.
TEST(MainWindowView, LanguageDialogSplashThenStartScreen) {
  TestApp t;
  QImage picture(40, 36, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  // The picture has to be on disk before start-up, or the splash label would have no pixmap to
  // check further down.
  ASSERT_TRUE(picture.save(QString::fromStdString((t.programDir() / "Plumavo1.bmp").string()), "BMP"));
  app::MainWindow w(*t);
  w.resize(1200, 860);
  w.show();
  // Lets the pending show and resize events run, so that the inner size read next, which start-up
  // and the expected positions depend on, is the settled one.
  QCoreApplication::processEvents();
  QSize inner = w.innerSize();
  t.startUp(inner.width(), inner.height());
  w.sync();

  // Language dialog first, then the reminder over the splash.
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.front().kind, "language");
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[771]);
  EXPECT_EQ(w.windowTitle(), "Trelludio");

  auto* ok = qobject_cast<QAbstractButton*>(w.widgetFor("cmdBouton", 0));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isVisible());
  EXPECT_EQ(ok->text(), "&OK");
  // Placed on the logical surface: top 3600, left 9800 of 8295 x 12000.
  EXPECT_NEAR(ok->geometry().top(), 3600.0 * inner.height() / 8295, 1.0);
  // With an inner width of 1200, 9800 * 1200 / 12000 gives 980 pixels; the tolerance of one pixel
  // absorbs rounding.
  EXPECT_NEAR(ok->geometry().left(), 9800.0 * inner.width() / 12000, 1.0);
  auto* splash = qobject_cast<QLabel*>(w.widgetFor("Image1", 0));
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_FALSE(splash->pixmap().isNull());

  // No sync() follows, so the title, the hidden splash and the buttons checked below also prove
  // that a click refreshes the window by itself.
  ok->click();
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(w.windowTitle().toStdString(), t->texts[108]);
  EXPECT_FALSE(splash->isVisible());
  int shown = 0;
  for (int i = 0; i <= 16; ++i) {
    auto* b = qobject_cast<QAbstractButton*>(w.widgetFor("cmdBouton", i));
    ASSERT_NE(b, nullptr) << i;
    if (b->isVisible()) {
      ++shown;
      EXPECT_FALSE(b->text().isEmpty()) << "button " << i << " has a caption";
    }
  }
  // The scanner task and its help are shown too
  EXPECT_EQ(shown, 17);
  auto* b7 = w.widgetFor("cmdBouton", 7);
  EXPECT_NEAR(b7->geometry().top(), 3000.0 * inner.height() / 8295, 1.0);
  EXPECT_NEAR(b7->geometry().left(), 2000.0 * inner.width() / 12000, 1.0);
  auto* title = qobject_cast<QLabel*>(w.widgetFor("lblLabel", 0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text().toStdString(), t->texts[170]);
  // The File menu with Quit is in the menu bar.
  bool fichier = false;
  for (QAction* a : w.menuBar()->actions())
    if (a->isVisible() && a->text().toStdString() == t->form.menu("mnuFichier").caption) fichier = true;
  EXPECT_TRUE(fichier);
}

TEST(MainWindowView, AMenuOfTheBarWithoutItemsActsWhenClicked) {
  TestApp t;
  app::MainWindow w(*t);
  int clicks = 0;
  // Registered once the window exists, so the window cannot rely on handlers collected in its
  // constructor.
  t->menus["mnuEcran1"] = [&](int) { ++clicks; };
  t->form.menu("mnuEcran1").visible = true;
  w.sync();
  QAction* a = w.actionFor("mnuEcran1");
  ASSERT_NE(a, nullptr);
  a->trigger();
  EXPECT_EQ(clicks, 1);
}

TEST(MainWindowView, PictureBoxesKeepWhatWasDrawnUntilCleared) {
  TestApp t;
  app::MainWindow w(*t);
  w.resize(1200, 830);
  w.show();
  plat::Control& pic = t->form.ctl("Picture1");
  pic.r = {1000, 1000, 1000, 2000};
  pic.visible = true;
  pic.backColor = plat::kWhite;
  // Drawing uses these units, not pixels: a fill up to 50 of 100 covers the left half whatever the
  // widget's size. The samples at a quarter and three quarters of the width fall at about 25 and
  // 75, well away from the edge between the colours.
  pic.scaleWidth = 100;
  pic.scaleHeight = 50;
  pic.fillRect(0, 0, 50, 50, plat::kRed);  // the left half red
  w.sync();
  QWidget* box = w.widgetFor("Picture1");
  ASSERT_NE(box, nullptr);
  QImage shot = box->grab().toImage();
  EXPECT_EQ(shot.pixelColor(shot.width() / 4, shot.height() / 2), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(3 * shot.width() / 4, shot.height() / 2), QColor(255, 255, 255));
  pic.cls();
  w.sync();
  shot = box->grab().toImage();
  EXPECT_EQ(shot.pixelColor(shot.width() / 4, shot.height() / 2), QColor(255, 255, 255));
}

TEST(MainWindowView, CharactersTypedOnAnOptionButtonReachItsHandler) {
  TestApp t;
  app::MainWindow w(*t);
  std::vector<std::pair<int, int>> typed;
  t->controlKeyPress["optP"] = [&](int index, int key) { typed.emplace_back(index, key); };
  t->form.ctl("Frame1").visible = true;
  w.sync();
  QWidget* opt = w.widgetFor("optP");
  ASSERT_NE(opt, nullptr);
  // The handler must get the character typed, 'p' (112), and not the key code Qt::Key_P (80). The
  // index is -1 because optP is a single control, not a member of an array.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
  QCoreApplication::sendEvent(opt, &press);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0], std::make_pair(-1, int('p')));
}

namespace {

// Start-up, OK on the splash, then the listening screen's return button as
// the only button shown (the screen itself is not built yet).
void surLeBoutonRetourEcoute(TestApp& t, app::MainWindow& w) {
  t.startUp();
  t->cmdBoutonClick(0);
  t->screen.set(app::EcranEcoute);
  // Index 0 is left loaded: it is the return button whose keys the tests send.
  for (int i = 1; i <= 16; ++i) t->form.unload("cmdBouton", i);
  t->form.ctl("cmdBouton", 0).visible = true;
  t->form.ctl("Fg2", 0).visible = true;
  t->form.setFocus("cmdBouton", 0);
  w.sync();
}

// Sends one key press or release straight to the widget. sendEvent returns once the event is
// handled, so callers can check the result on the next line, and the event can live on the stack.
void EnvoyerMidi(QWidget* w, QEvent::Type type, Qt::Key key, const QString& text = {}) {
  QKeyEvent e(type, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST(MainWindowView, ReleasingSpaceOnTheListeningReturnButtonDropsTheClickItRaises) {
  TestApp t;
  app::MainWindow w(*t);
  surLeBoutonRetourEcoute(t, w);
  auto* b = qobject_cast<QAbstractButton*>(w.widgetFor("cmdBouton", 0));
  ASSERT_NE(b, nullptr);
  std::vector<bool> aLaRelache;
  int clics = 0;
  // Qt emits released before clicked, so this reads the flag after the key-up handler has set it
  // and before the click uses it up.
  QObject::connect(b, &QAbstractButton::released, [&] { aLaRelache.push_back(t->IgnorerClicBouton); });
  QObject::connect(b, &QAbstractButton::clicked, [&] { ++clics; });
  EnvoyerMidi(b, QEvent::KeyPress, Qt::Key_Space, " ");
  EnvoyerMidi(b, QEvent::KeyRelease, Qt::Key_Space, " ");
  // The key-up ran before the button released and marked its click, which
  // the dispatcher then dropped.
  EXPECT_EQ(aLaRelache, std::vector<bool>{true});
  // Qt did raise the click; the cleared flag and the unchanged screen show that the program
  // ignored it.
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(t->IgnorerClicBouton);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranEcoute);
  // A release alone (the press went elsewhere) marks the next click too.
  EnvoyerMidi(b, QEvent::KeyRelease, Qt::Key_Space, " ");
  EXPECT_TRUE(t->IgnorerClicBouton);
  // With no press before it, the release raised no click, so the flag stayed set until this one
  // consumed it.
  b->click();
  EXPECT_FALSE(t->IgnorerClicBouton);
}

TEST(MainWindowView, FunctionKeysReleasedOnTheListeningReturnButtonGiveTheFocusToTheGrid) {
  TestApp t;
  app::MainWindow w(*t);
  surLeBoutonRetourEcoute(t, w);
  QWidget* b = w.widgetFor("cmdBouton", 0);
  ASSERT_NE(b, nullptr);
  // Sent before F1, while the button still has the focus, so an unchanged focus shows that F5 was
  // ignored.
  EnvoyerMidi(b, QEvent::KeyRelease, Qt::Key_F5);  // not one of the listening keys
  EXPECT_EQ(t->form.focus, "cmdBouton");
  EnvoyerMidi(b, QEvent::KeyRelease, Qt::Key_F1);
  EXPECT_EQ(t->form.focus, "Fg2");
  EXPECT_EQ(t->form.focusIndex, 0);
}

TEST(MainWindowView, EnterPressesTheButtonThatHasTheFocus) {
  TestApp t;
  app::MainWindow w(*t);
  t.startUp();
  w.sync();
  QWidget* ok = w.widgetFor("cmdBouton", 0);
  ASSERT_NE(ok, nullptr);
  // Only the press is sent, so the button has to act on key down, without waiting for the release.
  EnvoyerMidi(ok, QEvent::KeyPress, Qt::Key_Return, "\r");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
}

TEST(MainWindowView, TheWindowFontIsTenPointsOnASmallScreenElseTwelve) {
  // Only the height differs between the two runs: 600 gives 10 points and 1000 gives 12. The
  // height where the size changes is not pinned down here.
  for (auto [hauteur, taille] : {std::pair{600, 10}, std::pair{1000, 12}}) {
    TestApp t;
    app::MainWindow w(*t);
    t.startUp(1200, hauteur);
    w.sync();
    EXPECT_EQ(w.centralWidget()->font().pointSize(), taille) << hauteur;
  }
}
