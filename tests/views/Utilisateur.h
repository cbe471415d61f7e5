// A user at the window: the program started in a real main window
// (offscreen), buttons clicked, menus triggered and keys typed on the widget
// that has the focus, each followed by the window's sync as in the program.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "pitch/FichierPia.h"
#include "platform/qt/GridWidget.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"

namespace view_test {

// A key as X11 reports it: its Qt key, the text it types, its scan code
// (the digit row is read by its physical key).
struct Touche {
  Qt::Key key;
  const char* texte;
  quint32 scan;
};

// The keys the window tests type, by the character that stands for them
// ("\r" Enter, "\b" Backspace).
inline const Touche* toucheDe(char c) {
  static const Touche kTouches[] = {
      {Qt::Key_0, "0", 19}, {Qt::Key_1, "1", 10}, {Qt::Key_2, "2", 11}, {Qt::Key_3, "3", 12},
      {Qt::Key_4, "4", 13}, {Qt::Key_5, "5", 14}, {Qt::Key_6, "6", 15}, {Qt::Key_7, "7", 16},
      {Qt::Key_8, "8", 17}, {Qt::Key_9, "9", 18}, {Qt::Key_A, "a", 38}, {Qt::Key_B, "b", 56},
      {Qt::Key_C, "c", 54}, {Qt::Key_D, "d", 40}, {Qt::Key_E, "e", 26}, {Qt::Key_F, "f", 41},
      {Qt::Key_G, "g", 42}, {Qt::Key_H, "h", 43}, {Qt::Key_K, "k", 45}, {Qt::Key_L, "l", 46},
      {Qt::Key_N, "n", 57}, {Qt::Key_P, "p", 33}, {Qt::Key_Q, "q", 24}, {Qt::Key_R, "r", 27},
      {Qt::Key_S, "s", 39}, {Qt::Key_T, "t", 28}, {Qt::Key_U, "u", 30}, {Qt::Key_V, "v", 55},
      {Qt::Key_W, "w", 25}, {Qt::Key_X, "x", 53}, {Qt::Key_Return, "\r", 36}, {Qt::Key_Backspace, "\b", 22},
      {Qt::Key_Plus, "+", 21}, {Qt::Key_Minus, "-", 15}};
  for (const Touche& x : kTouches)
    if (x.texte[0] == c) return &x;
  return nullptr;
}

class Utilisateur {
 public:
  // The window at its usual size, or at another one (its inner size in
  // pixels before the program lays its surface out).
  explicit Utilisateur(QSize taille = QSize(1200, 860)) {
    w.resize(taille);
    w.show();
    QCoreApplication::processEvents();
    const QSize inner = w.innerSize();
    t.startUp(inner.width(), inner.height());
    t->midiOut.MidiOutPret = true;  // an output chosen in an earlier run
    w.sync();
  }

  testing_support::TestApp t;
  app::MainWindow w{*t};

