#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// Start-up, OK on the splash, then a work screen with unsaved work.
void onWorkScreen(TestApp& t, int screen) {
  t.startUp();
  t->cmdBoutonClick(0);
  t->screen.set(screen);
  t->song.NbreLignes = 3;
  t->song.table.set(1, 1, "P");
  t->song.Modifie = true;
}

}  // namespace

TEST(WayBack, AsksByFamilyAndYesKeepsTheWork) {
  struct Case {
    int screen;
    int text, title;
  } cases[] = {{1, 34, 36}, {29, 484, 485}, {3, 385, 386}, {13, 385, 386}, {4, 387, 388}, {10, 387, 388}};
  // Yes, or the box gone without an answer.
  for (const plat::Answer reponse : {plat::Answer::Yes, plat::Answer::Cancel})
  for (const Case& c : cases) {
    TestApp t;
    onWorkScreen(t, c.screen);
    t.dialogs.shown.clear();
    t.dialogs.answers.push_back(reponse);
    t->MenuEcran1_Click();
    ASSERT_EQ(t.dialogs.shown.size(), 1u) << c.screen;
    EXPECT_EQ(t.dialogs.shown[0].title, t->texts[c.title]) << c.screen;
    EXPECT_EQ(t.dialogs.shown[0].text.rfind(t->texts[c.text], 0), 0u) << c.screen;
    EXPECT_EQ(t.dialogs.shown[0].buttons, plat::Buttons::YesNo);
    // Yes: the screen, the song table and Modifie stay.
    EXPECT_EQ(t->screen.EcranCourant, c.screen);
    EXPECT_EQ(t->song.table.get(1, 1), "P");
    EXPECT_TRUE(t->song.Modifie);
  }
}

// "Ecran de départ" over unsaved work: Escape and the close box leave the
// save question waiting for Oui or Non; the work stays until Non.
TEST(WayBack, EscapeOrTheCloseBoxOnTheSaveQuestionLeavesNothing) {
  for (int ecran : {app::EcranSaisiePiano, app::EcranKeyPCNotes, app::EcranDurees, app::EcranVelocites}) {
    SCOPED_TRACE("screen " + std::to_string(ecran));
    TestApp t;
    onWorkScreen(t, ecran);
    t.dialogs.shown.clear();
    t.dialogs.answers = {plat::Reply::escape(), plat::Reply::closeBox(), plat::Answer::Yes};
    t->menuClick("mnuEcran1");
    EXPECT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_TRUE(t.dialogs.answers.empty()) << "the question waited for its Oui";
    EXPECT_EQ(t->screen.EcranCourant, ecran);
    EXPECT_EQ(t->song.table.get(1, 1), "P");
    EXPECT_TRUE(t->song.Modifie);

    t.dialogs.answers = {plat::Reply::escape(), plat::Answer::No};
    t->menuClick("mnuEcran1");
    EXPECT_TRUE(t.dialogs.answers.empty());
    EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
  }
}

TEST(WayBack, NoEmptiesTheSongAndBuildsTheStartScreen) {
  TestApp t;
  onWorkScreen(t, 3);
  t->song.TempoLocal.resize(3);
  t->song.TempoLocal[2] = {9, 80, 0};
  t->NomFichier = "Song";
  t.dialogs.answers.push_back(plat::Answer::No);
  t->MenuEcran1_Click();
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(t->screen.EcranRetourAide, 3);
  EXPECT_FALSE(t->song.Modifie);
  EXPECT_EQ(t->song.NbreLignes, 0);
  EXPECT_EQ(t->song.table.get(1, 1), "");
  EXPECT_EQ(t->NomFichier, "");
  // The work screen's menus go with it.
  for (const char* m : {"mnuOuvrirDur", "mnuEcouterTop", "mnuPartition", "mnuAnnuler", "mnuSynth"})
    EXPECT_FALSE(t->form.menu(m).visible) << m;
  // Leaving the durations screen empties the local tempo table.
  EXPECT_EQ(t->song.TempoLocal[1].mesure, 0);
  EXPECT_EQ(t->song.TempoLocal[2].tempo, 0);
}

TEST(WayBack, TheVelocitiesScreenKeepsItsLocalTempi) {
  TestApp t;
  onWorkScreen(t, 4);
  t.dialogs.answers.push_back(plat::Answer::No);
  t->MenuEcran1_Click();
  EXPECT_EQ(t->song.TempoLocal[1].tempo, 120);
}

TEST(WayBack, FromAHelpPageWithUnsavedWorkAsksByTheScreenUnderneath) {
  TestApp t;
  onWorkScreen(t, 3);
  t->screen.set(39);  // durations help page over the durations screen
  t.dialogs.shown.clear();
  t.dialogs.answers.push_back(plat::Answer::Yes);
  t->MenuEcran1_Click();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].title, t->texts[386]);
  EXPECT_EQ(t->screen.EcranCourant, 39);
}

