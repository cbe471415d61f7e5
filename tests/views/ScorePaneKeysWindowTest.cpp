// The score pane's Ctrl+Q keys on every screen that shows the pane, typed
// as X11 delivers them: Ctrl and Q go down, then "+", "-", a digit or F5
// (their presses carry the key's character, Ctrl+"+" a "+"), then the
// releases. The pane's magnifier, systems a page or page series change when
// the pane is shown; the work never does, the pane shown, hidden or absent:
// no note a semitone up, no track changed, no bar line written or moved, no
// listening setting stepped, no part chosen. A plain Ctrl+"+" is no key of
// the pane and types no "+" either. On the computer-keyboard screen Ctrl
// with "+", "-", 4 or F5, Q not held, is the screen's own key: a semitone,
// a bar line, a flat.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/qt/QtDialogs.h"
#include "score/Partition.h"
#include "support/AttenteFil.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

enum class Ecran { Durees, Velocites, Ecoute, Clavier, Phrases };
// The score pane: shown, loaded then hidden with "%", or no score at all.
enum class Panneau { Montre, Cache, Aucun };

// One key event as X11 gives it: pressed (else released), the Qt key, the
// text the event carries, the scan code and the modifiers held.
struct Ev {
  bool bas;
  Qt::Key key;
  const char* texte;
  quint32 scan;
  Qt::KeyboardModifiers mods;
};
using Script = std::vector<Ev>;

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kMaj = Qt::ShiftModifier, kAucun = Qt::NoModifier;

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Script fois(int n, const Script& s) {
  Script r;
  for (int i = 0; i < n; ++i) r = r + s;
  return r;
}

// "+" is the shifted "=" key: Shift goes down, then the key.
Script plus(Qt::KeyboardModifiers autres) {
  const Qt::KeyboardModifiers m = autres | kMaj;
  return {{true, Qt::Key_Shift, "", 50, m},
          {true, Qt::Key_Plus, "+", 21, m},
          {false, Qt::Key_Plus, "+", 21, m},
          {false, Qt::Key_Shift, "", 50, autres}};
}
// The main keyboard's "-" key.
Script moins(Qt::KeyboardModifiers m) {
  return {{true, Qt::Key_Minus, "-", 20, m}, {false, Qt::Key_Minus, "-", 20, m}};
}
Script touche(Qt::Key key, const char* texte, quint32 scan, Qt::KeyboardModifiers m) {
  return {{true, key, texte, scan, m}, {false, key, texte, scan, m}};
}
// Ctrl and Q held around `dedans`.
Script ctrlQ(const Script& dedans) {
  return Script{{true, Qt::Key_Control, "", 37, kCtrl}, {true, Qt::Key_Q, "\x11", 24, kCtrl}} + dedans +
         Script{{false, Qt::Key_Q, "\x11", 24, kCtrl}, {false, Qt::Key_Control, "", 37, kAucun}};
}
// Ctrl+Q, then Ctrl let go while Q stays down around `dedans`: its keys
// come without Ctrl.
Script qTenu(const Script& dedans) {
  return Script{{true, Qt::Key_Control, "", 37, kCtrl},
                {true, Qt::Key_Q, "\x11", 24, kCtrl},
                {false, Qt::Key_Control, "", 37, kAucun}} +
         dedans + Script{{false, Qt::Key_Q, "q", 24, kAucun}};
}
Script ctrl(const Script& dedans) {
  return Script{{true, Qt::Key_Control, "", 37, kCtrl}} + dedans + Script{{false, Qt::Key_Control, "", 37, kAucun}};
}

class Poste : public view_test::Utilisateur {
 public:
  // A track in 4/4: F5 and G5, then E5 in bar 2.
  void ecrireChanson() {
    ecrireDur("Zoom.Dur",
              {"P",       "1",   "",    "M",       "4/4", "",    "K#0", "",      "", "!",       "1 / 1", "",
               "65 - F5", "480", "480", "67 - G5", "480", "480", "!",   "2 / 2", "", "64 - E5", "960",   "960"});
  }
  bool panneauVu() {
    w.sync();
    QWidget* p = w.widgetFor("Picture4");
    return p && p->isVisible();
  }