  void cliquer(int bouton) { cliquer("cmdBouton", bouton); }
  void cliquer(const std::string& nom, int index = -1) {
    auto* b = qobject_cast<QAbstractButton*>(w.widgetFor(nom, index));
    ASSERT_NE(b, nullptr) << nom << index;
    ASSERT_TRUE(b->isVisible()) << nom << index;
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
  // A caption as the user reads it: without the "&" that marks its key.
  static std::string lu(const QString& legende) {
    std::string s = legende.toStdString(), out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '&' && i + 1 < s.size()) ++i;
      out += s[i];
    }
    return out;
  }
  static std::string lu(const std::string& legende) { return lu(QString::fromStdString(legende)); }
  // The menu of the window's menu bar that the user sees captioned `titre`.
  QMenu* menuDeLaBarre(const std::string& titre) {
    for (QAction* a : w.menuBar()->actions())
      if (a->menu() && a->isVisible() && lu(a->text()) == lu(titre)) return a->menu();
    return nullptr;
  }
  // The menu `titre` opened as the user opens it (the program prepares its
  // entries then): the captions of the entries it shows, separators left
  // out. The menu is closed again.
  std::vector<std::string> entrees(const std::string& titre) {
    w.sync();
    std::vector<std::string> vues;
    QMenu* m = menuDeLaBarre(titre);
    if (!m) return vues;
    m->popup(QPoint(0, 0));
    // The opening may have built the menu bar anew: the menu now on it.
    QMenu* ouvert = menuDeLaBarre(titre);
    if (ouvert)
      for (QAction* a : ouvert->actions())
        if (a->isVisible() && !a->isSeparator()) vues.push_back(lu(a->text()));
    m->hide();
    w.sync();
    return vues;
  }
  // The entry `entree` of the menu `titre`, chosen as the user chooses it:
  // the menu opened, the entry seen there (visible and enabled) and
  // clicked. Fails when either is not on the screen.
  void choisir(const std::string& titre, const std::string& entree) {
    w.sync();
    QMenu* m = menuDeLaBarre(titre);
    ASSERT_NE(m, nullptr) << "no menu " << titre << " in the menu bar";
    m->popup(QPoint(0, 0));
    QMenu* ouvert = menuDeLaBarre(titre);
    ASSERT_NE(ouvert, nullptr) << titre;
    QAction* choisie = nullptr;
    for (QAction* a : ouvert->actions())
      if (a->isVisible() && !a->isSeparator() && lu(a->text()) == lu(entree)) choisie = a;
    m->hide();
    ASSERT_NE(choisie, nullptr) << "no entry " << entree << " in the menu " << titre;
    ASSERT_TRUE(choisie->isEnabled()) << entree;
    choisie->trigger();
    w.sync();
  }
  // A menu of the bar that has no entries ("?", "&Midi"), clicked as the
  // user clicks it: seen in the bar by its caption, enabled. Fails when it
  // is not on the screen.
  void cliquerDansLaBarre(const std::string& titre) {
    w.sync();
    QAction* vue = nullptr;
    for (QAction* a : w.menuBar()->actions())
      if (!a->menu() && a->isVisible() && lu(a->text()) == lu(titre)) vue = a;
    ASSERT_NE(vue, nullptr) << "no " << titre << " in the menu bar";
    ASSERT_TRUE(vue->isEnabled()) << titre;
    vue->trigger();
    w.sync();
  }
  // The captions the menu bar shows, as read.
  std::vector<std::string> barre() {
    w.sync();
    std::vector<std::string> vues;
    for (QAction* a : w.menuBar()->actions())
      if (a->isVisible()) vues.push_back(lu(a->text()));
    return vues;
  }
  // Keys pressed and released on the widget that has the focus.
  void taper(const std::string& texte) {
    for (char c : texte) {
      const Touche* k = toucheDe(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      ASSERT_NE(k, nullptr) << c;
      presser(k->key, QString::fromLatin1(k->texte), k->scan);
    }
  }
  // The widget keys go to: the cell editor while it is open, else the grid.
  // On a screen without the grid (the phrase lists), the widget that has the
  // focus.
  QWidget* cible() {
    if (t->form.ctl("txtEdit").visible) return w.widgetFor("txtEdit");
    QWidget* grille = w.widgetFor("Fg2", 0);
    return grille && grille->isVisible() ? grille : QApplication::focusWidget();
  }
  void presser(Qt::Key key, const QString& texte, quint32 scan, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    appuyer(key, texte, scan, mods);
    relacher(key, texte, scan, mods);
  }
  void appuyer(Qt::Key key, const QString& texte, quint32 scan, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* c = cible();
    ASSERT_NE(c, nullptr);
    QKeyEvent bas(QEvent::KeyPress, key, mods, scan, 0, 0, texte);
    QApplication::sendEvent(c, &bas);
    w.sync();
  }
  // The release goes where the focus is then (the editor a digit opened).
  void relacher(Qt::Key key, const QString& texte, quint32 scan, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* c = cible();
    ASSERT_NE(c, nullptr);
    QKeyEvent haut(QEvent::KeyRelease, key, mods, scan, 0, 0, texte);
    QApplication::sendEvent(c, &haut);
    w.sync();
  }
  // "Partition_Papier", "Nouvelle série": a page series of two blank pages
  // Page1.bmp and Page2.bmp, shown beside the screen.
  void ouvrirPartition() {
    for (const char* nom : {"Page1.bmp", "Page2.bmp"}) {
      QImage p(400, 560, QImage::Format_RGB32);
      p.fill(Qt::white);
      ASSERT_TRUE(p.save(QString::fromStdString(chemin(nom)), "BMP"));
    }
    menu("mnuPartition");
    t.dialogs.openSaveAnswers.push_back(chemin("Page1.bmp"));
    menu("mnuNouvelleSerie");
    ASSERT_TRUE(t->PartitionChargee);
    ASSERT_TRUE(w.widgetFor("Picture4")->isVisible());
    ASSERT_EQ(t->partition.NbreInscriptions(), 0);
  }

  // From the start screen to the computer-keyboard screen, the clef
  // pictures in the program folder.
  void versClavier() {
    for (const char* f : {"clefsol.bmp", "cleffa.bmp", "clefut.bmp"})
      std::filesystem::copy_file(std::filesystem::path(TRELLUDIO_SOURCE_DATA_DIR) / f, t.programDir() / f);
    cliquer(0);  // the start screen
    cliquer(5);  // pitches with the computer keyboard
    ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  }

  // The cursor moved with the arrow keys to row `ligne`, then column
  // `colonne` (0: left where they are).
  void allerA(int32_t ligne, int colonne) {
    const tl::Song& s = t->song;
    for (int i = 0; i < 60 && ligne > 0 && s.LigneCurseur != ligne; ++i)
      presser(s.LigneCurseur < ligne ? Qt::Key_Down : Qt::Key_Up, QString(), s.LigneCurseur < ligne ? 116 : 111);
    for (int i = 0; i < 10 && colonne > 0 && s.ColonneCurseur != colonne; ++i)
      presser(s.ColonneCurseur < colonne ? Qt::Key_Right : Qt::Key_Left, QString(),
              s.ColonneCurseur < colonne ? 114 : 113);
    if (ligne > 0) {
      ASSERT_EQ(s.LigneCurseur, ligne);
    }
    if (colonne > 0) {
      ASSERT_EQ(s.ColonneCurseur, colonne);
    }
  }

  // A file of the user's home folder.
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }
  // A durations work file of one track: its settings, `rangees` (three cells
  // a row) and the trailer.
  void ecrireDur(const std::string& nom, std::initializer_list<const char*> rangees) {
    std::ofstream f(chemin(nom), std::ios::binary);
    auto ecrire = [&f](std::initializer_list<const char*> items) {
      for (const char* item : items) f << '"' << item << "\"\r\n";
    };
    ecrire({"0", "WegNomErrorKey", "", "Staccato@4", "120", "120", "120", "60", "40", "30", "20", "15", "8",
            "Ecouter", "1", "0", "0", "1", "0", "FinEcouter", "FichierSco", "", "FinFichierSco", "TempoLocal", "1",
            "120", "0", "FinTempoLocal"});
    ecrire(rangees);
    ecrire({"4", "4", "4"});
  }
  // A piano recording of one note on track 1, with the keyboard's extreme
  // notes.
  void ecrirePia(const std::string& nom) {
    pitch::FichierPia f;
    f.avecExtremes = true;
    f.NoteExtremeBasse = 21;
    f.NoteExtremeHaute = 108;
    f.NbrePistes = 2;
    f.enr.stocker(1, 60);
    ASSERT_TRUE(pitch::enregistrerPia(chemin(nom), f));
  }
  // "Valse.Dur": one track of two bars in 4/4 (C5 D5 | E5).
  void ecrireValse() {
    ecrireDur("Valse.Dur", {"P", "1", "", "M", "4/4", "", "K#0", "", "", "!", "1 / 1", "", "60 - C5", "480", "480",
                            "62 - D5", "480", "480", "!", "2 / 2", "", "64 - E5", "960", "960"});
  }
  // From the start screen to the durations screen on the file `dur`.
  void ouvrirDurees(const std::string& dur) {
    cliquer(0);
    cliquer(7);
    t.dialogs.openSaveAnswers.push_back(chemin(dur));
    menu("mnuOuvrirDur");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
  }
  // Then "&Velo": the track dialog as it stands (track 1 the melody), and the
  // first save of the velocity table as `wek`.
  void versVelocites(const std::string& wek) {
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
    t.dialogs.openSaveAnswers.push_back(chemin(wek));
    menu("mnuMidi");
    ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  }

