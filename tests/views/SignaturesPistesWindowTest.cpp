// F7 on a time-signature row, tried as a user: a work file whose two tracks
// give bar 1 different time signatures is opened, the cursor goes up to the
// first track's "M" row with the arrows, F7 opens the track dialog's real window, the user
// ticks the second track's value and clicks OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "durations/FichierDurees.h"
#include "platform/qt/QtTrackDialog.h"
#include "views/Utilisateur.h"

namespace {

QCheckBox* caseCocher(QWidget& w, int index) {
  for (auto* c : w.findChildren<QCheckBox*>("Check"))
    if (c->property("index").toInt() == index) return c;
  return nullptr;
}

TEST(SignaturesPistesWindow, F7OnATimeSignatureOpensTheTrackDialog) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  tl::Song s;
  const char* lignes[][3] = {{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1", ""}, {"60 - C5", "720", "720"},
                             {"P", "2", ""}, {"M", "6/8", ""}, {"!", "1", ""}, {"62 - D5", "720", "720"}};
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 3; ++c) s.table.set(r, c, lignes[r - 1][c - 1]);
  s.NbreLignes = 8;
  const std::filesystem::path chemin = t.dir.path() / "home" / "Deux pistes.Dur";
  std::ofstream(chemin, std::ios::binary) << durations::ecrireDurees(s, {});

  u.cliquer(0);  // OK on the splash
  u.cliquer(7);  // the durations task
  t.dialogs.openSaveAnswers.push_back(chemin.string());
  u.menu("mnuOuvrirDur");
  ASSERT_EQ(t->song.NbreLignes, 8);
  // The cursor goes to the first track's time signature with the arrows.
  for (int i = 0; i < 8 && t->song.LigneCurseur != 2; ++i)
    u.presser(t->song.LigneCurseur < 2 ? Qt::Key_Down : Qt::Key_Up, QString(), t->song.LigneCurseur < 2 ? 116 : 111);
  ASSERT_EQ(t->song.LigneCurseur, 2);

  bool vu = false;
  int ecran = 0;
  t.dialogs.trackScripts.push_back([&](plat::TrackDialogSession& session) {
    plat::TrackDialogWindow w(session);
    QTimer::singleShot(0, &w, [&] {
      vu = true;
      ecran = t->screen.EcranCourant;
      EXPECT_EQ(w.windowTitle().toStdString(), "M différents dans pistes différentes");
      QCheckBox* premiere = caseCocher(w, 2);
      QCheckBox* seconde = caseCocher(w, 3);
      if (premiere && seconde) {
        EXPECT_TRUE(premiere->isVisible());
        EXPECT_TRUE(premiere->isChecked());  // the cursor's track
        EXPECT_EQ(premiere->text().toStdString(), "2  3/4");
        EXPECT_EQ(seconde->text().toStdString(), "6  6/8");
        seconde->click();
      } else {
        ADD_FAILURE() << "no check boxes";
      }
      w.findChild<QPushButton*>("Command1")->click();
      if (w.isVisible()) w.reject();
    });
    w.exec();
  });
  t.dialogs.shown.clear();
  u.presser(Qt::Key_F7, QString(), 73);
  EXPECT_TRUE(vu);
  EXPECT_EQ(ecran, app::EcranMesuresDifferentes);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
  ASSERT_FALSE(t.dialogs.messages().empty());
  EXPECT_EQ(t.dialogs.messages().front(), t->texts[903]);
  EXPECT_EQ(t->song.table.get(2, 2), "6/8");
  EXPECT_EQ(t->song.table.get(2, 3), "3/4");
  EXPECT_TRUE(t->song.Modifie);
  // The grid shows the rewritten row.
  plat::GridControl& g = t->grid.Fg2(0);
  EXPECT_EQ(g.TextMatrix(g.Row(), 2), "6/8");
}

}  // namespace