  void preparer(Ecran e, Panneau p) {
    const bool partition = p != Panneau::Aucun;
    ecrireChanson();
    switch (e) {
      case Ecran::Durees:
        ASSERT_NO_FATAL_FAILURE(ouvrirDurees("Zoom.Dur"));
        if (partition) {
          ASSERT_NO_FATAL_FAILURE(ouvrirPartition());
        }
        break;
      case Ecran::Velocites:
      case Ecran::Phrases:
        ASSERT_NO_FATAL_FAILURE(ouvrirDurees("Zoom.Dur"));
        if (partition) {
          ASSERT_NO_FATAL_FAILURE(ouvrirPartition());
        }
        ASSERT_NO_FATAL_FAILURE(versVelocites("Zoom.Wek"));
        if (e == Ecran::Phrases) {
          menu("mnuPhrases");
          ASSERT_EQ(t->screen.EcranCourant, app::EcranPhrases);
        }
        break;
      case Ecran::Ecoute:
        ASSERT_NO_FATAL_FAILURE(ouvrirDurees("Zoom.Dur"));
        if (partition) {
          ASSERT_NO_FATAL_FAILURE(ouvrirPartition());
        }
        menu("mnuEcouter");
        ASSERT_EQ(t->screen.EcranCourant, app::EcranEcoute);
        ASSERT_NO_FATAL_FAILURE(premierePiste());
        break;
      case Ecran::Clavier:
        ASSERT_NO_FATAL_FAILURE(versClavier());
        taper("k");  // a key signature, then F and G
        taper("f");
        taper("g");
        ASSERT_EQ(t->song.NbreLignes, 4);
        if (partition) {
          ASSERT_NO_FATAL_FAILURE(ouvrirPartition());
        }
        break;
    }
    if (p == Panneau::Cache) {
      ASSERT_TRUE(panneauVu());
      presser(Qt::Key_Percent, "%", 48, kMaj);  // the "%" of the "ù" key
    }
    ASSERT_EQ(panneauVu(), p == Panneau::Montre);
  }

  // The listening grid's cursor moved with the arrow keys to track 1's
  // velocity offset.
  void premierePiste() {
    const plat::GridControl& g = t->grid.Fg2(0);
    for (int i = 0; i < 30 && g.Row() != 1; ++i)
      presser(g.Row() > 1 ? Qt::Key_Up : Qt::Key_Down, QString(), g.Row() > 1 ? 111 : 116);
    for (int i = 0; i < 10 && g.Col() != 1; ++i)
      presser(g.Col() > 1 ? Qt::Key_Left : Qt::Key_Right, QString(), g.Col() > 1 ? 113 : 114);
    ASSERT_EQ(g.Row(), 1);
    ASSERT_EQ(g.Col(), 1);
  }

  // The cursor moved with the arrow keys to the first row whose column
  // `colonneNote` begins with `note`, then to column `colonne`.
  void allerANote(int colonneNote, const char* note, int colonne) {
    const tl::Song& s = t->song;
    int32_t ligne = 0;
    for (int32_t r = 1; r <= s.NbreLignes && ligne == 0; ++r)
      if (s.table.get(r, colonneNote).starts_with(note)) ligne = r;
    ASSERT_GT(ligne, 0) << note;
    allerA(ligne, colonne);
  }

  void jouer(const Script& s) {
    for (const Ev& e : s) {
      if (e.bas) appuyer(e.key, QString::fromLatin1(e.texte), e.scan, e.mods);
      else relacher(e.key, QString::fromLatin1(e.texte), e.scan, e.mods);
    }
  }

