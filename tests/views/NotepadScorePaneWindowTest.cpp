// The Notepad durations import beside the scanned score, tried as a user
// would in the window: the same text of durations against the same pitches,
// with no score pages in the folder, with the song's score pages there (the
// pane opens with the *.Dur), and with the pane already beside the grid when
// the import starts. Each time the trill of the text is placed, the grid and
// the counts line show the table as the merge left it, and the *.Dur saved at
// once and after the cursor walked the grid holds that same table; the files
// of the three ways are the same files. While the merge waits at a bar at
// fault, with the pane or without, what the stop shows stands in sight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Fakes.h"
#include "score/FichierSco.h"
#include "support/TestApp.h"
#include "views/MainWindow.h"
#include "views/Utilisateur.h"

namespace {

namespace fs = std::filesystem;

using Rangees = std::vector<std::string>;  // "column 1 | column 2 | column 3"

std::string lire(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The items of a *.Dur, without their quotes.
std::vector<std::string> items(const std::string& octets) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < octets.size()) {
    size_t fin = octets.find("\r\n", i);
    if (fin == std::string::npos) fin = octets.size();
    std::string item = octets.substr(i, fin - i);
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
    v.push_back(item);
    i = fin + 2;
  }
  return v;
}

// The song-table rows a *.Dur holds: three items a row after the local
// tempi, the last three items (flats or sharps) left out.
Rangees rangeesDuFichier(const std::vector<std::string>& v) {
  Rangees r;
  size_t i = 0;
  while (i < v.size() && v[i] != "FinTempoLocal") ++i;
  for (i += 1; i + 3 < v.size(); i += 3) r.push_back(v[i] + " | " + v[i + 1] + " | " + v[i + 2]);
  return r;
}

// The trill and staccato block of a *.Dur: its items, or nothing when the
// file has none.
std::optional<std::vector<std::string>> blocTrilles(const std::vector<std::string>& v) {
  size_t i = 0;
  while (i < v.size() && v[i] != "Trille&Staccato") ++i;
  if (i == v.size()) return std::nullopt;
  std::vector<std::string> bloc;
  for (++i; i < v.size() && v[i] != "FinDeTrille&Staccato"; ++i) bloc.push_back(v[i]);
  return bloc;
}

