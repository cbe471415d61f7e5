// The window side: keys typed in the cell editor's line edit and in the
// bar list reach the program's handlers.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "grid/KeysFixture.h"
#include "views/MainWindow.h"

namespace keys_test {

namespace {
void touche(QWidget* w, Qt::Key key, const QString& text, quint32 scan) {
  QKeyEvent bas(QEvent::KeyPress, key, Qt::NoModifier, scan, 0, 0, text);
  QApplication::sendEvent(w, &bas);
  QKeyEvent haut(QEvent::KeyRelease, key, Qt::NoModifier, scan, 0, 0, text);
  QApplication::sendEvent(w, &haut);
}
}  // namespace

// The logic tests hold a KeysTest suite of their own: a suite name is one
// binary's alone (CTest names the groups of cases by their suite).
using CellEditorWindow = KeysTest;

TEST_F(CellEditorWindow, WindowEditorAndBarListTakeTheirKeys) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  app::MainWindow w(a);
  w.resize(1200, 800);
  a.gridKeys.ouvrirEditeur("2");
  w.sync();
  QWidget* e = w.widgetFor("txtEdit");
  ASSERT_NE(e, nullptr);
  touche(e, Qt::Key_4, "4", 13);
  touche(e, Qt::Key_0, "0", 19);
  EXPECT_EQ(editeur().caption, "240");
  touche(e, Qt::Key_Down, "", 116);  // the grid takes the focus and stores the value
  EXPECT_FALSE(editeur().visible);
  EXPECT_EQ(cellule(4, 2), "240");

  a.screen.set(app::EcranListeMesuresDurees);
  plat::Control& l = a.form.ctl("lstFct");
  l.items = {"1", "2"};
  l.listIndex = 0;
  l.visible = true;
  w.sync();
  auto* liste = qobject_cast<QListWidget*>(w.widgetFor("lstFct"));
  ASSERT_NE(liste, nullptr);
  liste->setCurrentRow(1);
  touche(liste, Qt::Key_Return, "\r", 36);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.grid.LieuTrouve(), 8);  // bar 2
}

TEST_F(CellEditorWindow, WindowListsReportASelectionMovedByTheKeysOrTheProgramAsAClick) {
  charger(tableDurees(), app::EcranDurees, 4, 2);
  app::MainWindow w(a);
  w.resize(1200, 800);
  w.sync();
  // An extreme note chosen with the arrow keys.
  a.screen.set(app::EcranExtremesBasses);
  plat::Control& notes = a.form.ctl("lstFct");
  notes.items = {"C-1", "C#-1", "D-1", "D#-1"};
  notes.listIndex = 0;
  notes.visible = true;
  w.sync();
  auto* liste = qobject_cast<QListWidget*>(w.widgetFor("lstFct"));
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(a.gridKeys.NoteExtremeChoisie(), 1);  // the program's selection
  touche(liste, Qt::Key_Down, "", 116);
  EXPECT_EQ(notes.listIndex, 1);
  EXPECT_EQ(a.gridKeys.NoteExtremeChoisie(), 2);
  notes.listIndex = 3;
  w.sync();
  EXPECT_EQ(a.gridKeys.NoteExtremeChoisie(), 4);

  // A pedal kind chosen with the arrow keys.
  notes.visible = false;
  charger({{"1", "FM", "60 C5"}, {"1", "Ped*", "0"}}, app::EcranVelocites, 2, 3);
  plat::Control& pedales = a.form.ctl("lstBloc");
  pedales.items = {"Sustain", "Sostenuto", "Soft"};
  pedales.listIndex = 0;
  pedales.visible = true;
  w.sync();
  auto* bloc = qobject_cast<QListWidget*>(w.widgetFor("lstBloc"));
  ASSERT_NE(bloc, nullptr);
  touche(bloc, Qt::Key_Down, "", 116);
  EXPECT_EQ(cellule(2, 3), "2");
  const plat::GridControl& fg = a.grid.Fg2(0);
  EXPECT_EQ(fg.TextMatrix(fg.Row(), 3), "Sostenuto");
  // A click on the entry already selected is still a click.
  a.song.table.set(2, 3, "0");
  const QRect rect = bloc->visualItemRect(bloc->item(1));
  QMouseEvent appui(QEvent::MouseButtonPress, rect.center(), bloc->viewport()->mapToGlobal(rect.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bloc->viewport(), &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, rect.center(), bloc->viewport()->mapToGlobal(rect.center()),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(bloc->viewport(), &relache);
  EXPECT_EQ(cellule(2, 3), "2");
}

}  // namespace keys_test
