// The durations screen tried as a new user would, in the window: from the
// start screen to the durations task, a work file opened from the File menu,
// durations typed on the grid, saved, and reopened from the recent list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <filesystem>

#include "common/SafeFile.h"
#include "durations/FichierDurees.h"
#include "platform/qt/GridWidget.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

class Utilisateur : public view_test::Utilisateur {
 public:
  Utilisateur() { fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "premiers_pas.Dur", fichier()); }

  std::string fichier() const { return (t.dir.path() / "home" / "Premiers pas.Dur").string(); }
  std::string copie() const { return (t.dir.path() / "home" / "Suite.Dur").string(); }

  // Start screen, durations task, File > Open of the fixture.
  void ouvrirLeFichier() {
    cliquer(0);  // OK on the splash
    EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
    cliquer(7);
    EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(w.windowTitle().toStdString(), t->texts[185]);
    t.dialogs.openSaveAnswers.push_back(fichier());
    menu("mnuOuvrirDur");
  }
};

}  // namespace

TEST(DurationsWindow, ANewUserOpensTypesSavesAndReopensAWorkFile) {
  Utilisateur u;
  TestApp& t = u.t;
  u.ouvrirLeFichier();
  ASSERT_EQ(t->song.NbreLignes, 8);
  EXPECT_EQ(u.w.windowTitle().toStdString(), u.fichier());
  EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
  EXPECT_EQ(u.label("lblLabel"), "(hidden)") << "lblLabel is an array";
  auto* aide = qobject_cast<QLabel*>(u.w.widgetFor("lblLabel", 0));
  ASSERT_NE(aide, nullptr);
  EXPECT_TRUE(aide->isVisible());
  EXPECT_EQ(aide->text().toStdString(), plat::withoutAccessKeys(t->texts[186] + t->texts[319]));
  // The grid shows the file's first note in column 1, the cursor on it.
  plat::GridControl& g = t->grid.Fg2(0);
  EXPECT_EQ(g.TextMatrix(0, 2), t->texts[647]);
  EXPECT_EQ(t->song.LigneCurseur, 4);
  EXPECT_EQ(t->song.ColonneCurseur, 2);
  EXPECT_EQ(g.TextMatrix(g.Row(), 1), "60 - C5");
  const std::string compteurs = u.label("lblMax");
  EXPECT_EQ(compteurs.rfind(t->texts[74] + "8  -  4" + t->texts[75], 0), 0u) << compteurs;

  // Durations typed as numbers on the grid, each ended with Enter.
  u.taper("240\r");
  EXPECT_EQ(t->song.table.get(4, 2), "240");
  EXPECT_TRUE(t->song.Modifie);
  EXPECT_EQ(u.label("lblMax").rfind(t->texts[74], 0), 0u) << "the counts line";

  // Saved under a new name: the window names it, the File menu lists it.
  t.dialogs.openSaveAnswers.push_back(u.copie());
  u.menu("mnuSousDur");
  EXPECT_FALSE(t->song.Modifie);
  EXPECT_EQ(u.w.windowTitle().toStdString(), u.copie());
  durations::FichierDurees f;
  ASSERT_EQ(durations::lireFichierDurees(u.copie(), f), durations::LectureDurees::Ok);
  EXPECT_EQ(f.cellule(4, 2), "240");

  // Back to the start screen (nothing to save), the durations task again,
  // and the file reopened from the recent list.
  const size_t messages = t.dialogs.messages().size();
  u.menu("mnuEcran1");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t.dialogs.messages().size(), messages) << "no question: the work was saved";
  u.cliquer(7);
  EXPECT_EQ(t->song.NbreLignes, 0);
  QAction* recent = u.w.actionFor("mnuFichierRecent", 0);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->text().toStdString(), "1  Suite");
  const size_t dialogues = t.dialogs.openSaveRequests.size();
  u.menu("mnuFichierRecent", 0);
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), dialogues) << "no dialog";
  EXPECT_EQ(t->song.NbreLignes, 8);
  EXPECT_EQ(t->song.table.get(4, 2), "240");
  EXPECT_EQ(u.w.windowTitle().toStdString(), u.copie());
}