class Utilisateur : public view_test::Utilisateur {
 public:
  using view_test::Utilisateur::Utilisateur;
  // "Valse.Dur", one track in 3/4 whose score is "Valse": bar 1 F5 G5 A5,
  // bar 2 C5 D5 E5, no durations yet.
  void ecrireValse34() {
    std::ofstream f(chemin("Valse.Dur"), std::ios::binary);
    for (const char* item : {"0", "WegNomErrorKey", "", "Staccato@4", "120", "120", "120", "60", "40", "30", "20", "15",
                             "8", "Ecouter", "1", "0", "0", "1", "0", "FinEcouter", "FichierSco", "Valse",
                             "FinFichierSco", "TempoLocal", "1", "120", "0", "FinTempoLocal", "P", "1", "", "M", "3/4",
                             "", "!", "1 / 1", "", "65 - F5", ",,,,,,,", ",,,,,,,", "67 - G5", ",,,,,,,", ",,,,,,,",
                             "69 - A5", ",,,,,,,", ",,,,,,,", "!", "2 / 2", "", "60 - C5", ",,,,,,,", ",,,,,,,",
                             "62 - D5", ",,,,,,,", ",,,,,,,", "64 - E5", ",,,,,,,", ",,,,,,,", "4", "4", "4"})
      f << '"' << item << "\"\r\n";
  }
  // The song's score: "Valse.sco" and its page picture.
  void ecrirePartition() {
    score::FichierSco sco;
    const fs::path page = chemin("Valse1.bmp");
    plat::FakePictures::writeBmp(page, 40, 60);
    sco.pages.push_back({page.string(), 0});
    ASSERT_TRUE(score::enregistrerSco(chemin("Valse.sco"), sco, score::ZoomLargeur));
  }
  // "Enregistrer sous ... *.DUR" under `nom`.
  void enregistrerDur(const std::string& nom) {
    t.dialogs.openSaveAnswers.push_back(chemin(nom));
    choisir(t->texts[327], t->texts[329]);
  }
  // A key typed on the bar list, which has the keys while it shows, or on
  // a help page's OK button, which has them there.
  void taperSurLaListe(Qt::Key key, const QString& texte, quint32 scan) { taperSur("lstFct", -1, key, texte, scan); }
  void taperSurLeBouton(Qt::Key key, const QString& texte, quint32 scan) {
    ASSERT_EQ(t->form.focus, "cmdBouton");
    taperSur("cmdBouton", 0, key, texte, scan);
  }
  void taperSur(const char* nom, int index, Qt::Key key, const QString& texte, quint32 scan) {
    QWidget* cible = w.widgetFor(nom, index);
    ASSERT_TRUE(cible && cible->isVisible()) << nom;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, key, Qt::NoModifier, scan, 0, 0, texte);
      QApplication::sendEvent(cible, &e);
      w.sync();
    }
  }
  // The first cell of the bar at fault red in the work grid, where it shows.
  bool mesureFautiveEnRouge() {
    const plat::GridControl& g = t->grid.Fg2(0);
    for (int rg = 1; rg < g.Rows() && rg <= t->grid.NbreRangeesVisibles() + 1; ++rg)
      if (t->grid.ligneAffichee(rg) == t->blocNotes.durees.LigneErreurBlocNotes) return g.cell(rg, 3).back == plat::kRed;
    return false;
  }
  // The rows the grid shows, gathered while the cursor walks the table up
  // to its first row, then down to its last, with the arrow keys.
  Rangees grilleParcourue() {
    std::map<int32_t, std::string> vues;
    const plat::GridControl& g = t->grid.Fg2(0);
    auto relever = [&] {
      for (int rg = 1; rg < g.Rows(); ++rg) {
        const int32_t r = std::atoi(g.TextMatrix(rg, 0).c_str());
        if (r >= 1 && r <= t->song.NbreLignes)
          vues[r] = g.TextMatrix(rg, 1) + " | " + g.TextMatrix(rg, 2) + " | " + g.TextMatrix(rg, 3);
      }
    };
    relever();
    for (int i = 0; i < 3 * t->song.NbreLignes && t->song.LigneCurseur > 1; ++i) {
      presser(Qt::Key_Up, QString(), 111);
      relever();
    }
    for (int i = 0; i < 3 * t->song.NbreLignes && t->song.LigneCurseur < t->song.NbreLignes; ++i) {
      presser(Qt::Key_Down, QString(), 116);
      relever();
    }
    Rangees r;
    for (const auto& [ligne, texte] : vues) r.push_back(texte);
    return r;
  }
};

}  // namespace

