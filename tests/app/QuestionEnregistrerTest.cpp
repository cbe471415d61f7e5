// Closing the program: unsaved work is asked about by family (Yes keeps the
// program open), the marks are saved, the devices closed, the settings
// written.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/QuestionEnregistrer.h"
#include "app/Languages.h"
#include "app/Settings.h"
#include "app/WindowFixtures.h"
#include "support/PortDoubles.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// Started, in Dutch fixture texts, so that each question is told apart.
void demarrer(TestApp& t) {
  testing_support::ecrireTableFixture(t.programDir(), "TlxTaal.nl", "NL");
  t.dialogs.languages.push_back(1);
  t->Inleiding(1200, 800);
  ASSERT_EQ(t->Langue, 1);
  t.dialogs.shown.clear();
}

bool reglagesEcrits(TestApp& t) {
  return std::filesystem::exists(t->svc.paths.settingsDir / "Trelludio.lyr");
}

}  // namespace

TEST(Closing, UnsavedWorkIsAskedAboutByFamilyAndYesKeepsTheProgramOpen) {
  struct Cas {
    std::vector<int> ecrans;  // screen changes, the last one current
    std::string texte, titre;
  };
  const std::vector<Cas> cas = {
      {{1}, "NL34\r\nNL35", "NL36"},      {{6}, "NL34\r\nNL35", "NL36"},
      {{30}, "NL484", "NL485"},           {{3}, "NL385", "NL386"},
      {{13}, "NL385", "NL386"},           {{4}, "NL387", "NL388"},
      {{11}, "NL387", "NL388"},
      // A help page or list mode over a work screen asks by that screen's family.
      {{3, 39}, "NL385", "NL386"},        {{4, 44}, "NL387", "NL388"},
      {{3, 45}, "NL385", "NL386"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE("screen " + std::to_string(c.ecrans.back()));
    TestApp t;
    demarrer(t);
    for (int e : c.ecrans) t->screen.set(e);
    t->song.Modifie = true;
    // Yes, or the box gone without an answer: the program stays open as it
    // was; then No: it closes.
    for (plat::Answer reponse : {plat::Answer::Yes, plat::Answer::Cancel, plat::Answer::No}) {
      const bool ferme = reponse == plat::Answer::No;
      t.dialogs.shown.clear();
      t.dialogs.answers.push_back(reponse);
      t->menuClick("mnuSortir");  // the window then asks to close
      EXPECT_EQ(t->demanderFermeture(), ferme);
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, c.texte);
      EXPECT_EQ(t.dialogs.shown[0].title, c.titre);
      EXPECT_EQ(t.dialogs.shown[0].buttons, plat::Buttons::YesNo);
      EXPECT_EQ(reglagesEcrits(t), ferme);
      EXPECT_EQ(t->screen.EcranCourant, c.ecrans.back());
      EXPECT_TRUE(t->song.Modifie);
    }
  }
}

// Escape and the close box answer nothing in the save question (it offers
// only Oui and Non): it stays until one of them is clicked, and the work
// goes only with Non.
TEST(Closing, EscapeOrTheCloseBoxOnTheSaveQuestionAnswersNothing) {
  for (int ecran : {app::EcranSaisiePiano, app::EcranKeyPCNotes, app::EcranDurees, app::EcranVelocites}) {
    SCOPED_TRACE("screen " + std::to_string(ecran));
    TestApp t;
    demarrer(t);
    t->screen.set(ecran);
    t->song.Modifie = true;
    t.dialogs.answers = {plat::Reply::escape(), plat::Reply::closeBox(), plat::Answer::Yes};
    t->menuClick("mnuSortir");
    EXPECT_FALSE(t->demanderFermeture()) << "the program stays open";
    EXPECT_TRUE(t.dialogs.answers.empty()) << "the question waited for its Oui";
    EXPECT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_TRUE(t->song.Modifie);
    EXPECT_FALSE(reglagesEcrits(t));

    t.dialogs.answers = {plat::Reply::escape(), plat::Answer::No};
    EXPECT_TRUE(t->demanderFermeture());
    EXPECT_TRUE(t.dialogs.answers.empty());
  }
}

