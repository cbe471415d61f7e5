// Alt chords on the grid screens, typed as X11 delivers them: Alt goes down,
// the key's press carries Alt and the text of the key ("c" for Alt+C), then
// the releases. Each Alt command of the screens' key help runs on the key's
// release, and no character reaches the grid: a typed "I" would insert a
// work file, a "C" write an eighth note on the durations screen. AltGr
// characters still arrive as characters. A few Ctrl chords of the grids'
// help go alongside; every chord is typed again with its modifiers let go a
// moment before its key.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "score/Partition.h"
#include "support/AttenteFil.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

enum class Ecran { Durees, DureesPartition, Velocites, Ecoute, Clavier, ClavierOctaves };

// A key as X11 gives it, with the modifiers held: Alt for an Alt chord; the
// level-3 shift (Qt's group switch) or Ctrl+Alt for AltGr.
struct Accord {
  Qt::Key key;
  const char* texte;
  quint32 scan;
  Qt::KeyboardModifiers mods;
};

class Poste : public view_test::Utilisateur {
 public:
  std::vector<int> caracteres;  // what reached the grid's key press
  std::vector<std::string> tableAvant, grilleAvant;

  Poste() {
    // The grid's own key press, as the program installed it, watched.
    plat::GridControl& fg = t->grid.Fg2(0);
    auto car = fg.KeyPress;
    fg.KeyPress = [this, car](int& ascii) {
      caracteres.push_back(ascii);
      car(ascii);
    };
  }

  // The screen, with a song of its kind.
  void preparer(Ecran e) {
    switch (e) {
      case Ecran::Durees:
        ecrireChanson();
        ouvrirDurees("Alt.Dur");
        break;
      case Ecran::DureesPartition:
        ecrireChanson();
        ouvrirDurees("Alt.Dur");
        ouvrirPartition();
        break;
      case Ecran::Velocites:
        ecrireDur("Accord.Dur", {"P",       "1",     "", "M",       "4/4",     "",    "K#0",     "",        "",
                                 "!",       "1 / 1", "", "60 - C5", "480",     "480", "62 - D5", "480",     "480",
                                 "!",       "2 / 2", "", "62 - D5", "960",     "960", "!",       "3 / 3",   "",
                                 "60 - C5", "960",   "", "64 - E5", ",,,,,,,", "",    "67 - G5", ",,,,,,,", "960"});
        ouvrirDurees("Accord.Dur");
        versVelocites("Accord.Wek");
        break;
      case Ecran::Ecoute:
        ecrireValse();
        ouvrirDurees("Valse.Dur");
        menu("mnuEcouter");
        ASSERT_EQ(t->screen.EcranCourant, app::EcranEcoute);
        break;
      case Ecran::Clavier:
      case Ecran::ClavierOctaves:
        ASSERT_NO_FATAL_FAILURE(versClavier());
        taper("k");  // a key signature, then a note
        taper("c");
        ASSERT_EQ(t->song.NbreLignes, 3);
        if (e == Ecran::ClavierOctaves) {
          taper("e");
          cliquer("cmdRecord");
          ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCOctaves);
          taper("\r");  // on C
          ASSERT_EQ(t->song.LigneCurseur, 3);
        }
        break;
    }
  }

  // One track of three bars in 4/4: two half notes, two quarter notes a
  // half note apart, a pianist's warning, and a third bar marked wrong.
  void ecrireChanson() {
    ecrireDur("Alt.Dur",
              {"P",       "1",   "",    "M",       "4/4",   "",     "K#0", "",      "", "!",       "1 / 1", "",
               "60 - C5", "480", "480", "62 - D5", "480",   "480",  "!",   "2 / 2", "", "64 - E5", "240",   "480",
               "65 - F5", "240", "480", "!",       "3 / 3", "Mes?", "@",   "",      "", "67 - G5", "480",   "480"});
  }

  // The modifiers down, the key pressed and released, the modifiers up; or,
  // `modificateursAvant`, the modifiers let go a moment before the key.
  void accord(const Accord& a, bool modificateursAvant = false) {
    struct Modificateur {
      Qt::KeyboardModifier mod;
      Qt::Key key;
      quint32 scan;
    };
    const Modificateur ordre[] = {{Qt::ControlModifier, Qt::Key_Control, 37},
                                  {Qt::AltModifier, Qt::Key_Alt, 64},
                                  {Qt::GroupSwitchModifier, Qt::Key_AltGr, 108}};
    std::vector<Modificateur> tenus;
    Qt::KeyboardModifiers mods;
    for (const Modificateur& m : ordre) {
      if (!(a.mods & m.mod)) continue;
      mods |= m.mod;
      tenus.push_back(m);
      appuyer(m.key, QString(), m.scan, mods);
    }
    const QString texte = QString::fromUtf8(a.texte);
    appuyer(a.key, texte, a.scan, a.mods);
    if (!modificateursAvant) relacher(a.key, texte, a.scan, a.mods);
    for (auto m = tenus.rbegin(); m != tenus.rend(); ++m) {
      mods &= ~m->mod;
      relacher(m->key, QString(), m->scan, mods);
    }
    if (modificateursAvant) relacher(a.key, texte, a.scan, mods);
  }

  // The song table and the grid's cells, as text.
  std::vector<std::string> table() {
    const tl::TableGrille& g = t->song.table;
    std::vector<std::string> v;
    for (int r = 0; r <= t->song.NbreLignes + 1; ++r)
      for (int c = 0; c < g.columns(); ++c)
        v.push_back(std::to_string(r) + "," + std::to_string(c) + " " + g.get(r, c));
    return v;
  }
  std::vector<std::string> grille() {
    const plat::GridControl& g = t->grid.Fg2(0);
    std::vector<std::string> v;
    for (int r = 0; r < g.Rows(); ++r)
      for (int c = 0; c < g.Cols(); ++c) v.push_back(g.TextMatrix(r, c));
    return v;
  }
  // The cells of the song table that changed, as "row,column new text".
  std::vector<std::string> changees() {
    const std::vector<std::string> apres = table();
    std::vector<std::string> v;
    for (size_t i = 0; i < apres.size(); ++i)
      if (i >= tableAvant.size() || apres[i] != tableAvant[i]) v.push_back(apres[i]);
    return v;
  }
};