TEST(NotepadScorePaneWindow, TheSameTextGivesTheSameSongWithOrWithoutTheScorePaneAndIsSavedAsShown) {
  const std::string V = ",,,,,,,";
  // Bar 1 as the text times it: F5 a dotted quarter trilled with G5 in
  // thirty-seconds, A5 a quarter and an eighth less a thirty-second.
  Rangees mesure1 = {"P | 1 | ", "M | 3/4 | ", "! | 1 / 1 | "};
  for (int i = 0; i < 6; ++i) mesure1.insert(mesure1.end(), {"65 - F5 | 30 | " + V, "67 - G5 | 30 | " + V});
  mesure1.push_back("69 - A5 | 330 | " + V);
  struct Texte {
    const char* texte;
    bool finit;       // merged to its end; else the merge stops at bar 2
    Rangees rangees;  // the table the merge leaves
  };
  Rangees entier = mesure1, arrete = mesure1;
  entier.insert(entier.end(), {"! | 2 / 2 | ", "60 - C5 | 240 | " + V, "62 - D5 | 240 | " + V, "64 - E5 | 240 | " + V});
  arrete.insert(arrete.end(), {"! | 2 / 2 | ", "60 - C5 | " + V + " | " + V, "62 - D5 | " + V + " | " + V,
                               "64 - E5 | " + V + " | " + V});
  const std::vector<Texte> textes = {{"retlr+c-t\r\nrrr\r\n", true, entier}, {"retlr+c-t\r\nrr\r\n", false, arrete}};
  struct Facon {
    const char* nom;
    bool pages;          // the song's score pages stand in the folder
    bool panneauAvant;   // the *.Dur was opened first: the pane stands beside the grid
  };
  const std::vector<Facon> facons = {{"no score pages", false, false},
                                     {"score pages, the pane opened with the import's *.Dur", true, false},
                                     {"the pane beside the grid before the import", true, true}};

  for (const Texte& x : textes) {
    std::string premierAussitot, premierApres;
    for (const Facon& f : facons) {
      const std::string cas = std::string(x.texte) + " / " + f.nom;
      Utilisateur u;
      testing_support::TestApp& t = u.t;
      u.ecrireValse34();
      if (f.pages) u.ecrirePartition();
      std::ofstream(u.chemin("durees.txt"), std::ios::binary) << x.texte;
      u.cliquer(0);
      u.cliquer(7);
      if (f.panneauAvant) {
        t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
        u.menu("mnuOuvrirDur");
        ASSERT_TRUE(t->form.ctl("Picture4").visible) << cas;
      }

      // "Ouvrir ... Bloc-Notes.Dur": the *.Dur, then the text.
      t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
      t.dialogs.openSaveAnswers.push_back(u.chemin("durees.txt"));
      u.choisir(t->texts[327], t->texts[665]);
      ASSERT_EQ(t->form.ctl("Picture4").visible, f.pages) << cas;
      if (x.finit) {
        ASSERT_EQ(t.dialogs.messages().back(), t->texts[622]) << cas;
        EXPECT_FALSE(t->ModeBlocNotes) << cas;
      } else {
        ASSERT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]) << cas;
        EXPECT_TRUE(t->ModeBlocNotes) << cas;
      }

      // The counts line as the screen shows it, for the table the merge left:
      // in sight once the text went in whole.
      const std::string compteurs = t->form.ctl("lblMax").caption;
      EXPECT_EQ(compteurs.rfind(t->texts[74] + std::to_string(x.rangees.size()) + "  -  ", 0), 0u)
          << cas << ": " << compteurs;
      if (x.finit) {
        u.w.sync();
        const QWidget* max = u.w.widgetFor("lblMax");
        EXPECT_TRUE(max && max->isVisible()) << cas;
      }

      // Saved at once, then after the cursor walked the grid (what the grid
      // showed noted on the way), then saved again.
      u.enregistrerDur("Aussitot.Dur");
      const Rangees montrees = u.grilleParcourue();
      u.enregistrerDur("Apres.Dur");
      const std::string aussitot = lire(u.chemin("Aussitot.Dur")), apres = lire(u.chemin("Apres.Dur"));
      EXPECT_EQ(rangeesDuFichier(items(aussitot)), x.rangees) << cas;
      EXPECT_EQ(rangeesDuFichier(items(apres)), x.rangees) << cas;
      EXPECT_EQ(montrees, x.rangees) << cas;
      // The trill and staccato column goes with the file while the Notepad
      // mode is on, one entry a row.
      for (const std::string* octets : {&aussitot, &apres}) {
        const auto bloc = blocTrilles(items(*octets));
        EXPECT_EQ(bloc.has_value(), !x.finit) << cas;
        if (bloc) {
          EXPECT_EQ(bloc->size(), x.rangees.size()) << cas;
        }
      }
      // The same files whichever way the import went.
      if (premierAussitot.empty()) {
        premierAussitot = aussitot;
        premierApres = apres;
      } else {
        EXPECT_EQ(aussitot, premierAussitot) << cas;
        EXPECT_EQ(apres, premierApres) << cas;
      }

      // Opened again, the file shows the counts the screen showed.
      if (x.finit) {
        t.dialogs.openSaveAnswers.push_back(u.chemin("Aussitot.Dur"));
        u.menu("mnuOuvrirDur");
        EXPECT_EQ(t->form.ctl("lblMax").caption, compteurs) << cas;
      }
    }
  }
}