  // The work as the user could find it changed: the song table, the
  // listening settings and local tempi, the phrases screen's rows and part,
  // the "modified" flag, and the beeps of a refused key.
  std::vector<std::string> travail() {
    std::vector<std::string> v;
    const tl::Song& s = t->song;
    for (int32_t r = 0; r <= s.NbreLignes + 1; ++r)
      for (int c = 0; c < s.table.columns(); ++c)
        v.push_back(std::to_string(r) + "," + std::to_string(c) + " " + s.table.get(r, c));
    v.push_back("rows " + std::to_string(s.NbreLignes));
    for (const tl::ReglagesEcoutePiste& r : s.ReglagesEcoute)
      v.push_back("listening " + std::to_string(r.canal) + " " + std::to_string(r.veloOffset) + " " +
                  std::to_string(r.transposition) + " " + std::to_string(r.programme) + " " + std::to_string(r.muet));
    for (const tl::TempoLocalEntry& e : s.TempoLocal)
      v.push_back("tempo " + std::to_string(e.mesure) + " " + std::to_string(e.tempo) + " " + std::to_string(e.rampe));
    const phrases::EtatPhrases& p = t->phrases.etat;
    for (size_t r = 1; r < p.TypeEvenement.size(); ++r)
      v.push_back("phrase row " + std::to_string(r) + " " + p.TypeEvenement[r] + " " +
                  std::to_string(p.HauteurEvenement[r]) + " " + std::to_string(p.PisteEvenement[r]));
    v.push_back("part " + p.PartieJouee);
    v.push_back(std::string("modified ") + (s.Modifie ? "yes" : "no"));
    v.push_back("beeps " + std::to_string(t.dialogs.beeps));
    return v;
  }
  std::vector<std::string> changes(const std::vector<std::string>& avant) {
    const std::vector<std::string> apres = travail();
    std::vector<std::string> v;
    for (size_t i = 0; i < std::max(avant.size(), apres.size()); ++i) {
      const std::string a = i < avant.size() ? avant[i] : "", b = i < apres.size() ? apres[i] : "";
      if (a != b) v.push_back(a + " -> " + b);
    }
    return v;
  }
};

// Where the cursor goes first: the row whose column `colonneNote` begins
// with `note`, column `colonne`; no note: where the screen leaves it.
struct Place {
  int colonneNote = 0;
  const char* note = nullptr;
  int colonne = 0;
};

// The pane's state after the keys.
struct Vue {
  double loupe = 1;
  int32_t systemes = 3;
  int32_t pages = 2;
};