// Where the cursor stands before the chord; 0: where the screen leaves it.
struct Place {
  int32_t ligne = 0;
  int colonne = 0;
};

struct Cas {
  const char* nom;
  Ecran ecran;
  Place place;
  Accord touche;
  const char* saisie;                 // the answer to an input box, if one is asked
  std::vector<int> caracteres;        // what reaches the grid's key press (AltGr only)
  std::vector<int> textesVus;         // the texts shown in message and input boxes, in order
  std::function<void(Poste&)> effet;  // the command's effect
};

// A row of the table (a call, so that a row keeps to a line or two).
Cas cas(const char* nom, Ecran ecran, Place place, Accord touche, const char* saisie, std::vector<int> caracteres,
        std::vector<int> textesVus, std::function<void(Poste&)> effet) {
  return Cas{nom, ecran, place, touche, saisie, std::move(caracteres), std::move(textesVus), std::move(effet)};
}

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class AltChordsWindow : public ::testing::TestWithParam<Cas> {};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier, kAltGr = Qt::GroupSwitchModifier,
                                kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The chord typed on the screen of case `c`, its effect checked.
void verifier(const Cas& c, bool modificateursAvant) {
  Poste u;
  ASSERT_NO_FATAL_FAILURE(u.preparer(c.ecran));
  ASSERT_NO_FATAL_FAILURE(u.allerA(c.place.ligne, c.place.colonne));
  if (c.saisie) u.t.dialogs.inputs.push_back(c.saisie);
  u.t.dialogs.shown.clear();
  const size_t fichiers = u.t.dialogs.openSaveRequests.size();
  u.tableAvant = u.table();
  u.grilleAvant = u.grille();
  u.caracteres.clear();

  u.accord(c.touche, modificateursAvant);

  EXPECT_EQ(u.caracteres, c.caracteres);
  std::vector<std::string> vus, attendus;
  for (const auto& s : u.t.dialogs.shown) vus.push_back(s.text);
  for (int n : c.textesVus) attendus.push_back(u.t->texts[n]);
  EXPECT_EQ(vus, attendus);
  EXPECT_EQ(u.t.dialogs.openSaveRequests.size(), fichiers) << "no file dialog";
  EXPECT_FALSE(u.t->form.ctl("txtEdit").visible) << "no cell editor";
  c.effet(u);
}

