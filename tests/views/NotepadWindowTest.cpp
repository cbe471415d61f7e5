// The Notepad durations import tried as a new user would, in the window: the
// hidden menu reached as the program reaches it, the *.Dur and the text
// chosen, the merge stopped at the bar at fault with the Notepad grid beside
// the work grid and its red cell, the line corrected by keys in the box, Esc,
// and the durations grid holding the bars.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

// Whether a picture of the widget shows a red pixel.
bool montreDuRouge(QWidget* w) {
  const QImage im = w->grab().toImage();
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QColor c = im.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

}  // namespace

TEST(NotepadWindow, ABarAtFaultIsCorrectedInTheBoxAndEscFinishesTheImport) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  const std::string dur = (t.dir.path() / "home" / "deux_mesures.Dur").string();
  std::filesystem::copy_file(std::string(TRELLUDIO_FIXTURES_DIR) + "/notepad/deux_mesures.Dur", dur);
  const std::string texte = (t.dir.path() / "home" / "durees.txt").string();
  std::ofstream(texte, std::ios::binary) << "rrr\r\nbb\r\n";

  // The menu entry stays hidden: the program reaches it by name.
  t.dialogs.openSaveAnswers.push_back(dur);
  t.dialogs.openSaveAnswers.push_back(texte);
  t->menuClick("mnuOuvrirDurPalm");
  u.w.sync();

  // The merge stopped at bar 1: the Notepad grid beside the work grid, its
  // red cell, the box on the line.
  ASSERT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]);
  QWidget* grille = u.w.widgetFor("Fg2", 1);
  ASSERT_NE(grille, nullptr);
  EXPECT_TRUE(grille->isVisible());
  EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
  EXPECT_TRUE(montreDuRouge(grille));
  QWidget* boite = u.w.widgetFor("txtPalm");
  ASSERT_NE(boite, nullptr);
  ASSERT_TRUE(boite->isVisible());
  EXPECT_NE(u.label("lblLabel", 0).find(t->texts[631]), std::string::npos);

  // End, one more quarter, Esc.
  auto presser = [&](Qt::Key k, const QString& s, quint32 scan) {
    QKeyEvent bas(QEvent::KeyPress, k, Qt::NoModifier, scan, 0, 0, s);
    QApplication::sendEvent(boite, &bas);
    QKeyEvent haut(QEvent::KeyRelease, k, Qt::NoModifier, scan, 0, 0, s);
    QApplication::sendEvent(boite, &haut);
  };
  presser(Qt::Key_End, QString(), 115);
  presser(Qt::Key_R, "r", 27);
  EXPECT_EQ(t->form.ctl("txtPalm").caption, "rrrr");
  presser(Qt::Key_Escape, QString(), 9);

  // The import ran to its end: the message, the durations in the table.
  const auto messages = t.dialogs.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), t->texts[622]);
  for (int r = 4; r <= 7; ++r) EXPECT_EQ(t->song.table.get(r, 2), "240") << r;
  for (int r = 9; r <= 10; ++r) EXPECT_EQ(t->song.table.get(r, 2), "480") << r;
  EXPECT_FALSE(t->ModeBlocNotes);
  EXPECT_FALSE(boite->isVisible());
}