// The current file is the file of the screen's kind read or written there
// (its reader or writer calls ajouterRecent), not the last path chosen in a
// dialog nor the name the work carries.
TEST(WayBack, RecordsTheCurrentFileInItsRecentList) {
  using app::App;
  struct Case {
    const char* nom;
    int screen;
    std::string chemin, nom_;  // CheminChoisi, NomFichier
    int listeEnMain;
    std::string enMain;  // the file read or written; "" none
    int liste;
    std::string attendu;  // "" : no entry
  } cases[] = {
      {"durations read", 3, "", "Song", App::RecentsDur, "/music/Song.Dur", App::RecentsDur, "/music/Song.Dur"},
      {"velocities written", 4, "", "Song", App::RecentsWek, "/music/Song.Wek", App::RecentsWek, "/music/Song.Wek"},
      {"piano file read", 1, "/m/a.Pia", "a", App::RecentsPia, "/m/a.Pia", App::RecentsPia, "/m/a.Pia"},
      {"a cancelled file dialog", 1, "", "", App::RecentsPia, "", App::RecentsPia, ""},
      {"a MIDI file chosen last", 1, "/m/x.mid", "x", App::RecentsPia, "", App::RecentsPia, ""},
      {"a file of another kind in hand", 1, "/m/k.Key", "k", App::RecentsKey, "/m/k.Key", App::RecentsPia, ""},
      {"keyboard file read", 30, "/m/k.Key", "k", App::RecentsKey, "/m/k.Key", App::RecentsKey, "/m/k.Key"},
      {"a name carried, no file", 3, "", "Song", App::RecentsDur, "", App::RecentsDur, ""},
  };
  for (const Case& c : cases) {
    TestApp t;
    onWorkScreen(t, c.screen);
    t->song.Modifie = false;
    if (!c.enMain.empty()) app::ajouterRecent(*t, c.listeEnMain, c.enMain);
    t->Recents = {};  // the lists as the settings file left them
    t->CheminChoisi = c.chemin;
    t->DossierFichier = "/music/";
    t->NomFichier = c.nom_;
    t->MenuEcran1_Click();
    std::array<std::array<std::string, 4>, 5> attendu{};
    if (!c.attendu.empty()) attendu[static_cast<size_t>(c.liste)][0] = c.attendu;
    EXPECT_EQ(t->Recents, attendu) << c.nom;
    EXPECT_EQ(t->screen.EcranCourant, 0);
    EXPECT_EQ(app::fichierEnMain(*t, c.listeEnMain), "") << c.nom << ": the start screen has no file in hand";
  }
}

TEST(WayBack, FromTheKeyboardOctavesScreenRemembersIt) {
  TestApp t;
  onWorkScreen(t, 30);
  t.dialogs.answers.push_back(plat::Answer::No);
  t->MenuEcran1_Click();
  EXPECT_EQ(t->screen.EcranRetourAide, 30);
}

TEST(WayBack, ChangedBarMarksAreSaved) {
  TestApp t;
  onWorkScreen(t, 4);
  t->song.Modifie = false;
  t->partition.ScoModifie = true;
  int saved = 0;
  testing_support::PortDoubles doubles(*t);
  doubles.EnregistrerSousSco = [&] { ++saved; };
  t->MenuEcran1_Click();
  EXPECT_EQ(saved, 1);
  // The score file's writer clears the flag once written (a failed write keeps it).
}

TEST(StartScreenHelp, KeyboardImportAndPianistHelpShowFrenchWords) {
  TestApp t;
  t.startUp();
  t->cmdBoutonClick(0);  // the splash's OK: the start screen
  const app::Texts& fr = t->texts;
  const std::string deuxLignes = "\r\n\r\n";
  struct Case {
    int bouton;
    std::vector<int> textes;  // one message box each
  } cases[] = {{6, {503}}, {14, {397, 916, 917, 918, 919, 920, 828}}, {16, {1058}}};
  for (const Case& c : cases) {
    t.dialogs.shown.clear();
    t->cmdBoutonClick(c.bouton);
    ASSERT_EQ(t.dialogs.shown.size(), c.textes.size()) << c.bouton;
    const std::string titre = t->form.ctl("cmdBouton", c.bouton - 1).caption;
    EXPECT_FALSE(titre.empty()) << c.bouton;
    for (size_t i = 0; i < c.textes.size(); ++i) {
      const int n = c.textes[i];
      EXPECT_FALSE(fr[n].empty()) << "button " << c.bouton << ", entry " << n;
      // Button 6 adds where the read-me lies.
      const std::string attendu = c.bouton == 6 ? fr[n] + deuxLignes + fr[391] : fr[n];
      EXPECT_EQ(t.dialogs.shown[i].text, attendu) << "button " << c.bouton << ", entry " << n;
      EXPECT_EQ(t.dialogs.shown[i].title, titre) << c.bouton;
    }
    // The import help leaves its five worded parts in the clipboard.
    if (c.bouton == 14) {
      EXPECT_EQ(t.dialogs.clipboard, fr[916] + deuxLignes + fr[917] + deuxLignes + fr[918] + deuxLignes +
                                         fr[919] + deuxLignes + fr[920]);
    }
  }
}