struct Cas {
  std::string nom;
  Ecran ecran;
  Panneau panneau;
  Place place;
  Script touches;
  Vue vue;  // with the pane shown; hidden or absent, nothing of the pane changes
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class ScorePaneKeysWindow : public ::testing::TestWithParam<Cas> {};

TEST_P(ScorePaneKeysWindow, ThePaneKeysChangeNothingInTheWork) {
  const Cas& c = GetParam();
  Poste u;
  ASSERT_NO_FATAL_FAILURE(u.preparer(c.ecran, c.panneau));
  if (c.place.note) {
    ASSERT_NO_FATAL_FAILURE(u.allerANote(c.place.colonneNote, c.place.note, c.place.colonne));
  }
  const score::Partition& pa = u.t->partition;
  const int32_t pages = pa.NbrePages();
  const std::vector<std::string> avant = u.travail();

  u.jouer(c.touches);

  EXPECT_EQ(u.changes(avant), std::vector<std::string>{});
  EXPECT_FALSE(u.t->form.ctl("txtEdit").visible) << "no cell editor";
  EXPECT_FALSE(u.t->gridKeys.drapeaux().ModeCtrlQ) << "the release of Q ended the mode";
  const Vue attendue = c.panneau == Panneau::Montre ? c.vue : Vue{1, 3, pages};
  EXPECT_NEAR(pa.LoupePartition, attendue.loupe, 1e-6);
  EXPECT_EQ(pa.NbreSystemesPage, attendue.systemes);
  EXPECT_EQ(pa.NbrePages(), c.panneau == Panneau::Montre ? attendue.pages : pages);
}

// "+", "+", "-", "+" with Ctrl+Q held: the magnifier
// 1.2, 1.4, 1.2, 1.4.
const Script kPlusPlusMoinsPlus = ctrlQ(fois(2, plus(kCtrl)) + moins(kCtrl) + plus(kCtrl));
const Script kTroisPlus = ctrlQ(fois(3, plus(kCtrl)));
const Script kPavePlus = ctrlQ(touche(Qt::Key_Plus, "+", 86, kCtrl | Qt::KeypadModifier));
const Script kPaveMoins = ctrlQ(plus(kCtrl) + touche(Qt::Key_Minus, "-", 82, kCtrl | Qt::KeypadModifier));
// The 4 key under Ctrl types a control character on X11.
const Script kQuatre = ctrlQ(touche(Qt::Key_4, "\x1c", 13, kCtrl));
const Script kF5 = ctrlQ(touche(Qt::Key_F5, "", 71, kCtrl));
const Script kQTenuPlusMoins = qTenu(fois(2, plus(kAucun)) + moins(kAucun));
const Script kCtrlPlus = ctrl(plus(kCtrl));
const Script kCtrlMoins = ctrl(moins(kCtrl));
const Script kCtrlPavePlus = ctrl(touche(Qt::Key_Plus, "+", 86, kCtrl | Qt::KeypadModifier));
const Script kCtrlPaveMoins = ctrl(touche(Qt::Key_Minus, "-", 82, kCtrl | Qt::KeypadModifier));
const Script kCtrlQuatre = ctrl(touche(Qt::Key_4, "\x1c", 13, kCtrl));
const Script kCtrlF5 = ctrl(touche(Qt::Key_F5, "", 71, kCtrl));

const Vue kLoupe14{1.4, 3, 2}, kLoupe16{1.6, 3, 2}, kLoupe12{1.2, 3, 2}, kLoupe1{1, 3, 2}, kQuatreSystemes{1, 4, 2},
    kPageRetiree{1, 3, 1};

const Place kVeloNote{3, "65", 3}, kVeloPiste{3, "65", 1}, kDureeNote{1, "65", 1}, kClavierNote{1, "65", 1},
    kNullePart{};

std::vector<Cas> cas() {
  std::vector<Cas> v;
  auto ajouter = [&](const char* nom, Ecran e, Place p, const Script& s, Vue vue,
                     std::initializer_list<Panneau> panneaux) {
    for (Panneau pn : panneaux) {
      std::string n = std::string(nom) + (pn == Panneau::Montre  ? " pane shown"
                                          : pn == Panneau::Cache ? " pane hidden"
                                                                 : " no score");
      v.push_back(Cas{n, e, pn, p, s, vue});
    }
  };
  const auto tous = {Panneau::Montre, Panneau::Cache, Panneau::Aucun};
  const auto sansCache = {Panneau::Montre, Panneau::Aucun};

  // The velocities screen: a note and its track, by "+" and "-".
  ajouter("velocities note ctrl+Q + + - +", Ecran::Velocites, kVeloNote, kPlusPlusMoinsPlus, kLoupe14, tous);
  ajouter("velocities track ctrl+Q + + +", Ecran::Velocites, kVeloPiste, kTroisPlus, kLoupe16, tous);
  ajouter("velocities note ctrl+Q keypad +", Ecran::Velocites, kVeloNote, kPavePlus, kLoupe12, tous);
  ajouter("velocities note ctrl+Q + keypad -", Ecran::Velocites, kVeloNote, kPaveMoins, kLoupe1, tous);
  ajouter("velocities note ctrl+Q 4", Ecran::Velocites, kVeloNote, kQuatre, kQuatreSystemes, tous);
  ajouter("velocities note ctrl+Q F5", Ecran::Velocites, kVeloNote, kF5, kPageRetiree, tous);
  ajouter("velocities note Q held + + -", Ecran::Velocites, kVeloNote, kQTenuPlusMoins, kLoupe12, tous);
  ajouter("velocities note ctrl+ +", Ecran::Velocites, kVeloNote, kCtrlPlus, kLoupe1, tous);
  ajouter("velocities track ctrl+ +", Ecran::Velocites, kVeloPiste, kCtrlPlus, kLoupe1, tous);
  ajouter("velocities note ctrl+ -", Ecran::Velocites, kVeloNote, kCtrlMoins, kLoupe1, tous);

  // The durations screen: a note a semitone down, bar lines redistributed
  // by Ctrl+4, rows deleted by F5.
  ajouter("durations note ctrl+Q + + - +", Ecran::Durees, kDureeNote, kPlusPlusMoinsPlus, kLoupe14, sansCache);
  ajouter("durations note Q held + + -", Ecran::Durees, kDureeNote, kQTenuPlusMoins, kLoupe12, sansCache);
  ajouter("durations note ctrl+Q 4", Ecran::Durees, kDureeNote, kQuatre, kQuatreSystemes, sansCache);
  ajouter("durations note ctrl+Q F5", Ecran::Durees, kDureeNote, kF5, kPageRetiree, sansCache);
  ajouter("durations note ctrl+ -", Ecran::Durees, kDureeNote, kCtrlMoins, kLoupe1, sansCache);

  // The listening screen, the cursor on track 1's velocity offset: a
  // track's settings, the local tempo of F5.
  ajouter("listening track ctrl+Q + + - +", Ecran::Ecoute, kNullePart, kPlusPlusMoinsPlus, kLoupe14, tous);
  ajouter("listening track Q held + + -", Ecran::Ecoute, kNullePart, kQTenuPlusMoins, kLoupe12, tous);
  ajouter("listening ctrl+Q F5", Ecran::Ecoute, kNullePart, kF5, kPageRetiree, tous);
  ajouter("listening track ctrl+ +", Ecran::Ecoute, kNullePart, kCtrlPlus, kLoupe1, tous);

  // The computer-keyboard screen: a note a semitone up or down, a bar line
  // (4), a flat (F5). ("%" there hides the pane only to show it again.)
  // Ctrl alone with those keys is the screen's (below).
  ajouter("keyboard note ctrl+Q + + - +", Ecran::Clavier, kClavierNote, kPlusPlusMoinsPlus, kLoupe14, sansCache);
  ajouter("keyboard note Q held + + -", Ecran::Clavier, kClavierNote, kQTenuPlusMoins, kLoupe12, sansCache);
  ajouter("keyboard note ctrl+Q 4", Ecran::Clavier, kClavierNote, kQuatre, kQuatreSystemes, sansCache);
  ajouter("keyboard note ctrl+Q F5", Ecran::Clavier, kClavierNote, kF5, kPageRetiree, sansCache);

  // The phrases screen: the part list, the marks moved by F5.
  ajouter("phrases ctrl+Q + + - +", Ecran::Phrases, kNullePart, kPlusPlusMoinsPlus, kLoupe14, tous);
  ajouter("phrases Q held + + -", Ecran::Phrases, kNullePart, kQTenuPlusMoins, kLoupe12, tous);
  ajouter("phrases ctrl+Q F5", Ecran::Phrases, kNullePart, kF5, kPageRetiree, tous);
  return v;
}

// A count above 20 and F5 ask a question while Ctrl+Q is held. The user
// lets Q and Ctrl go in that box, then answers: the mode ends there as it
// does on the grid, and a plain "+" after the box is the screen's, not the
// pane's magnifier.
TEST(ScorePaneKeysQuestionWindow, QLetGoInTheQuestionEndsTheMode) {
  struct Question {
    const char* nom;
    Ecran ecran;
    Script touches;  // Ctrl and Q held, then the keys up to the question
    plat::Answer reponse;
    int32_t systemes, pages;  // what the answer leaves
  };
  const Script ctrlQBas = {{true, Qt::Key_Control, "", 37, kCtrl}, {true, Qt::Key_Q, "\x11", 24, kCtrl}};
  const Script vingtEtUn = ctrlQBas + touche(Qt::Key_2, "", 11, kCtrl) + touche(Qt::Key_1, "", 10, kCtrl);
  const Script f5 = ctrlQBas + touche(Qt::Key_F5, "", 71, kCtrl);
  const Question questions[] = {
      {"phrases, 21 systems, Yes", Ecran::Phrases, vingtEtUn, plat::Answer::Yes, 21, 2},
      {"phrases, F5, No", Ecran::Phrases, f5, plat::Answer::No, 3, 2},
      {"velocities, 21 systems, No", Ecran::Velocites, vingtEtUn, plat::Answer::No, 2, 2},
      {"durations, F5, Yes", Ecran::Durees, f5, plat::Answer::Yes, 3, 1},
  };
  for (const Question& q : questions) {
    SCOPED_TRACE(q.nom);
    Poste u;
    ASSERT_NO_FATAL_FAILURE(u.preparer(q.ecran, Panneau::Montre));
    plat::QtDialogs fenetres{&u.w};
    fenetres.beforeModal = [&u] { u.w.sync(); };
    u.t.dialogs.messageWindow = &fenetres;
    bool posee = false;
    QTimer::singleShot(0, [&] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) return;
      posee = true;
      QKeyEvent relacheQ(QEvent::KeyRelease, Qt::Key_Q, kCtrl, 24, 0, 0, "\x11");
      QApplication::sendEvent(boite, &relacheQ);
      QKeyEvent relacheCtrl(QEvent::KeyRelease, Qt::Key_Control, kAucun, 37, 0, 0, "");
      QApplication::sendEvent(boite, &relacheCtrl);
      boite->button(q.reponse == plat::Answer::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    u.jouer(q.touches);
    u.t.dialogs.messageWindow = nullptr;
    ASSERT_TRUE(posee) << "no question";
    // The window active again once the box has closed, its control with
    // the focus as before.
    u.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&u.w, testing_support::kAttenteLongueMs));
    const score::Partition& pa = u.t->partition;
    EXPECT_EQ(pa.NbreSystemesPage, q.systemes);
    EXPECT_EQ(pa.NbrePages(), q.pages);
    EXPECT_FALSE(u.t->gridKeys.drapeaux().ModeCtrlQ);
    const double loupe = pa.LoupePartition;
    u.jouer(plus(kAucun));
    EXPECT_NEAR(pa.LoupePartition, loupe, 1e-6) << "the pane took the plain +";
  }
}