  // Line `ligne` (from 1) of a list box clicked with Ctrl held, as a user
  // adds a phrase to the route.
  void ctrlCliquerLigne(const char* nom, int index, int ligne) {
    auto* liste = qobject_cast<QListWidget*>(w.widgetFor(nom, index));
    ASSERT_NE(liste, nullptr);
    ASSERT_GE(liste->count(), ligne);
    liste->setFocus();
    appuyer(Qt::Key_Control, QString(), 37, Qt::ControlModifier);
    cliquerSur(liste->viewport(), liste->visualItemRect(liste->item(ligne - 1)).center(), Qt::ControlModifier);
    relacher(Qt::Key_Control, QString(), 37);
  }
  // The left button pressed and released at `p` on `cible`, with `mods`
  // held.
  void cliquerSur(QWidget* cible, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent bas(QEvent::MouseButtonPress, p, cible->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(cible, &bas);
    QMouseEvent haut(QEvent::MouseButtonRelease, p, cible->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(cible, &haut);
    w.sync();
  }

  // The point of the grid near the top left corner of the cell of table row
  // `ligne`, column `colonne`, where the grid shows it; false when it does
  // not.
  bool pointCellule(int32_t ligne, int colonne, QPoint& p) {
    auto* grille = qobject_cast<plat::GridWidget*>(w.widgetFor("Fg2", 0));
    if (!grille) return false;
    const plat::GridControl& fg = t->grid.Fg2(0);
    for (int y = 0; y < grille->height(); ++y)
      for (int x = 0; x < grille->width(); ++x) {
        int r = 0, c = 0;
        if (!fg.hitTest(static_cast<int>(x * grille->echelleX()), static_cast<int>(y * grille->echelleY()), r, c) ||
            c != colonne || r < fg.FixedRows() || t->grid.ligneAffichee(r) != ligne)
          continue;
        p = QPoint(x + 2, y + 2);
        return true;
      }
    return false;
  }
  // A click on that cell.
  void cliquerCellule(int32_t ligne, int colonne) {
    QPoint p;
    ASSERT_TRUE(pointCellule(ligne, colonne, p)) << "row " << ligne << " column " << colonne << " is not on the screen";
    cliquerSur(w.widgetFor("Fg2", 0), p);
  }
  // What stands over the control `nom` in the window: each visible control
  // of the same parent, stacked above it, that reaches into it.
  std::vector<std::string> pardessus(const std::string& nom, int index = -1) {
    std::vector<std::string> dessus;
    const QWidget* vu = w.widgetFor(nom, index);
    if (!vu || !vu->isVisible()) return dessus;
    const QObjectList& freres = vu->parentWidget()->children();
    const qsizetype place = freres.indexOf(const_cast<QWidget*>(vu));
    for (const plat::Control& c : t->form.controls()) {
      const QWidget* autre = w.widgetFor(c.name, c.index);
      if (!autre || autre == vu || !autre->isVisible() || autre->parentWidget() != vu->parentWidget()) continue;
      const QRect r = autre->geometry();
      if (freres.indexOf(const_cast<QWidget*>(autre)) > place && r.intersects(vu->geometry()))
        dessus.push_back(c.name + "(" + std::to_string(c.index) + ") at " + std::to_string(r.left()) + ".." +
                         std::to_string(r.right()) + ", " + std::to_string(r.top()) + ".." +
                         std::to_string(r.bottom()));
    }
    return dessus;
  }

  std::string label(const char* nom, int index = -1) const {
    auto* l = qobject_cast<QLabel*>(w.widgetFor(nom, index));
    return l && l->isVisible() ? l->text().toStdString() : std::string("(hidden)");
  }
};

}  // namespace view_test
