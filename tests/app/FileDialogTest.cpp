// The path helpers and the open/save dialog and folder chooser as the file
// handlers use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Chemins.h"
#include "common/SafeFile.h"
#include "pitch/SaisieFixture.h"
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

// Each save menu writes the chosen name up to its first "." with its own
// extension: a name typed without it, or with another, asks about the file
// that would be replaced. "Non" leaves the dialog on the name and writes
// nothing; "Oui" replaces that file, and the user is then told the name
// written.
TEST(FileDialog, ANameTypedWithoutTheExtensionAsksAboutTheFileWritten) {
  struct Format {
    const char* menu;
    const char* written;
    std::function<void(pitch_test::Saisie&)> work;  // work in hand to save
  };
  const std::vector<Format> formats = {
      {"mnuSousKeyPC", "B.Key",
       [](pitch_test::Saisie& s) {
         s.taper("KCDE");
         ASSERT_GT(s.a.song.NbreLignes, 1);  // rows beyond the first: something to save
       }},
      {"mnuSousDur", "B.Dur",
       [](pitch_test::Saisie& s) {
         s.t.dureesTapees({{"P", "1", ""}, {"60 - C5", "240", "240"}});
         s.a.song.Modifie = true;
       }},
      {"mnuSousPit", "B.Pia",
       [](pitch_test::Saisie& s) {
         app::App& a = s.a;
         a.screen.set(app::EcranSaisiePiano);
         pitch::EtatPiano& e = a.etatPiano;
         e.nouvelEnregistrement();
         e.NoteExtremeBasse = e.BorneBasse = 23;
         e.NoteExtremeHaute = e.BorneHaute = 106;
         e.NotesExtremesConnues = true;
         for (int16_t c : {60, -60, 64, -64}) e.enr.stocker(1, c);
         e.NbrePistes = 2;
         a.song.Modifie = true;
       }},
      {"mnuSousWik", "B.Wek",
       [](pitch_test::Saisie& s) {
         // Durations converted to velocities; the conversion's own save is
         // cancelled.
         s.t.dureesTapees({{"P", "", ""},
                           {"M", "4/4", ""},
                           {"K#0", "", ""},
                           {"!", "", ""},
                           {"60", "480", "480"},
                           {"62", "480", "480"},
                           {"!", "", ""},
                           {"64", "960", "960"}});
         s.t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
         s.t.dialogs.openSaveAnswers.push_back("");
         s.a.menuClick("mnuMidi");
         ASSERT_EQ(s.a.screen.EcranCourant, app::EcranVelocites);
         s.a.song.Modifie = true;
       }},
  };
  for (const Format& f : formats) {
    for (const std::string typed : {"B", "B.txt"}) {
      SCOPED_TRACE(std::string(f.menu) + " typing " + typed);
      pitch_test::Saisie s;
      app::App& a = s.a;
      const fs::path dossier = s.t.dir.path() / "home";
      const fs::path ecrit = dossier / f.written;
      std::ofstream(ecrit, std::ios::binary) << "old";
      f.work(s);
      a.DossierFichier = dossier.string() + "/";
      const std::string question =
          "Le fichier « " + std::string(f.written) + " » existe déjà.\r\nVoulez-vous le remplacer ?";
      auto enregistrerSous = [&](plat::Answer reponse) {
        s.t.dialogs.shown.clear();
        s.t.dialogs.answers = {reponse};
        s.t.dialogs.openSaveScripts.push_back([&, reponse](plat::OpenSaveModel& m) {
          m.nameBox = typed;
          const auto issue = m.action();
          EXPECT_EQ(issue, reponse == plat::Answer::Yes ? plat::OpenSaveModel::Outcome::Accepted
                                                        : plat::OpenSaveModel::Outcome::Stay);
          EXPECT_EQ(m.nameBox, typed);  // "Non": the dialog stays on the name
        });
        a.menuClick(f.menu);
        std::vector<std::string> boites;
        for (const auto& b : s.t.dialogs.shown)
          if (b.kind == "message") boites.push_back(b.text);
        return boites;
      };

      // "Non": asked about the file written; nothing written.
      std::vector<std::string> boites = enregistrerSous(plat::Answer::No);
      ASSERT_FALSE(boites.empty());
      EXPECT_EQ(boites[0], question);
      EXPECT_EQ(boites.size(), 1u);
      EXPECT_EQ(tl::readWholeFile(ecrit.string()).value_or("<absent>"), "old");
      EXPECT_FALSE(fs::exists(dossier / typed));
      EXPECT_TRUE(a.song.Modifie);

      // "Oui": replaced, then the name written is told.
      boites = enregistrerSous(plat::Answer::Yes);
      ASSERT_GE(boites.size(), 2u);
      EXPECT_EQ(boites[0], question);
      EXPECT_EQ(boites[1].rfind(a.texts[994], 0), 0u) << boites[1];
      EXPECT_NE(boites[1].find(f.written), std::string::npos) << boites[1];
      const std::string nouveau = tl::readWholeFile(ecrit.string()).value_or("<absent>");
      EXPECT_NE(nouveau, "old");
      EXPECT_NE(nouveau, "<absent>");
      EXPECT_FALSE(fs::exists(dossier / typed));
    }
  }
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
