// The menus each work screen puts within reach, tried as a user would, in
// the window: "?" and the help it shows on the durations, velocities and
// listening screens; "&Midi" on the durations screen writing the durations
// to a MIDI file, read back by python3-mido and midicsv; the velocities' key
// help kept when "Partition_Papier" opens without a score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Traduire.h"
#include "listening/EcritureMidiLecteurs.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace fs = std::filesystem;

namespace {

using Lignes = std::vector<std::string>;

bool dansLaBarre(view_test::Utilisateur& u, const std::string& titre) {
  const Lignes vues = u.barre();
  return std::find(vues.begin(), vues.end(), view_test::Utilisateur::lu(titre)) != vues.end();
}

// What a command prints on its standard output.
std::string sortie(const std::string& commande) {
  std::string s;
  FILE* p = popen(commande.c_str(), "r");
  if (!p) return s;
  char tampon[512];
  size_t n;
  while ((n = fread(tampon, 1, sizeof tampon, p)) > 0) s.append(tampon, n);
  pclose(p);
  return s;
}

// The notes of a MIDI file as "track pitch start length" in ticks, in the
// order they end, read by python3-mido.
Lignes notesParMido(const fs::path& f) {
  const std::string script =
      "import mido, sys\n"
      "f = mido.MidiFile(sys.argv[1])\n"
      "for i, t in enumerate(f.tracks):\n"
      "    now = 0; on = {}\n"
      "    for m in t:\n"
      "        now += m.time\n"
      "        if m.type == 'note_on' and m.velocity > 0: on[m.note] = now\n"
      "        elif m.type in ('note_on', 'note_off') and m.note in on:\n"
      "            d = on.pop(m.note); print(i, m.note, d, now - d)\n";
  const fs::path py = f.string() + ".py";
  {
    std::ofstream o(py);
    o << script;
  }
  std::istringstream in(sortie("/usr/bin/python3 '" + py.string() + "' '" + f.string() + "'"));
  fs::remove(py);
  Lignes v;
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The same read by midicsv: its lines "track, time, Note_on_c, channel,
// pitch, velocity" and "..., Note_off_c, ...". midicsv counts the tracks
// from 1.
Lignes notesParMidicsv(const fs::path& f) {
  std::istringstream in(sortie("/usr/bin/midicsv '" + f.string() + "'"));
  Lignes v;
  std::map<std::pair<int, int>, long> on;
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> c;
    std::istringstream ls(l);
    for (std::string x; std::getline(ls, x, ',');) c.push_back(x.substr(x.find_first_not_of(' ')));
    if (c.size() < 6 || (c[2] != "Note_on_c" && c[2] != "Note_off_c")) continue;
    const int piste = std::stoi(c[0]) - 1, hauteur = std::stoi(c[4]), velo = std::stoi(c[5]);
    const long temps = std::stol(c[1]);
    if (c[2] == "Note_on_c" && velo > 0) {
      on[{piste, hauteur}] = temps;
    } else if (on.count({piste, hauteur})) {
      const long debut = on[{piste, hauteur}];
      on.erase({piste, hauteur});
      v.push_back(std::to_string(piste) + " " + std::to_string(hauteur) + " " + std::to_string(debut) + " " +
                  std::to_string(temps - debut));
    }
  }
  return v;
}

}  // namespace

TEST(ScreenMenusWindow, TheHelpMenuShowsTheHelpOfTheScreenInUse) {
  struct Cas {
    const char* nom;
    std::function<void(view_test::Utilisateur&)> vers;  // from the start screen
    int ecran;
    // On a help page: the page, its text; else the message box's text and title.
    int page;
    std::function<std::string(const app::Texts&)> texte;
    int titre;
  };
  const std::vector<Cas> cas = {
      {"durations", [](view_test::Utilisateur& u) { u.ouvrirDurees("Valse.Dur"); }, app::EcranDurees,
       app::EcranAideDurees, [](const app::Texts& t) { return t[675] + "\r\n\r\n" + t[674]; }, 0},
      {"velocities",
       [](view_test::Utilisateur& u) {
         u.ouvrirDurees("Valse.Dur");
         u.versVelocites("Valse.Wek");
       },
       app::EcranVelocites, app::EcranAideVelocites, [](const app::Texts& t) { return t[675] + t[719]; }, 0},
      {"listening",
       [](view_test::Utilisateur& u) {
         u.ouvrirDurees("Valse.Dur");
         u.menu("mnuEcouter");
       },
       app::EcranEcoute, 0, [](const app::Texts& t) { return t[445]; }, 446},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    view_test::Utilisateur u;
    testing_support::TestApp& t = u.t;
    const app::Texts& tx = t->texts;
    // The start screen has its own help buttons.
    EXPECT_FALSE(dansLaBarre(u, "?"));
    u.ecrireValse();
    ASSERT_NO_FATAL_FAILURE(c.vers(u));
    ASSERT_EQ(t->screen.EcranCourant, c.ecran);

    t.dialogs.shown.clear();
    ASSERT_NO_FATAL_FAILURE(u.cliquerDansLaBarre("?"));
    if (c.page) {
      ASSERT_EQ(t->screen.EcranCourant, c.page);
      EXPECT_EQ(t->form.ctl("lblLabel", 0).caption, c.texte(tx));
      EXPECT_TRUE(u.w.widgetFor("lblLabel", 0)->isVisible());
      EXPECT_FALSE(u.w.widgetFor("Fg2", 0)->isVisible());
      // "?" stays in the bar, greyed, while its page is up.
      QAction* aide = u.w.actionFor("mnuAide");
      ASSERT_NE(aide, nullptr);
      EXPECT_TRUE(aide->isVisible());
      EXPECT_FALSE(aide->isEnabled());
      // OK: back on the screen, "?" ready again.
      u.cliquer(0);
      EXPECT_EQ(t->screen.EcranCourant, c.ecran);
      EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
      EXPECT_TRUE(aide->isEnabled());
      EXPECT_TRUE(dansLaBarre(u, "?"));
      // The key help beside the grid, not under it.
      QWidget* grille = u.w.widgetFor("Fg2", 0);
      QWidget* label = u.w.widgetFor("lblLabel", 0);
      ASSERT_TRUE(label && label->isVisible());
      EXPECT_GE(label->x(), grille->x() + grille->width());
      EXPECT_FALSE(t->form.ctl("lblLabel", 0).caption.empty());
    } else {
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, c.texte(tx));
      EXPECT_EQ(t.dialogs.shown[0].title, tx[c.titre]);
      EXPECT_EQ(t->screen.EcranCourant, c.ecran);
    }
  }
}

