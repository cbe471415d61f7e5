// The Notepad note-letters import on the computer-keyboard screens, tried at
// the window: its File-menu entry on the three stages, the title of its
// dialog, the question about work not saved asked from a later stage as
// "Nouveau" asks it, the list of the text clear of the position label on a
// small and on a large window, and the letters replayed saved as *.Key at
// once.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/OpenSave.h"
#include "views/Utilisateur.h"

namespace {

using view_test::Utilisateur;

// A text of note letters in the home folder: a key signature, then more
// bars than the list shows at once.
std::string ecrireLettres(Utilisateur& u) {
  const std::string chemin = u.chemin("lettres.txt");
  std::ofstream(chemin, std::ios::binary)
      << "k+1\r\nfga\r\nbcd\r\nefg\r\nabc\r\nde\r\nfg\r\nccc\r\nddd\r\neee\r\nfff\r\nggg\r\n";
  return chemin;
}

void versLettres(Utilisateur& u) {
  u.cliquer(0);  // the start screen
  u.cliquer(5);  // pitches with the computer keyboard
  ASSERT_EQ(u.t->screen.EcranCourant, app::EcranKeyPCNotes);
}

bool entreeVue(Utilisateur& u) {
  const std::vector<std::string> vues = u.entrees(u.t->texts[327]);
  return std::find(vues.begin(), vues.end(), Utilisateur::lu(u.t->texts[668])) != vues.end();
}

// Where a control's widget stands in the window's canvas.
QRect place(Utilisateur& u, const char* nom) {
  QWidget* w = u.w.widgetFor(nom);
  if (!w || !w->isVisible()) return {};
  return QRect(w->mapTo(u.w.centralWidget(), QPoint(0, 0)), w->size());
}

}  // namespace

TEST(KeyboardNotepadWindow, TheListOfTheTextStandsClearOfThePositionLabel) {
  for (const QSize taille : {QSize(800, 560), QSize(1600, 1000)}) {
    SCOPED_TRACE(std::to_string(taille.width()) + " x " + std::to_string(taille.height()));
    Utilisateur u(taille);
    versLettres(u);
    const std::string texte = ecrireLettres(u);
    u.t.dialogs.openSaveAnswers.push_back(texte);
    u.choisir(u.t->texts[327], u.t->texts[668]);
    ASSERT_EQ(u.t->screen.EcranCourant, app::EcranKeyPCNotes);

    // The entry chosen again: the list of the text stands beside the grid
    // while the dialog is open, the window drawn as the program draws it
    // before a dialog.
    QRect liste, endroit, fenetre;
    u.t.dialogs.openSaveScripts.push_back([&](plat::OpenSaveModel& m) {
      u.w.sync();
      liste = place(u, "lstBloc");
      endroit = place(u, "lblEndroit");
      fenetre = u.w.centralWidget()->rect();
      m.cancel();
    });
    u.choisir(u.t->texts[327], u.t->texts[668]);
    ASSERT_FALSE(liste.isEmpty()) << "the list is shown";
    ASSERT_FALSE(endroit.isEmpty()) << "the position label is shown";
    EXPECT_FALSE(liste.intersects(endroit)) << "list (" << liste.x() << ", " << liste.y() << ") " << liste.width()
                                            << " x " << liste.height() << ", label (" << endroit.x() << ", "
                                            << endroit.y() << ") " << endroit.width() << " x " << endroit.height();
    EXPECT_TRUE(fenetre.contains(liste)) << "the list lies within the window";
  }
}

TEST(KeyboardNotepadWindow, TheLettersTextIsOfferedOnTheThreeStagesAndAsksBeforeReplacingTheEntry) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  versLettres(u);
  EXPECT_TRUE(entreeVue(u)) << "the letters stage";
  // Some work typed on the letters stage: a key signature, two notes.
  u.taper("kcd");
  ASSERT_TRUE(t->song.Modifie);
  const int32_t lignes = t->song.NbreLignes;
  u.cliquer("cmdRecord");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCOctaves);
  EXPECT_TRUE(entreeVue(u)) << "the octaves stage";
  u.cliquer("cmdRecord");
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCAccords);
  EXPECT_TRUE(entreeVue(u)) << "the chords stage";
  const std::string aideAccords = u.label("lblLabel", 0);

  // From the chords stage, the work kept to be saved first: the entry, the
  // stage and its help stay.
  const std::string texte = ecrireLettres(u);
  t.dialogs.openSaveAnswers.push_back(texte);
  t.dialogs.answers.push_back(plat::Answer::Yes);
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[668]);
  ASSERT_FALSE(t.dialogs.openSaveRequests.empty());
  EXPECT_EQ(t.dialogs.openSaveRequests.back().title, t->texts[668]) << "the dialog of the letters text";
  ASSERT_EQ(t.dialogs.messages().size(), 1u);
  EXPECT_EQ(t.dialogs.shown.back().text, t->texts[484]);
  EXPECT_EQ(t.dialogs.shown.back().title, t->texts[485]);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranKeyPCAccords);
  EXPECT_EQ(t->song.NbreLignes, lignes);
  EXPECT_TRUE(t->song.Modifie);
  EXPECT_EQ(u.label("lblLabel", 0), aideAccords);
  EXPECT_TRUE(place(u, "lstBloc").isEmpty()) << "the list hidden again";
  EXPECT_FALSE(t->ModeBlocNotes);

  // The work given up: a new letters entry from the text.
  t.dialogs.openSaveAnswers.push_back(texte);
  t.dialogs.answers.push_back(plat::Answer::No);
  t.dialogs.shown.clear();
  u.choisir(t->texts[327], t->texts[668]);
  const std::vector<std::string> messages = t.dialogs.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), t->texts[484]);
  EXPECT_EQ(messages.back(), t->texts[606]);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  EXPECT_EQ(u.label("lblLabel", 0), t->texts[538]);
  const auto& h = t->etatKeyPC.entrees.HauteurEvenement;
  ASSERT_GT(h.size(), 3u);
  EXPECT_EQ(h[1], -11);
  EXPECT_EQ(h[2], -44);
  EXPECT_GT(h[3], 0) << "F, the first note of the text";
}