TEST_P(AltChordsWindow, TheCommandRunsAndNoCharacterReachesTheGrid) { verifier(GetParam(), false); }

// Ctrl or Alt let go a moment before the letter: the letter's release is
// still the chord it went down in, not the plain letter (Ctrl+J asks for
// no row, Alt+C writes no eighth note).
TEST_P(AltChordsWindow, TheModifierLetGoBeforeTheKeyStillMakesTheChord) { verifier(GetParam(), true); }

const std::string kCrLf = "\r\n";

// Every cell but the ones a command writes stays as it was.
void tableInchangee(Poste& u) { EXPECT_TRUE(u.changees().empty()); }
// The bar numbers placed automatically on page 1: eight, the first one moved
// down (Alt+"(") or up (Alt+")") from its usual place.
void numerosPlaces(Poste& u, bool plusBas) {
  const score::Partition& p = u.t->partition;
  ASSERT_EQ(p.NbreInscriptions(), 8);
  const float y = p.marques.at(1).YInscription;
  EXPECT_TRUE(plusBas ? y > score::PlacementAuto::premierePage1 : y < score::PlacementAuto::premierePage1) << y;
  tableInchangee(u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AltChordsWindow,
    ::testing::Values(
        // The durations screen. A typed "c" would ask about column 3 and
        // write an eighth note there.
        cas("durations Alt+C marks the bar as a cadence", Ecran::Durees, {4, 3}, {Qt::Key_C, "c", 54, kAlt}, nullptr,
            {}, {}, [](Poste& u) { EXPECT_EQ(u.changees(), std::vector<std::string>{"4,1 !<>"}); }),
        cas("durations Alt+I copies the key help", Ecran::Durees, {}, {Qt::Key_I, "i", 31, kAlt}, nullptr, {}, {769},
            [](Poste& u) {
              EXPECT_EQ(u.t.dialogs.clipboard, u.t->texts[186] + kCrLf + u.t->texts[319]);
              tableInchangee(u);
            }),
        cas("durations Alt+Y copies the previous bar", Ecran::Durees, {8}, {Qt::Key_Y, "y", 29, kAlt}, nullptr, {}, {},
            [](Poste& u) {
              EXPECT_EQ(u.changees(), (std::vector<std::string>{"8,2 480", "9,2 480"}));
              EXPECT_GT(u.t->song.LigneCurseur, 9) << "on to the next bar";
            }),
        cas("durations Alt+W goes to the wrong bar", Ecran::Durees, {5}, {Qt::Key_W, "w", 25, kAlt}, nullptr, {}, {},
            [](Poste& u) {
              EXPECT_EQ(u.t->song.LigneCurseur, 11) << "the row after the bar line marked wrong";
              tableInchangee(u);
            }),
        // Ctrl+W lists the bars' totals; a plain W would go to the next
        // wrong bar. Ctrl+W types its control character.
        cas("durations Ctrl+W lists the totals", Ecran::Durees, {5}, {Qt::Key_W, "\x17", 25, kCtrl}, nullptr, {0x17},
            {},
            [](Poste& u) {
              const plat::Control& liste = u.t->form.ctl("lstBloc");
              EXPECT_TRUE(liste.visible);
              ASSERT_FALSE(liste.items.empty());
              EXPECT_EQ(liste.items[0], u.t->texts[1106]);
              EXPECT_EQ(u.t->song.LigneCurseur, 5) << "no move to a wrong bar";
              tableInchangee(u);
            }),
        cas("durations Alt+F9 compares the signatures", Ecran::Durees, {5}, {Qt::Key_F9, "", 75, kAlt}, nullptr, {},
            {894},
            [](Poste& u) {
              EXPECT_EQ(u.t->screen.EcranCourant, app::EcranRechercheMK);
              tableInchangee(u);
            }),
        cas("durations Alt+( places the bar numbers lower", Ecran::DureesPartition, {5},
            {Qt::Key_ParenLeft, "(", 14, kAlt}, "4", {}, {951}, [](Poste& u) { numerosPlaces(u, true); }),
        cas("durations Alt+) places the bar numbers higher", Ecran::DureesPartition, {5},
            {Qt::Key_ParenRight, ")", 20, kAlt}, "4", {}, {951}, [](Poste& u) { numerosPlaces(u, false); }),
        // AltGr characters arrive: "@" goes to the next pianist's warning.
        cas("durations AltGr @ is typed", Ecran::Durees, {5}, {Qt::Key_At, "@", 19, kAltGr}, nullptr, {'@'}, {},
            [](Poste& u) {
              EXPECT_EQ(u.t->song.LigneCurseur, 11);
              tableInchangee(u);
            }),
        cas("durations AltGr @ as Ctrl+Alt is typed", Ecran::Durees, {5}, {Qt::Key_At, "@", 19, kCtrlAlt}, nullptr,
            {'@'}, {},
            [](Poste& u) {
              EXPECT_EQ(u.t->song.LigneCurseur, 11);
              tableInchangee(u);
            }),

        // The velocities screen. A typed "I" would insert a *.Wek file, a
        // "(" open the cell editor.
        cas("velocities Alt+I copies the key help", Ecran::Velocites, {}, {Qt::Key_I, "i", 31, kAlt}, nullptr, {},
            {769},
            [](Poste& u) {
              const auto& t = u.t->texts;
              std::string aide = t[216] + kCrLf + t[217] + kCrLf + t[218] + t[219];
              for (int n : {220, 222, 223, 224, 225, 226, 570}) aide += kCrLf + t[n];
              EXPECT_EQ(u.t.dialogs.clipboard, aide);
              tableInchangee(u);
            }),
        cas("velocities Alt+J goes to the next switch row", Ecran::Velocites, {4}, {Qt::Key_J, "j", 44, kAlt}, nullptr,
            {}, {},
            [](Poste& u) {
              EXPECT_EQ(u.t->song.LigneCurseur, u.t->song.NbreLignes) << "none: the last row";
              tableInchangee(u);
            }),
        // Ctrl+J gives the help of the keyboard switch rows; a plain J
        // would insert two of them.
        cas("velocities Ctrl+J shows the help", Ecran::Velocites, {4}, {Qt::Key_J, "\n", 44, kCtrl}, nullptr, {'\n'},
            {1103, 1105}, tableInchangee),
        cas("velocities Alt+F9 explains selective accents", Ecran::Velocites, {}, {Qt::Key_F9, "", 75, kAlt}, nullptr,
            {}, {891, 776}, tableInchangee),
        cas("velocities Alt+F3 spreads the chord", Ecran::Velocites, {12}, {Qt::Key_F3, "", 69, kAlt}, "20", {},
            {72, 73},
            [](Poste& u) {
              EXPECT_FALSE(u.changees().empty());
              int marquees = 0;
              for (int32_t r = 1; r <= u.t->song.NbreLignes; ++r)
                marquees += !u.t->song.MarquesLigne.at(static_cast<size_t>(r)).empty();
              EXPECT_GE(marquees, 4);
            }),
        cas("velocities Alt+( without a score does nothing", Ecran::Velocites, {4}, {Qt::Key_ParenLeft, "(", 14, kAlt},
            nullptr, {}, {}, tableInchangee),

        // The listening screen: Alt+I copies no help there.
        cas("listening Alt+I does nothing", Ecran::Ecoute, {}, {Qt::Key_I, "i", 31, kAlt}, nullptr, {}, {},
            [](Poste& u) {
              tableInchangee(u);
              EXPECT_EQ(u.grille(), u.grilleAvant);
              EXPECT_TRUE(u.t.dialogs.clipboard.empty());
            }),

        // The computer-keyboard screen: N asks for a bar, Alt+N does not.
        cas("keyboard Alt+N asks nothing", Ecran::Clavier, {}, {Qt::Key_N, "n", 57, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+I does nothing", Ecran::Clavier, {}, {Qt::Key_I, "i", 31, kAlt}, nullptr, {}, {},
            [](Poste& u) {
              tableInchangee(u);
              EXPECT_TRUE(u.t.dialogs.clipboard.empty());
            }),
        // A chord with Alt types nothing into the entry: no note (Alt+F
        // and Alt+E, the latter the access key of "&Ecran de départ"), no
        // rest, track, key signature or bar line, no row deleted, no octave
        // moved.
        cas("keyboard Alt+F writes no F", Ecran::Clavier, {}, {Qt::Key_F, "f", 41, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+E writes no E", Ecran::Clavier, {}, {Qt::Key_E, "e", 26, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+V writes no B", Ecran::Clavier, {}, {Qt::Key_V, "v", 55, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+S writes no rest", Ecran::Clavier, {}, {Qt::Key_S, "s", 39, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+P starts no track", Ecran::Clavier, {}, {Qt::Key_P, "p", 33, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+K writes no key signature", Ecran::Clavier, {}, {Qt::Key_K, "k", 45, kAlt}, nullptr, {},
            {}, tableInchangee),
        cas("keyboard Alt+4 writes no bar line", Ecran::Clavier, {}, {Qt::Key_4, "4", 13, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+8 writes no bar line", Ecran::Clavier, {}, {Qt::Key_8, "8", 17, kAlt}, nullptr, {}, {},
            tableInchangee),
        cas("keyboard Alt+Backspace deletes nothing", Ecran::Clavier, {}, {Qt::Key_Backspace, "\b", 22, kAlt},
            nullptr, {}, {}, tableInchangee),
        cas("octaves Alt+X moves no octave", Ecran::ClavierOctaves, {}, {Qt::Key_X, "x", 53, kAlt}, nullptr, {},
            {}, tableInchangee),
        cas("octaves Alt+W moves no octave", Ecran::ClavierOctaves, {}, {Qt::Key_W, "w", 25, kAlt}, nullptr, {},
            {}, tableInchangee),
        cas("octaves Alt+Enter walks to no note", Ecran::ClavierOctaves, {}, {Qt::Key_Return, "\r", 36, kAlt},
            nullptr, {}, {},
            [](Poste& u) {
              tableInchangee(u);
              EXPECT_EQ(u.t->song.LigneCurseur, 3) << "still on C";
            })),
    [](const ::testing::TestParamInfo<Cas>& i) {
      std::string n = i.param.nom;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The chords typed through Qt's own key delivery, as the window system hands
// them over: the menu bar's access keys are looked up before the key reaches
// the widget with the focus. "S&ynth" shows on the durations screen, yet
// Alt+Y there copies the previous bar; Alt+N, no command of the grid there,
// still opens "F/&N/E".
TEST(AltChordsMenuBarWindow, TheGridsAltCommandsComeBeforeTheMenuBarsAccessKeys) {
  Poste u;
  ASSERT_NO_FATAL_FAILURE(u.preparer(Ecran::Durees));
  ASSERT_NO_FATAL_FAILURE(u.allerA(8, 0));
  // "S&ynth", an entry of the menu bar itself, shows on this screen.
  int synth = 0;
  for (QAction* a : u.w.menuBar()->actions()) synth += a->isVisible() && a->text() == "S&ynth";
  ASSERT_EQ(synth, 1);
  const size_t messagesAvant = u.t.dialogs.shown.size();
  u.w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&u.w, testing_support::kAttenteLongueMs));
  QWidget* grille = u.w.widgetFor("Fg2", 0);
  ASSERT_EQ(QApplication::focusWidget(), grille);
  QWindow* fenetre = u.w.windowHandle();
  auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
  u.tableAvant = u.table();

  QTest::keyClick(fenetre, Qt::Key_Y, Qt::AltModifier);
  u.w.sync();
  QMenu* ouvert = popup();
  if (ouvert) ouvert->close();
  EXPECT_EQ(ouvert, nullptr) << "a menu opened: " << Poste::lu(ouvert->title());
  EXPECT_EQ(u.t.dialogs.shown.size(), messagesAvant) << "no dialog of the MIDI devices";
  EXPECT_EQ(u.changees(), (std::vector<std::string>{"8,2 480", "9,2 480"}));

  u.tableAvant = u.table();
  QTest::keyClick(fenetre, Qt::Key_N, Qt::AltModifier);
  u.w.sync();
  ouvert = popup();
  ASSERT_NE(ouvert, nullptr) << "Alt+N opens the language menu";
  EXPECT_EQ(Poste::lu(ouvert->title()), "F/N/E");
  ouvert->close();
  EXPECT_TRUE(u.changees().empty());
}

// On the computer-keyboard screen too, through Qt's own key delivery: Alt+E
// is the access key of "&Ecran de départ", which asks about the entry not
// yet saved ("Oui" stays on the screen), and writes no E; Alt+F ("Fichier"
// has no access key) writes no F and opens nothing.
TEST(AltChordsMenuBarWindow, OnTheKeyboardScreenTheAccessKeysWorkAndWriteNoNote) {
  Poste u;
  ASSERT_NO_FATAL_FAILURE(u.preparer(Ecran::Clavier));
  ASSERT_TRUE(u.t->song.Modifie);
  u.w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&u.w, testing_support::kAttenteLongueMs));
  ASSERT_EQ(QApplication::focusWidget(), u.w.widgetFor("Fg2", 0));
  QWindow* fenetre = u.w.windowHandle();
  u.tableAvant = u.table();

  u.t.dialogs.shown.clear();
  u.t.dialogs.answers.push_back(plat::Answer::Yes);
  QTest::keyClick(fenetre, Qt::Key_E, Qt::AltModifier);
  u.w.sync();
  ASSERT_EQ(u.t.dialogs.shown.size(), 1u) << "the question of \"Ecran de départ\"";
  EXPECT_EQ(u.t->screen.EcranCourant, app::EcranKeyPCNotes);
  EXPECT_TRUE(u.changees().empty());

  QTest::keyClick(fenetre, Qt::Key_F, Qt::AltModifier);
  u.w.sync();
  QMenu* ouvert = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (ouvert) ouvert->close();
  EXPECT_EQ(ouvert, nullptr);
  EXPECT_EQ(u.t.dialogs.shown.size(), 1u);
  EXPECT_TRUE(u.changees().empty());
  EXPECT_EQ(u.t->song.NbreLignes, 3);
}

// In the cell editor too: a value typed, then Alt+C and Alt+I, then the rest
// of the value; the chords typed nothing into it.
TEST(AltChordsEditorWindow, AnAltChordTypesNothingInTheCellEditor) {
  Poste u;
  ASSERT_NO_FATAL_FAILURE(u.preparer(Ecran::Velocites));
  ASSERT_NO_FATAL_FAILURE(u.allerA(4, 4));
  u.taper("6");
  ASSERT_TRUE(u.t->form.ctl("txtEdit").visible);
  u.t.dialogs.shown.clear();
  u.accord({Qt::Key_C, "c", 54, kAlt});
  u.accord({Qt::Key_I, "i", 31, kAlt});
  EXPECT_EQ(u.t->form.ctl("txtEdit").caption, "6");
  EXPECT_TRUE(u.t.dialogs.shown.empty());
  u.taper("0\r");
  EXPECT_EQ(u.t->song.table.get(4, 4), "60");
}

}  // namespace