// The duration letters and F11, typed as the key help says: a letter gives
// the note its own duration and moves on to the next note; F11 then Enter
// copies each own duration into column 3; the bar line is checked on the
// way.
TEST(DurationsWindow, DurationLettersAndF11ThenTheCountsLine) {
  Utilisateur u;
  TestApp& t = u.t;
  u.ouvrirLeFichier();
  ASSERT_EQ(t->song.LigneCurseur, 4);
  u.taper("rrrr");
  for (int32_t r : {4, 5, 6, 8}) EXPECT_EQ(t->song.table.get(r, 2), "240") << r;
  EXPECT_EQ(t->song.table.get(7, 3), "") << "the full 3/4 bar is not marked wrong";
  u.presser(Qt::Key_F11, QString(), 95);
  EXPECT_EQ(u.label("lblMessage1"), t->texts[102]);
  u.taper("\r");
  for (int32_t r : {4, 5, 6, 8}) EXPECT_EQ(t->song.table.get(r, 3), "240") << r;
  const std::string compteurs = u.label("lblMax");
  EXPECT_EQ(compteurs, t->grid.ligneCompteurs());
  EXPECT_NE(compteurs.find("2 / 2"), std::string::npos) << compteurs;
}

// The box that explains the harpsichord signal after the names of black
// keys comes with the name spoken when a duration typed on the note before
// moves the cursor on to a sharp: an arrow or a click that puts the cursor
// on one speaks no name, and brings no box. It comes once in a run.
TEST(DurationsWindow, TheHarpsichordBoxComesWithTheDurationTypedBeforeASharpNotWithAnArrowOrAClick) {
  Utilisateur u;
  TestApp& t = u.t;
  const char* aTaper = ",,,,,,,";
  u.ecrireDur("Noires.Dur", {"P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", aTaper,
                             aTaper, "61 - C#5", aTaper, aTaper, "62 - D5", aTaper, aTaper, "63 - D#5", aTaper,
                             aTaper});
  u.ouvrirDurees("Noires.Dur");
  const int32_t do5 = 5, doDiese5 = 6, reDiese5 = 8;
  ASSERT_EQ(t->song.table.get(doDiese5, 1), "61 - C#5");
  auto boites = [&t] {
    int n = 0;
    for (const auto& b : t.dialogs.shown) n += b.text == t->texts[901] && b.title == t->texts[902];
    return n;
  };

  // A click on C#5: no name, no box.
  auto* grille = qobject_cast<plat::GridWidget*>(u.w.widgetFor("Fg2", 0));
  ASSERT_NE(grille, nullptr);
  const plat::GridControl& fg = t->grid.Fg2(0);
  int rangee = fg.FixedRows();
  while (rangee < fg.Rows() && t->grid.ligneAffichee(rangee) != doDiese5) ++rangee;
  const plat::Rect cellule = fg.cellRect(rangee, 2);
  ASSERT_GT(cellule.height, 0) << "C#5 is not on the screen";
  u.cliquerSur(grille, QPoint(static_cast<int>((cellule.left + cellule.width / 2) / grille->echelleX()),
                              static_cast<int>((cellule.top + cellule.height / 2) / grille->echelleY())));
  ASSERT_EQ(t->song.LigneCurseur, doDiese5);
  EXPECT_EQ(boites(), 0) << "a click on a sharp";

  // Down onto D#5, then up to C5 over C#5: no box either.
  auto fleche = [&](Qt::Key touche, quint32 scan, int32_t ligne) {
    for (int i = 0; i < 8 && t->song.LigneCurseur != ligne; ++i) u.presser(touche, QString(), scan);
    ASSERT_EQ(t->song.LigneCurseur, ligne);
  };
  fleche(Qt::Key_Down, 116, reDiese5);
  EXPECT_EQ(boites(), 0) << "an arrow onto a sharp";
  fleche(Qt::Key_Up, 111, do5);
  EXPECT_EQ(boites(), 0) << "an arrow over a sharp";

  // A quarter typed on C5: the cursor goes on to C#5, its name is spoken,
  // and the box comes.
  u.taper("r");
  EXPECT_EQ(t->song.table.get(do5, 2), "240");
  ASSERT_EQ(t->song.LigneCurseur, doDiese5);
  EXPECT_EQ(boites(), 1) << "the duration typed before a sharp";
  // Once in a run: not with the next sharp.
  u.taper("rr");
  ASSERT_EQ(t->song.LigneCurseur, reDiese5);
  EXPECT_EQ(boites(), 1);
}