TEST(ScreenMenusWindow, TheDurationsScreenWritesAMidiFileFromItsMenu) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  const app::Texts& tx = t->texts;
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  const std::vector<std::string> avant = {t->song.table.get(5, 1), t->song.table.get(6, 1), t->song.table.get(8, 1)};

  // "&Midi", the save dialog: its title, the file's name typed, "Enregistrer".
  std::string titre;
  t.dialogs.openSaveScripts.push_back([&](plat::OpenSaveModel& m) {
    titre = m.title();
    m.nameBox = "Valse.mid";
    m.action();
  });
  t.dialogs.shown.clear();
  ASSERT_NO_FATAL_FAILURE(u.cliquerDansLaBarre(tx[338]));
  EXPECT_EQ(titre, tx[257]);
  const fs::path ecrit = u.chemin("Valse.mid");
  ASSERT_TRUE(fs::exists(ecrit)) << ::testing::PrintToString(t.dialogs.messages());
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, tx[258] + ecrit.string() + tx[259]);

  // Read back: C5 and D5 a half note each, then E5 a whole note, on track 1.
  EXPECT_EQ(midi_test::lectureExterne(ecrit), "");
  const Lignes notes = {"1 60 0 480", "1 62 480 480", "1 64 960 960"};
  EXPECT_EQ(notesParMido(ecrit), notes);
  EXPECT_EQ(notesParMidicsv(ecrit), notes);

  // Still the durations screen, on the table as typed, "&Midi" in reach.
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ((std::vector<std::string>{t->song.table.get(5, 1), t->song.table.get(6, 1), t->song.table.get(8, 1)}),
            avant);
  EXPECT_TRUE(u.w.widgetFor("Fg2", 0)->isVisible());
  EXPECT_TRUE(dansLaBarre(u, tx[338]));
}

TEST(ScreenMenusWindow, PartitionPapierWithoutAScoreLeavesEachScreenItsOwnKeyHelp) {
  struct Cas {
    const char* nom;
    bool velocites;
    bool clavier = false;  // the computer-keyboard screen
  };
  for (const Cas& c : {Cas{"durations", false}, Cas{"velocities", true}, Cas{"computer keyboard", false, true}}) {
    SCOPED_TRACE(c.nom);
    view_test::Utilisateur u;
    testing_support::TestApp& t = u.t;
    const app::Texts& tx = t->texts;
    u.ecrireValse();
    if (c.clavier) {
      u.cliquer(0);
      u.cliquer(5);
      ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
    } else {
      ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
    }
    if (c.velocites) {
      ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
    }
    const plat::Control& aide = t->form.ctl("lblLabel", 0);
    const double taille = aide.fontSize;
    const std::string texte = aide.caption;

    // The menu opened and closed: no score, the grid's key help beside it.
    EXPECT_FALSE(u.entrees(tx[793]).empty());
    EXPECT_FALSE(t->PartitionChargee);
    if (c.velocites) {
      EXPECT_EQ(aide.caption, app::aideVelocites(tx));
      EXPECT_EQ(aide.fontSize, taille);
    } else if (c.clavier) {
      EXPECT_EQ(aide.caption, texte);
      EXPECT_EQ(aide.fontSize, taille);
    } else {
      EXPECT_EQ(aide.caption, tx[186] + tx[319]);
    }
    EXPECT_TRUE(u.w.widgetFor("lblLabel", 0)->isVisible());
  }
}

// A key that changes the screen changes the menus with it, as a click does:
// F8 on the velocities grid opens the bar list, which "?" does not explain;
// the bar chosen brings the velocities screen back, and "?" with it.
TEST(ScreenMenusWindow, AKeyThatChangesTheScreenChangesTheMenus) {
  view_test::Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireValse();
  ASSERT_NO_FATAL_FAILURE(u.ouvrirDurees("Valse.Dur"));
  ASSERT_NO_FATAL_FAILURE(u.versVelocites("Valse.Wek"));
  ASSERT_TRUE(dansLaBarre(u, "?"));

  ASSERT_NO_FATAL_FAILURE(u.presser(Qt::Key_F8, QString(), 74));
  ASSERT_EQ(t->screen.EcranCourant, app::EcranListeMesuresVelocites);
  EXPECT_FALSE(dansLaBarre(u, "?"));

  // Enter on the list, where the focus went.
  QWidget* liste = u.w.widgetFor("lstFct");
  ASSERT_TRUE(liste && liste->isVisible());
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, 36, 0, 0, QString("\r"));
    QApplication::sendEvent(liste, &e);
  }
  ASSERT_EQ(t->screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(dansLaBarre(u, "?"));
}