// While the merge waits at the bar at fault, what the stop shows stands in
// the window and in sight beside the work grid: the Notepad grid with the
// correction box over it, the counts line and the position label clear of
// the grid, of each other and of every other control shown, and, beside the
// score pane, the stop's message clear of both; at the window's usual size,
// at a small one and at the common screen sizes. So too once the user went
// to a screen that lays the durations screen out anew and came back to the
// Notepad grid: the listening screen and its return button, the bar list
// (F8) and Esc, whose hint stands in the window whole, listening given up
// with "Non" (the stop as it stood: the box has the keys, the bar at fault
// stays red), and the help page ("?"), whose OK button stands in sight and
// which Esc leaves without resuming the merge.
TEST(NotepadScorePaneWindow, AtABarAtFaultTheNotepadGridTheMessageAndTheCountsLineStandInSight) {
  struct Detour {
    const char* nom;
    void (*faire)(Utilisateur&, const std::string& cas);
    const char* endroit;  // the position label afterwards
    bool message;         // the stop's message beside the pane stays
  };
  const std::vector<Detour> detours = {
      {"at the stop", [](Utilisateur&, const std::string&) {}, "P = 1     ! =  2 / 2", true},  // the bar at fault
      {"back from the listening screen",
       [](Utilisateur& u, const std::string& cas) {
         u.menu("mnuEcouter");
         ASSERT_EQ(u.t->screen.EcranCourant, app::EcranEcoute) << cas;
         u.cliquer(0);  // "Retour encodage des durées"
         ASSERT_EQ(u.t->screen.EcranCourant, app::EcranDurees) << cas;
       },
       "P = 1     ! =  1 / 1", false},  // the bar the listening reached; the screen's labels start empty
      {"after the bar list",
       [](Utilisateur& u, const std::string& cas) {
         u.presser(Qt::Key_F8, QString(), 74);
         ASSERT_EQ(u.t->screen.EcranCourant, app::EcranListeMesuresDurees) << cas;
         // The list's hint, on the counts line: each of its lines whole on
         // one line of the label and within the window, clear of the
         // position label.
         const auto* aide = qobject_cast<const QLabel*>(u.w.widgetFor("lblMax"));
         ASSERT_TRUE(aide && aide->isVisible()) << cas;
         EXPECT_EQ(u.label("lblMax"), u.lu(u.t->texts[721])) << cas;
         const QWidget* endroit = u.w.widgetFor("lblEndroit");
         EXPECT_FALSE(endroit && endroit->isVisible() && endroit->geometry().intersects(aide->geometry()))
             << cas << ": the list's hint over the position label";
         const QFontMetrics mesure(aide->font());
         const int place = std::min(aide->width(), u.w.innerSize().width() - aide->geometry().left());
         for (const QString& ligne : aide->text().split(QRegularExpression("[\\r\\n]+"), Qt::SkipEmptyParts))
           EXPECT_LE(mesure.horizontalAdvance(ligne), place) << cas << ": \"" << ligne.toStdString() << "\" from "
                                                             << aide->geometry().left() << ", past the window's edge";
         EXPECT_LE(aide->geometry().bottom(), u.w.innerSize().height()) << cas;
         u.taperSurLaListe(Qt::Key_Escape, QStringLiteral("\x1b"), 9);
         ASSERT_EQ(u.t->screen.EcranCourant, app::EcranDurees) << cas;
       },
       "P = 1     ! =  2 / 2", false},  // the durations layout beside the pane comes back
      {"listening given up with \"Non\"",
       [](Utilisateur& u, const std::string& cas) {
         testing_support::TestApp& t = u.t;
         const bool rouge = u.mesureFautiveEnRouge();
         EXPECT_TRUE(rouge) << cas << ": the bar at fault is red at the stop";
         t.dialogs.shown.clear();
         t.dialogs.answers.push_back(plat::Answer::No);
         u.menu("mnuEcouter");
         ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees) << cas;
         ASSERT_FALSE(t.dialogs.shown.empty()) << cas;
         EXPECT_EQ(t.dialogs.shown.front().text.rfind(t->texts[969], 0), 0u) << cas << ": " << t.dialogs.shown.front().text;
         // The stop as it stood: the box has the keys, the stop's message
         // beside it, the bar at fault still red.
         EXPECT_EQ(t->form.focus, "txtPalm") << cas;
         if (!t->form.ctl("Picture4").visible) {
           EXPECT_EQ(u.label("lblLabel", 0).rfind(u.lu(t->texts[631]), 0), 0u) << cas << ": " << u.label("lblLabel", 0);
         }
         EXPECT_EQ(u.mesureFautiveEnRouge(), rouge) << cas;
       },
       "P = 1     ! =  2 / 2", true},
      {"after the help page",
       [](Utilisateur& u, const std::string& cas) {
         testing_support::TestApp& t = u.t;
         ASSERT_NO_FATAL_FAILURE(u.cliquerDansLaBarre("?"));
         ASSERT_EQ(t->screen.EcranCourant, app::EcranAideDurees) << cas;
         // The page and its OK button in sight, nothing over them.
         const QRect fenetre(QPoint(0, 0), u.w.innerSize());
         for (const auto& [nom, index] : {std::pair<const char*, int>{"cmdBouton", 0}, {"lblLabel", 0}}) {
           const QWidget* vu = u.w.widgetFor(nom, index);
           ASSERT_TRUE(vu && vu->isVisible()) << cas << ": " << nom;
           EXPECT_TRUE(fenetre.contains(vu->geometry())) << cas << ": " << nom << " outside the window";
           for (const std::string& dessus : u.pardessus(nom, index)) ADD_FAILURE() << cas << ": " << nom << " under " << dessus;
         }
         // Esc leaves it as OK does; the merge waits on.
         u.taperSurLeBouton(Qt::Key_Escape, QStringLiteral("\x1b"), 9);
         ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees) << cas;
         EXPECT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]) << cas;
         EXPECT_EQ(t->form.ctl("Picture4").visible, t->PartitionChargee) << cas;
       },
       "P = 1     ! =  2 / 2", false},  // leaving the page hides the message beside the pane
  };
  for (const Detour& detour : detours) {
    for (const bool pages : {false, true}) {
      for (const QSize taille : {QSize(1200, 860), QSize(800, 560), QSize(1366, 768), QSize(1280, 720),
                                 QSize(1920, 1080), QSize(1024, 768)}) {
        const std::string cas = std::string(detour.nom) + ", " + (pages ? "score pages" : "no score pages") + ", " +
                                std::to_string(taille.width()) + " x " + std::to_string(taille.height());
        Utilisateur u(taille);
        testing_support::TestApp& t = u.t;
        u.ecrireValse34();
        if (pages) u.ecrirePartition();
        std::ofstream(u.chemin("durees.txt"), std::ios::binary) << "rrr\r\nrr\r\n";
        u.cliquer(0);
        u.cliquer(7);
        t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
        t.dialogs.openSaveAnswers.push_back(u.chemin("durees.txt"));
        u.choisir(t->texts[327], t->texts[665]);
        ASSERT_EQ(t->blocNotes.MessageBlocNotes, t->texts[631]) << cas;
        ASSERT_EQ(t->form.ctl("Picture4").visible, pages) << cas;
        ASSERT_NO_FATAL_FAILURE(detour.faire(u, cas));
        ASSERT_TRUE(t->ModeBlocNotes) << cas;

        const QRect fenetre(QPoint(0, 0), u.w.innerSize());
        auto vu = [&](const char* nom, int index = -1) {
          const QWidget* w = u.w.widgetFor(nom, index);
          EXPECT_TRUE(w && w->isVisible()) << cas << ": " << nom;
          const QRect r = w && w->isVisible() ? w->geometry() : QRect();
          EXPECT_TRUE(fenetre.contains(r)) << cas << ": " << nom << " at " << r.left() << ".." << r.right() << ", "
                                           << r.top() << ".." << r.bottom() << ", outside the window";
          return r;
        };
        auto aLEcart = [&](const QRect& a, const char* nomA, const QRect& b, const char* nomB) {
          EXPECT_FALSE(a.intersects(b)) << cas << ": " << nomA << " " << a.top() << ".." << a.bottom() << " behind "
                                        << nomB << " " << b.top() << ".." << b.bottom();
        };
        // No visible control stands over it: none of the window's controls
        // stacked above it reaches into it.
        auto aDecouvert = [&](const char* nom) {
          for (const std::string& dessus : u.pardessus(nom)) ADD_FAILURE() << cas << ": " << nom << " under " << dessus;
        };
        const QRect grille = vu("Fg2", 1), boite = vu("txtPalm"), compteurs = vu("lblMax"), endroit = vu("lblEndroit");
        EXPECT_TRUE(grille.contains(boite))
            << cas << ": the correction box at " << boite.left() << ".." << boite.right() << ", the Notepad grid at "
            << grille.left() << ".." << grille.right();
        EXPECT_EQ(u.label("lblMax"), t->grid.ligneCompteurs()) << cas;
        EXPECT_EQ(u.label("lblEndroit"), detour.endroit) << cas;
        aLEcart(compteurs, "the counts line", grille, "the Notepad grid");
        aLEcart(endroit, "the position label", grille, "the Notepad grid");
        aLEcart(compteurs, "the counts line", endroit, "the position label");
        for (const char* nom : {"lblMax", "lblEndroit"}) aDecouvert(nom);
        if (pages && detour.message) {
          const QRect message = vu("lblMessage1");
          EXPECT_EQ(u.label("lblMessage1"), t->texts[631]) << cas;
          aLEcart(message, "the stop's message", grille, "the Notepad grid");
          aLEcart(message, "the stop's message", compteurs, "the counts line");
        }
        // A selection in the work grid says its rows on the same line, which
        // stays in sight.
        u.cliquerSur(u.w.widgetFor("Fg2", 0), QPoint(40, 40));
        u.appuyer(Qt::Key_Shift, QString(), 50, Qt::ShiftModifier);
        u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
        u.presser(Qt::Key_Down, QString(), 116, Qt::ShiftModifier);
        u.relacher(Qt::Key_Shift, QString(), 50, Qt::NoModifier);
        EXPECT_EQ(u.label("lblMax").rfind("Selection = ", 0), 0u) << cas << ": " << u.label("lblMax");
        aLEcart(vu("lblMax"), "the selection's line", grille, "the Notepad grid");
        aDecouvert("lblMax");
      }
    }
  }
}

// "Ouvrir ... *.DUR" with the pane beside the grid turns the pane's page as
// a "%" typed on the grid would; no key of the user's is pending then, so
// the user's next key is the user's: Ctrl+W lists the bars at once.
TEST(NotepadScorePaneWindow, TheFirstKeyAfterOpeningADurBesideThePaneIsTheUsers) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  u.ecrireValse34();
  u.ecrirePartition();
  u.cliquer(0);
  u.cliquer(7);
  for (int fois = 0; fois < 2; ++fois) {
    t.dialogs.openSaveAnswers.push_back(u.chemin("Valse.Dur"));
    u.menu("mnuOuvrirDur");
    ASSERT_TRUE(t->form.ctl("Picture4").visible);
  }
  ASSERT_FALSE(t->form.ctl("lstBloc").visible);
  u.presser(Qt::Key_W, QStringLiteral("\x17"), 25, Qt::ControlModifier);
  EXPECT_TRUE(t->form.ctl("lstBloc").visible);
}
