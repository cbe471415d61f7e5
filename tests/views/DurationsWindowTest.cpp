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
#include "durations/DurFile.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"

using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

// X11 key codes of the keys typed (the digit row is read by its physical key).
struct Touche {
  Qt::Key key;
  const char* texte;
  quint32 scan;
};
const Touche kTouches[] = {
    {Qt::Key_0, "0", 19}, {Qt::Key_1, "1", 10}, {Qt::Key_2, "2", 11}, {Qt::Key_3, "3", 12},
    {Qt::Key_4, "4", 13}, {Qt::Key_5, "5", 14}, {Qt::Key_6, "6", 15}, {Qt::Key_7, "7", 16},
    {Qt::Key_8, "8", 17}, {Qt::Key_9, "9", 18}, {Qt::Key_C, "c", 54}, {Qt::Key_R, "r", 27},
    {Qt::Key_Return, "\r", 36}};

class Utilisateur {
 public:
  Utilisateur() {
    fs::copy_file(fs::path(TRELLUDIO_FIXTURES_DIR) / "premiers_pas.Dur", fichier());
    w.resize(1200, 860);
    w.show();
    QCoreApplication::processEvents();
    const QSize inner = w.innerSize();
    t.startUp(inner.width(), inner.height());
    t->midiOut.MidiOutPret = true;  // an output chosen in an earlier run
    w.sync();
  }

  TestApp t;
  app::MainWindow w{*t};

  std::string fichier() const { return (t.dir.path() / "home" / "Premiers pas.Dur").string(); }
  std::string copie() const { return (t.dir.path() / "home" / "Suite.Dur").string(); }

  void cliquer(int bouton) {
    auto* b = qobject_cast<QAbstractButton*>(w.widgetFor("cmdBouton", bouton));
    ASSERT_NE(b, nullptr) << bouton;
    ASSERT_TRUE(b->isVisible()) << bouton;
    b->click();
    w.sync();
  }
  // A menu entry as the user finds it: visible, enabled, then triggered.
  void menu(const std::string& nom, int index = -1) {
    w.sync();
    QAction* a = w.actionFor(nom, index);
    ASSERT_NE(a, nullptr) << nom;
    ASSERT_TRUE(a->isVisible()) << nom;
    ASSERT_TRUE(a->isEnabled()) << nom;
    a->trigger();
    w.sync();
  }
  // Keys pressed and released on the widget that has the focus: the grid,
  // or the cell editor once a number was started.
  void taper(const std::string& texte) {
    for (char c : texte) {
      const Touche* k = nullptr;
      for (const Touche& x : kTouches)
        if (x.texte[0] == c) k = &x;
      ASSERT_NE(k, nullptr) << c;
      presser(k->key, QString::fromLatin1(k->texte), k->scan);
    }
  }
  void presser(Qt::Key key, const QString& texte, quint32 scan) {
    QWidget* cible = t->form.ctl("txtEdit").visible ? w.widgetFor("txtEdit") : w.widgetFor("Fg2", 0);
    ASSERT_NE(cible, nullptr);
    QKeyEvent bas(QEvent::KeyPress, key, Qt::NoModifier, scan, 0, 0, texte);
    QApplication::sendEvent(cible, &bas);
    // The release goes where the focus is then: the editor a digit opened.
    cible = t->form.ctl("txtEdit").visible ? w.widgetFor("txtEdit") : w.widgetFor("Fg2", 0);
    QKeyEvent haut(QEvent::KeyRelease, key, Qt::NoModifier, scan, 0, 0, texte);
    QApplication::sendEvent(cible, &haut);
    w.sync();
  }
  std::string label(const char* nom) const {
    auto* l = qobject_cast<QLabel*>(w.widgetFor(nom));
    return l && l->isVisible() ? l->text().toStdString() : std::string("(hidden)");
  }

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
  EXPECT_EQ(aide->text().toStdString(), t->texts[186] + t->texts[319]);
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
