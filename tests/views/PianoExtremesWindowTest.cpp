// The extreme-note screens of the piano screen ("Notes e&xtrêmes ..."), as a
// user meets them with the mouse: the mouse reaches the list of notes where
// the window shows it, over the help frame. The events go to the window at a
// point, as the window system delivers them, so that whatever lies over the
// list takes them if anything does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

using testing_support::TestApp;

namespace {

class Pianiste : public view_test::Utilisateur {
 public:
  Pianiste() { t.midiIn.names = {"Clavier MIDI"}; }

  QListWidget* liste() {
    auto* l = qobject_cast<QListWidget*>(w.widgetFor("lstFct"));
    return l && l->isVisible() ? l : nullptr;
  }
  // The point of the window where the window shows line `rangee` of the list.
  QPoint pointDe(int rangee) {
    QListWidget* l = liste();
    const QPoint p = l->visualItemRect(l->item(rangee)).center();
    return l->viewport()->mapTo(&w, p);
  }
  // The first line of the list the window shows whole.
  int premiereVue() {
    QListWidget* l = liste();
    return l->indexAt(QPoint(2, 2)).row();
  }
  void clic(int rangee) {
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, pointDe(rangee));
    w.sync();
  }
  void doubleClic(int rangee) {
    const QPoint p = pointDe(rangee);
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    w.sync();
  }
  // The wheel turned by `crans` notches (negative: down) over the list, to
  // whatever the window holds at that point.
  void molette(int crans) {
    QListWidget* l = liste();
    const QPoint dansLaFenetre = l->mapTo(&w, l->rect().center());
    QWidget* sous = w.childAt(dansLaFenetre);
    ASSERT_NE(sous, nullptr);
    const QPointF local = sous->mapFrom(&w, dansLaFenetre);
    QWheelEvent e(local, sous->mapToGlobal(local), QPoint(), QPoint(0, 120 * crans), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(sous, &e);
    w.sync();
  }
};

}  // namespace

TEST(PianoExtremesWindow, TheMouseChoosesTheExtremeNotesInTheList) {
  Pianiste u;
  TestApp& t = u.t;
  u.cliquer(0);  // OK on the splash
  u.cliquer(1);  // the piano task
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  t.dialogs.devices.push_back({true, 0, 0});
  u.menu("mnuSynth");

  u.cliquer(1);  // "Notes extrêmes ..."
  ASSERT_EQ(t->screen.EcranCourant, app::EcranExtremesBasses);
  ASSERT_NE(u.liste(), nullptr);
  ASSERT_EQ(u.liste()->currentRow(), 23) << "note 24 offered";

  // The wheel scrolls the list; a click chooses the line it shows.
  const int avant = u.premiereVue();
  u.molette(-3);
  const int apres = u.premiereVue();
  EXPECT_GT(apres, avant) << "the wheel scrolled the list";
  u.clic(apres);
  EXPECT_EQ(u.liste()->currentRow(), apres);
  EXPECT_EQ(t->gridKeys.NoteExtremeChoisie(), apres + 1);
  u.cliquer(1);  // OK
  ASSERT_EQ(t->screen.EcranCourant, app::EcranExtremesHautes);
  EXPECT_EQ(t->etatPiano.BorneBasse, apres + 1);
  EXPECT_EQ(t->etatPiano.NoteExtremeBasse, apres + 1) << "the note the settings keep";

  // A double click on a line chooses it as well.
  ASSERT_EQ(u.liste()->currentRow(), 105) << "note 106 offered";
  const int haute = u.premiereVue() + 1;
  ASSERT_NE(haute, 105);
  u.doubleClic(haute);
  EXPECT_EQ(t->gridKeys.NoteExtremeChoisie(), haute + 1);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranExtremesHautes) << "only OK leaves the screen";
  u.cliquer(1);  // OK
  ASSERT_EQ(t->screen.EcranCourant, app::EcranSaisiePiano);
  EXPECT_EQ(t->etatPiano.BorneHaute, haute + 1);
  EXPECT_EQ(t->etatPiano.NoteExtremeHaute, haute + 1);
  EXPECT_TRUE(t->etatPiano.NotesExtremesConnues);
}