TEST(KeyboardNotepadWindow, TheLettersJustReplayedAreSavedFromTheFileMenu) {
  Utilisateur u;
  testing_support::TestApp& t = u.t;
  versLettres(u);
  u.t.dialogs.openSaveAnswers.push_back(ecrireLettres(u));
  u.choisir(t->texts[327], t->texts[668]);
  ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
  ASSERT_TRUE(t->song.Modifie);

  // At once, the cursor still on the first row: the save dialog, the file.
  t.dialogs.openSaveRequests.clear();
  t.dialogs.beeps = 0;
  t.dialogs.openSaveAnswers.push_back(u.chemin("lettres.Key"));
  u.menu("mnuSousKeyPC");
  EXPECT_EQ(t.dialogs.beeps, 0);
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.openSaveRequests[0].title, t->texts[540]);
  EXPECT_TRUE(std::ifstream(u.chemin("lettres.Key")).good());
  EXPECT_FALSE(t->song.Modifie);
}

// A text with faults ends with a message that says where the list of the
// bars marked "error" is seen again: not on the letters screen, where O
// shows nothing, but beside the durations grid once "Terminer : vers
// Durees" handed the entry over, where O shows it; whether the entry was
// saved as *.Key first (its list is then kept beside it) or not.
TEST(KeyboardNotepadWindow, TheListOfFaultsIsSeenWhereTheClosingMessageSays) {
  struct Cas {
    const char* nom;
    const char* texte;
    int message;
    bool enregistree;  // the entry saved as *.Key before the hand-over
  } cas[] = {
      {"a bar with a fault", "k+1\r\nfg3\r\na\r\n", 607, false},
      {"a bar with a fault, a key signature missing", "fg3\r\na\r\n", 609, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Utilisateur u;
    testing_support::TestApp& t = u.t;
    versLettres(u);
    const std::string texte = u.chemin("fautes.txt");
    std::ofstream(texte, std::ios::binary) << c.texte;
    t.dialogs.openSaveAnswers.push_back(texte);
    t.dialogs.shown.clear();
    u.choisir(t->texts[327], t->texts[668]);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranKeyPCNotes);
    ASSERT_FALSE(t.dialogs.messages().empty());
    const std::string fin = t.dialogs.messages().back();
    ASSERT_EQ(fin, t->texts[c.message]);

    // The letters screen: the list is not there, and O does not bring it.
    EXPECT_TRUE(place(u, "lstBloc").isEmpty());
    u.presser(Qt::Key_O, "o", 32);
    EXPECT_TRUE(place(u, "lstBloc").isEmpty()) << "O shows nothing on the letters screen";
    // So the message tells the key only for where it works: beside the
    // durations grid, after the button that leads there, named as it reads.
    const std::string bouton = Utilisateur::lu(t->texts[492]);
    const size_t ouBouton = fin.find(bouton);
    ASSERT_NE(ouBouton, std::string::npos) << fin;
    const size_t ouTouche = fin.find("touche O");
    EXPECT_TRUE(ouTouche == std::string::npos || ouTouche > ouBouton) << fin;

    // As the message says: the button, the questions (no octaves given: go
    // on; the entry not saved: go on), the durations file saved.
    if (c.enregistree) {
      t.dialogs.openSaveAnswers.push_back(u.chemin("fautes.Key"));
      u.menu("mnuSousKeyPC");
      ASSERT_FALSE(t->song.Modifie);
    }
    t.dialogs.answers = {plat::Answer::No};
    if (!c.enregistree) t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.openSaveAnswers.push_back(u.chemin("fautes.Dur"));
    u.cliquer(0);
    ASSERT_EQ(t->screen.EcranCourant, app::EcranDurees);
    EXPECT_TRUE(t.dialogs.answers.empty());
    EXPECT_EQ(std::ifstream(u.chemin("fautes.blo")).good(), c.enregistree) << "kept beside the *.Key";
    EXPECT_TRUE(place(u, "lstBloc").isEmpty());
    u.presser(Qt::Key_O, "o", 32);
    ASSERT_FALSE(place(u, "lstBloc").isEmpty()) << "O shows the list beside the durations grid";
    auto* liste = qobject_cast<QListWidget*>(u.w.widgetFor("lstBloc"));
    ASSERT_NE(liste, nullptr);
    bool marquee = false;
    for (int i = 0; i < liste->count(); ++i) marquee |= liste->item(i)->text().endsWith("error");
    EXPECT_TRUE(marquee) << "the bar marked error is in the list";
    u.presser(Qt::Key_O, "o", 32);
    EXPECT_TRUE(place(u, "lstBloc").isEmpty()) << "O hides it again";
  }
}
