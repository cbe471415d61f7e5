// The path helpers and the open/save dialog and folder chooser as the file
// handlers use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Chemins.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;
using testing_support::TestApp;

TEST(PathHelpers, SplitAPathIntoFolderAndBareName) {
  std::string nom = "/Mes.docs/Ave.Maria.Dur", dossier = "/ailleurs/";
  app::nomEtWeg(nom, dossier);
  EXPECT_EQ(dossier, "/Mes.docs/");
  EXPECT_EQ(nom, "Ave");
  nom = "Chant";
  app::nomEtWeg(nom, dossier);
  EXPECT_EQ(dossier, "/Mes.docs/");  // no folder: unchanged
  EXPECT_EQ(nom, "Chant");

  std::string t = "/a/b/Song.Dur";
  app::rienQueLeNom(t);
  EXPECT_EQ(t, "Song.Dur");
  t = "Song.Dur";
  app::rienQueLeNom(t);
  EXPECT_EQ(t, "Song.Dur");

  EXPECT_EQ(app::horsFilename("/a/b/Song.Dur"), "/a/b");
  EXPECT_EQ(app::horsFilename("Song.Dur"), "");
  EXPECT_EQ(app::horsFilename(""), "");
  EXPECT_EQ(app::dossierDe("/a/b/Song.Dur"), "/a/b/");
}

TEST(PathHelpers, FirstFolderIsTheHomeFolder) {
  TestApp t;
  t->DossierFichier.clear();
  t->FirstWeg();
  EXPECT_EQ(t->DossierFichier, (t.dir.path() / "home").string());
  t->DossierFichier = "/gardé/";
  t->FirstWeg();
  EXPECT_EQ(t->DossierFichier, "/gardé/");
  EXPECT_EQ(app::premierDossier("", "/no/such/home"), "/");
}

TEST(FileDialog, TheUsualSequenceFillsTheRequestAndTakesTheResult) {
  TestApp t;
  t.startUp();
  t.dialogs.openSaveAnswers.push_back("/musique/chants/Air.Dur");
  t->DossierFichier.clear();
  EXPECT_EQ(t->dialogueFichier("Titre", "Ouvrir", "&*.Dur", "", false), "/musique/chants/Air.Dur");
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  const plat::OpenSaveRequest& r = t.dialogs.openSaveRequests[0];
  EXPECT_EQ(r.title, "Titre");
  EXPECT_EQ(r.button, "Ouvrir");
  EXPECT_EQ(r.filter, "&*.Dur");
  EXPECT_EQ(r.folder, (t.dir.path() / "home").string());
  EXPECT_EQ(t->CheminChoisi, "/musique/chants/Air.Dur");
  EXPECT_EQ(t->DossierChoisi, "/musique/chants/");
  EXPECT_EQ(t->DossierFichier, "/musique/chants/");
  EXPECT_EQ(t->HorsFilename(), "/musique/chants");

  // Cancelled: no path, the folder stays.
  EXPECT_EQ(t->dialogueFichier("Titre", "Ouvrir", "&*.Dur"), "");
  EXPECT_EQ(t->CheminChoisi, "");
  EXPECT_EQ(t->DossierFichier, "/musique/chants/");
}

TEST(FileDialog, ProposedPathSetsTheFolderAndProposesTheBareName) {
  TestApp t;
  t.startUp();
  t->ParametresDialogue.name = "/A/B/Song.Dur";
  t->afficherOpenSave();
  EXPECT_EQ(t->DossierFichier, "/A/B/");
  EXPECT_EQ(t->NomFichier, "Song");
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.openSaveRequests[0].name, "Song");
}

TEST(FileDialog, NewFolderModeReturnsToTheScreenBefore) {
  TestApp t;
  t.startUp();
  t->screen.set(app::EcranDurees);
  t->DossierFichier = t.dir.path().string() + "/";
  int pendant = -1;
  t.dialogs.openSaveScripts.push_back([&](plat::OpenSaveModel& m) {
    m.newFolder();
    pendant = t->screen.EcranCourant;
    m.cancel();
  });
  EXPECT_EQ(t->dialogueFichier("T", "Enregistrer", "&*.Dur", "Song", true), "");
  EXPECT_EQ(pendant, app::EcranNouveauDossier);
  EXPECT_EQ(t->screen.EcranPrecedent, app::EcranDurees);
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);

  // The dialog closed while still in the mode: back to the screen too.
  t.dialogs.openSaveScripts.push_back([&](plat::OpenSaveModel& m) { m.newFolder(); });
  EXPECT_EQ(t->dialogueFichier("T", "Enregistrer", "&*.Dur", "Song", true), "");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);

  // A folder made, then a name saved in it.
  t.dialogs.openSaveScripts.push_back([&](plat::OpenSaveModel& m) {
    m.newFolder();
    m.nameBox = "Neuf";
    m.action();
    m.nameBox = "Song.Dur";
    m.action();
  });
  EXPECT_EQ(t->dialogueFichier("T", "Enregistrer", "&*.Dur", "Song", true),
            t.dir.path().string() + "/Neuf/Song.Dur");
  EXPECT_EQ(t->DossierFichier, t.dir.path().string() + "/Neuf/");
  EXPECT_EQ(t->screen.EcranCourant, app::EcranDurees);
}

TEST(FileDialog, ReplacingAnExistingFileAsksThroughTheDialogs) {
  TestApp t;
  t.startUp();
  std::ofstream(t.dir.path() / "Air.Dur") << "x";
  t->DossierFichier = t.dir.path().string() + "/";
  const size_t avant = t.dialogs.shown.size();
  t.dialogs.answers.push_back(plat::Answer::No);
  t.dialogs.openSaveScripts.push_back([](plat::OpenSaveModel& m) { m.action(); });
  EXPECT_EQ(t->dialogueFichier("T", "Enregistrer", "&*.Dur", "Air", true), "");
  ASSERT_EQ(t.dialogs.shown.size(), avant + 2);  // the dialog, then the question
  EXPECT_EQ(t.dialogs.shown.back().buttons, plat::Buttons::YesNo);
  // The work file in hand is written over without a question.
  t.dialogs.openSaveScripts.push_back([](plat::OpenSaveModel& m) { m.action(); });
  EXPECT_EQ(t->dialogueFichier("T", "Enregistrer", "&*.Dur", "Air", true, (t.dir.path() / "Air.Dur").string()),
            (t.dir.path() / "Air.Dur").string());
  EXPECT_EQ(t.dialogs.shown.size(), avant + 3);
}

TEST(FolderChooser, SetsTheFolderOrTheCancelledFlag) {
  TestApp t;
  t.startUp();
  t.dialogs.folderAnswers.push_back(std::string("/musique"));
  t->afficherDirList("Nouveau dossier", "Choisissez", "&OK");
  EXPECT_FALSE(t->DirListAnnule);
  EXPECT_EQ(t->DossierDirList, "/musique");
  ASSERT_EQ(t.dialogs.dirListRequests.size(), 1u);
  EXPECT_EQ(t.dialogs.dirListRequests[0].caption, "Nouveau dossier");
  t->afficherDirList("Nouveau dossier", "Choisissez");
  EXPECT_TRUE(t->DirListAnnule);
  EXPECT_EQ(t->DossierDirList, "/musique");
  EXPECT_EQ(t.dialogs.dirListRequests[1].folder, "/musique");
}