// The computer-keyboard screen, the cursor on F5 (row 3): Ctrl held with
// "+", "-", 4, 8 or F5, Q not held, does what the key does without it, the
// pane shown or no score at all; the pane keeps its view. Ctrl+S writes no
// rest.
TEST(ScorePaneKeysKeyboardWindow, CtrlWithTheEntryKeysIsTheScreensOwnKey) {
  struct Touches {
    const char* nom;
    Script touches;
    std::vector<std::string> cellules;  // the song table's cells that change, "row,column text"
  };
  const std::vector<std::string> barre = {"5,0 5", "5,1 !"};
  const Touches touches[] = {
      {"ctrl+ +", kCtrlPlus, {"3,1 66  Fa#5"}},
      {"ctrl+ -", kCtrlMoins, {"3,1 64  Mi5"}},
      {"ctrl+ keypad +", kCtrlPavePlus, {"3,1 66  Fa#5"}},
      {"ctrl+ keypad -", kCtrlPaveMoins, {"3,1 64  Mi5"}},
      {"ctrl+4", kCtrlQuatre, barre},
      {"ctrl+8", ctrl(touche(Qt::Key_8, "\x7f", 17, kCtrl)), barre},
      {"ctrl+F5", kCtrlF5, {"3,1 64  Mi5"}},
      // Ctrl+S is no rest.
      {"ctrl+S", ctrl(touche(Qt::Key_S, "\x13", 39, kCtrl)), {}},
  };
  for (Panneau p : {Panneau::Montre, Panneau::Aucun})
    for (const Touches& c : touches) {
      SCOPED_TRACE(std::string(c.nom) + (p == Panneau::Montre ? " pane shown" : " no score"));
      Poste u;
      ASSERT_NO_FATAL_FAILURE(u.preparer(Ecran::Clavier, p));
      ASSERT_NO_FATAL_FAILURE(u.allerANote(kClavierNote.colonneNote, kClavierNote.note, kClavierNote.colonne));
      const tl::Song& s = u.t->song;
      auto cellules = [&s] {
        std::map<std::string, std::string> m;
        for (int32_t r = 0; r <= s.NbreLignes + 1; ++r)
          for (int col = 0; col < s.table.columns(); ++col)
            m[std::to_string(r) + "," + std::to_string(col)] = s.table.get(r, col);
        return m;
      };
      const auto avant = cellules();
      u.jouer(c.touches);
      std::vector<std::string> changees;
      for (const auto& [cle, texte] : cellules())
        if (!avant.contains(cle) ? !texte.empty() : avant.at(cle) != texte) changees.push_back(cle + " " + texte);
      EXPECT_EQ(changees, c.cellules);
      EXPECT_TRUE(s.Modifie);
      EXPECT_EQ(u.t.dialogs.beeps, 0);
      EXPECT_FALSE(u.t->gridKeys.drapeaux().ModeCtrlQ);
      EXPECT_NEAR(u.t->partition.LoupePartition, 1, 1e-6);
      EXPECT_EQ(u.t->partition.NbreSystemesPage, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScorePaneKeysWindow, ::testing::ValuesIn(cas()),
                         [](const ::testing::TestParamInfo<Cas>& i) {
                           std::string n;
                           for (char ch : i.param.nom)
                             n += ch == '+'                                 ? "plus"
                                  : ch == '-'                               ? "minus"
                                  : isalnum(static_cast<unsigned char>(ch)) ? std::string(1, ch)
                                                                            : "_";
                           return n;
                         });

}  // namespace