TEST(Closing, FromTheStartScreenOrWithNothingUnsavedNoQuestionAndTheSettingsAreWritten) {
  TestApp t;
  demarrer(t);
  t->cmdBoutonClick(0);  // splash OK: the start screen
  ASSERT_EQ(t->screen.EcranCourant, app::EcranDepart);
  t->song.Modifie = true;  // nothing of a work screen lies under the start screen
  t->Langue = 1;
  t->DerniereImageAccueil = 9;
  t.midiOut.open(0);
  EXPECT_TRUE(t->demanderFermeture());
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_FALSE(t.midiOut.isOpen()) << "the MIDI output is closed";
  ASSERT_TRUE(reglagesEcrits(t));
  TestApp suivant;
  std::filesystem::copy_file(t->svc.paths.settingsDir / "Trelludio.lyr",
                             suivant->svc.paths.settingsDir / "Trelludio.lyr");
  app::OuvrirLyr(*suivant);
  EXPECT_EQ(suivant->Langue, 1);
  EXPECT_EQ(suivant->DerniereImageAccueil, 9);
}

TEST(Closing, TheNotepadSaveIsNamedWhenItIsAvailable) {
  TestApp t;
  demarrer(t);
  t->screen.set(app::EcranDurees);
  t->form.menu("mnuSousDurPalm").enabled = true;
  t->song.Modifie = true;
  t.dialogs.answers.push_back(plat::Answer::Yes);
  EXPECT_FALSE(t->demanderFermeture());
  EXPECT_EQ(t.dialogs.shown.at(0).text, "NL385\r\n\r\nNL603NL666");
}

TEST(Closing, APianoInputRunningBeforeTheQuestionRunsAgainAfterYes) {
  TestApp t;
  demarrer(t);
  t.midiIn.names = {"Keyboard"};
  t->midiOut.MidiInPresent = true;
  t.midiIn.open();
  t.midiIn.start();
  t->screen.set(app::EcranSaisiePiano);
  t->song.Modifie = true;
  t.midiOut.open(0);
  t.dialogs.answers.push_back(plat::Answer::Yes);
  EXPECT_FALSE(t->demanderFermeture());
  EXPECT_EQ(t.midiIn.state(), 2);
  EXPECT_TRUE(t.midiOut.isOpen()) << "nothing closed while the program stays open";

  t.dialogs.answers.push_back(plat::Answer::No);
  EXPECT_TRUE(t->demanderFermeture());
  EXPECT_EQ(t.midiIn.state(), 0) << "the input is closed when the program closes";
  EXPECT_FALSE(t.midiOut.isOpen());
}

TEST(Closing, ThePhrasePlayerStopsAndChangedMarksAreSavedEvenWhenTheProgramStaysOpen) {
  TestApp t;
  demarrer(t);
  bool enLecture = true;
  int sauvegardes = 0;
  testing_support::PortDoubles doubles(*t);
  doubles.phrasesEnLecture = [&] { return enLecture; };
  doubles.Interrompre = [&] { enLecture = false; };
  doubles.EnregistrerSousSco = [&] { ++sauvegardes; };
  t->screen.set(app::EcranPhrases);
  t->song.Modifie = true;
  t->partition.ScoModifie = true;
  t.dialogs.answers.push_back(plat::Answer::Yes);
  EXPECT_FALSE(t->demanderFermeture());
  EXPECT_FALSE(enLecture);
  EXPECT_EQ(sauvegardes, 1);
  // The score file's writer clears the flag once written (a failed write keeps it).
  EXPECT_FALSE(reglagesEcrits(t));
}

TEST(Closing, ASettingsFolderThatCannotBeWrittenDoesNotStopTheClosing) {
  TestApp t;
  demarrer(t);
  std::filesystem::remove_all(t->svc.paths.settingsDir);
  testing_support::ecrireFichier(t->svc.paths.settingsDir, "not a folder");
  EXPECT_TRUE(t->demanderFermeture());
}
