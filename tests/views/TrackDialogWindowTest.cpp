// The track dialog's real window, opened offscreen over the program as it is
// wired: what the user sees, a tick, a click on OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/QtTrackDialog.h"
#include "support/TestApp.h"

namespace {

QCheckBox* caseCocher(QWidget& w, int index) {
  for (auto* c : w.findChildren<QCheckBox*>("Check"))
    if (c->property("index").toInt() == index) return c;
  return nullptr;
}

// Each showing opens the real window; `utilisateur` acts in it once it runs.
void ouvrirFenetre(testing_support::TestApp& t, std::function<void(plat::TrackDialogWindow&)> utilisateur) {
  t.dialogs.trackScripts.push_back([utilisateur](plat::TrackDialogSession& s) {
    plat::TrackDialogWindow w(s);
    QTimer::singleShot(0, &w, [&w, utilisateur] {
      utilisateur(w);
      if (w.isVisible()) w.reject();  // never left waiting
    });
    w.exec();
  });
}

TEST(TrackDialogWindow, TimeSignatureChosenWithATickAndOk) {
  testing_support::TestApp t;
  // The window icon from the program folder.
  std::filesystem::copy_file(std::filesystem::path(TRELLUDIO_SOURCE_DATA_DIR) / "Trelludio.ico",
                             t.programDir() / "Trelludio.ico");
  t.startUp();
  app::App& a = *t;
  tl::Song& s = a.song;
  const char* lignes[][2] = {{"P", "1"}, {"M", "3/4"}, {"P", "2"}, {"M", "6/8"}};
  for (int r = 1; r <= 4; ++r) {
    s.table.set(r, 1, lignes[r - 1][0]);
    s.table.set(r, 2, lignes[r - 1][1]);
  }
  s.NbreLignes = 4;
  pitch::MesuresPisteur m;
  m.ajouter(2, 3, 4);
  m.ajouter(4, 6, 8);
  m.PisteCurseurMesures = 1;
  a.screen.set(app::EcranMesuresDifferentes);

  bool vu = false;
  ouvrirFenetre(t, [&vu](plat::TrackDialogWindow& w) {
    vu = true;
    EXPECT_EQ(w.windowTitle().toStdString(), "M différents dans pistes différentes");
    EXPECT_FALSE(w.windowIcon().pixmap(32, 32).isNull());
    EXPECT_EQ(w.size(), QSize(933, 667));
    auto* label = w.findChild<QLabel*>("lblNPiste");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().startsWith("Si pour une même mesure"));
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdCancel")->isVisible());
    EXPECT_FALSE(w.findChild<QListWidget*>("lstNotes")->isVisible());
    QCheckBox* premiere = caseCocher(w, 2);
    QCheckBox* seconde = caseCocher(w, 3);
    ASSERT_TRUE(premiere && seconde);
    EXPECT_FALSE(caseCocher(w, 1)->isVisible());
    EXPECT_TRUE(premiere->isChecked());
    EXPECT_EQ(seconde->text().toStdString(), "4  6/8");
    seconde->click();
    EXPECT_FALSE(premiere->isChecked());
    EXPECT_TRUE(seconde->isChecked());
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(w.isVisible());
  });
  EXPECT_TRUE(a.pisteur.mesuresDifferentes(m));
  EXPECT_TRUE(vu);
  EXPECT_EQ(s.table.cell(2, 2), "6/8");
  EXPECT_EQ(s.table.cell(2, 3), "3/4");
  EXPECT_TRUE(s.Modifie);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranMesuresDifferentes);
}

TEST(TrackDialogWindow, UnfamiliarClefListsTheNotesAndFollowsAClefClick) {
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  a.screen.set(app::EcranDurees);
  ouvrirFenetre(t, [&a](plat::TrackDialogWindow& w) {
    auto* clefs = w.findChild<QListWidget*>("lstClef");
    auto* notes = w.findChild<QListWidget*>("lstNotes");
    ASSERT_TRUE(clefs && notes);
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->count(), 37);
    EXPECT_EQ(clefs->currentRow(), 2);
    EXPECT_TRUE(notes->currentItem()->text().startsWith("71"));
    clefs->setCurrentRow(1);  // Fa
    EXPECT_TRUE(notes->currentItem()->text().startsWith("74"));
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(a.screen.EcranCourant, app::EcranClefConnue);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(clefs->currentRow(), 0);
    EXPECT_TRUE(notes->currentItem()->text().startsWith("67"));
    w.findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_FALSE(w.isVisible());
  });
  a.pisteur.transpositionClef();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
}

}  // namespace
