// The track dialog's real window, opened offscreen over the program as it is
// wired: what the user sees, a tick, a click on OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "listening/ImportMidiOctets.h"
#include "platform/qt/QtTrackDialog.h"
#include "support/TestApp.h"

namespace {

QCheckBox* caseCocher(QWidget& w, int index) {
  for (auto* c : w.findChildren<QCheckBox*>("Check"))
    if (c->property("index").toInt() == index) return c;
  return nullptr;
}

// The middle of a box's tick mark, at its left end, and a click there.
QPoint coche(const QCheckBox* c) { return QPoint(c->height() / 2, c->height() / 2); }
void cliquerCoche(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, coche(c)); }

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

// A MIDI file of a conductor and 128 note tracks, imported from the start
// screen: the window fits a 1366 x 768 screen (room left for a title bar and
// a panel), every track has its box there, whole and with nothing over it,
// and a click ticks it; the tracks ticked past the 90th come back as melody.
TEST(TrackDialogWindow, EveryTrackOfAnImportHasABoxInSightOnA1366By768Screen) {
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  a.cmdBoutonClick(0);  // the splash's OK: the start screen
  testing_support::FichierMidi m(1, 96);
  m.piste({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  for (int k = 0; k < 128; ++k)
    m.piste(testing_support::FichierMidi::note(static_cast<uint32_t>(10 * k), 20 + k % 90, 5));
  const std::filesystem::path fichier = t.dir.path() / "home" / "pistes.mid";
  std::ofstream(fichier, std::ios::binary) << m.octets();
  t.dialogs.openSaveAnswers.push_back(fichier.string());

  bool vu = false;
  ouvrirFenetre(t, [&vu](plat::TrackDialogWindow& w) {
    vu = true;
    EXPECT_EQ(w.windowTitle().toStdString(), "Pistes FM et FA");
    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 768 - 100);
    for (int piste = 1; piste <= 128; ++piste) {
      QCheckBox* c = caseCocher(w, piste);
      ASSERT_NE(c, nullptr) << piste;
      EXPECT_TRUE(c->isVisible()) << piste;
      EXPECT_EQ(c->text().toStdString(), std::to_string(piste));
      EXPECT_TRUE(w.rect().contains(c->geometry()))
          << "box " << piste << " at " << c->x() << ".." << c->geometry().right() << ", window " << w.width();
      EXPECT_LE(c->sizeHint().width(), c->width()) << "box " << piste << " cut";
      // Nothing else stands where the user clicks it.
      EXPECT_EQ(w.childAt(c->mapTo(&w, coche(c))), c) << "box " << piste << " covered";
      // A click ticks a box (box 1, ticked at first, is unticked); the
      // boxes up to the 90th are clicked again, back as they were.
      const bool avant = c->isChecked();
      EXPECT_EQ(avant, piste == 1);
      cliquerCoche(c);
      EXPECT_NE(c->isChecked(), avant) << "box " << piste << " not ticked by a click";
      if (piste <= 90) cliquerCoche(c);
    }
    // Only the tracks past the 90th are left ticked.
    cliquerCoche(caseCocher(w, 1));
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(w.isVisible());
  });
  a.cmdBoutonClick(13);
  EXPECT_TRUE(vu);
  ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites) << ::testing::PrintToString(t.dialogs.messages());
  std::set<int> melodie, attendu;
  for (int piste = 91; piste <= 128; ++piste) attendu.insert(piste);
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r)
    if (a.song.table.get(r, 2) == "FM") melodie.insert(std::stoi(a.song.table.get(r, 1)));
  EXPECT_EQ(melodie, attendu);
}

}  // namespace
