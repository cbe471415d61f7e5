// The window side: keys typed in the cell editor's line edit and in the
// bar list reach the program's handlers.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include "app/MainWindow.h"
#include "grid/KeysFixture.h"

namespace keys_test {

namespace {
void touche(QWidget* w, Qt::Key key, const QString& text, quint32 scan) {
  QKeyEvent bas(QEvent::KeyPress, key, Qt::NoModifier, scan, 0, 0, text);
  QApplication::sendEvent(w, &bas);
  QKeyEvent haut(QEvent::KeyRelease, key, Qt::NoModifier, scan, 0, 0, text);
  QApplication::sendEvent(w, &haut);
}
}  // namespace

TEST_F(KeysTest, WindowEditorAndBarListTakeTheirKeys) {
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
  EXPECT_EQ(a.grid.LieuTrouve, 8);  // bar 2
}

}  // namespace keys_test
