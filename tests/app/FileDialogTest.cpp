// The path helpers and the open/save dialog and folder chooser as the file
// handlers use them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Chemins.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "durations/FichierDurees.h"
#include "phrases/FichierQvx.h"
#include "pitch/FichierKey.h"
#include "pitch/FichierPia.h"
#include "pitch/SaisieFixture.h"
#include "score/FichierSco.h"
#include "support/TestApp.h"
#include "velocities/FichierWek.h"

namespace fs = std::filesystem;
using testing_support::TestApp;

namespace {

// A name typed in a save dialog and the name the writer writes, "{E}"
// standing for the writer's own extension and "{e}" for it in the other case
// (".Dur" becomes ".dUR").
struct NomTape {
  const char* quoi;
  std::string tape, ecrit;
  bool dit;  // the user is told the name written
};
const std::vector<NomTape> kNomsTapes = {
    {"a bare name", "Ave", "Ave{E}", true},
    {"the writer's extension", "Ave{E}", "Ave{E}", false},
    {"another extension", "Ave.txt", "Ave{E}", true},
    {"the extension in another case", "Ave{e}", "Ave{E}", true},
    {"several dots", "Ave.Maria.txt", "Ave{E}", true},
    {"several dots, the last one the extension", "Ave.Maria{E}", "Ave{E}", true},
    {"a trailing dot", "Ave.", "Ave{E}", true},
    {"a leading dot", ".cache", ".cache{E}", true},
    {"a leading dot and the extension", ".cache{E}", ".cache{E}", false},
    {"a leading dot and another extension", ".cache.txt", ".cache{E}", true},
    {"the extension alone is a hidden name", "{E}", "{E}{E}", true},
    {"several leading dots", "..Ave.txt", "..Ave{E}", true},
    {"a folder with a dot", "v1.2/Ave", "v1.2/Ave{E}", true},
    {"a hidden folder", ".config/Ave.txt", ".config/Ave{E}", true},
};

std::string avecExtension(std::string nom, const std::string& ext) {
  std::string autreCasse = ext;
  for (char& c : autreCasse) c = tl::lowerAscii(c) == c ? static_cast<char>(std::toupper(c)) : tl::lowerAscii(c);
  for (size_t p; (p = nom.find("{E}")) != std::string::npos;) nom.replace(p, 3, ext);
  for (size_t p; (p = nom.find("{e}")) != std::string::npos;) nom.replace(p, 3, autreCasse);
  return nom;
}

}  // namespace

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

  // A leading dot marks a hidden file: it belongs to the name.
  struct Cas {
    std::string chemin, dossier, nom;
  } cas[] = {
      {"/m/.cache.Dur", "/m/", ".cache"},
      {"/m/.cache", "/m/", ".cache"},
      {"/.m/.cache.Ave.Dur", "/.m/", ".cache"},
      {".Dur", "/gardé/", ".Dur"},
      {"/m/..Ave.Dur", "/m/", "..Ave"},
  };
  for (const Cas& c : cas) {
    nom = c.chemin;
    dossier = "/gardé/";
    app::nomEtWeg(nom, dossier);
    EXPECT_EQ(dossier, c.dossier) << c.chemin;
    EXPECT_EQ(nom, c.nom) << c.chemin;
  }
}

// Every writer with an extension of its own names a typed name alike.
TEST(PathHelpers, EveryWriterPutsItsExtensionInPlaceOfTheTypedOne) {
  struct Ecrivain {
    std::string ext;
    std::function<std::string(const std::string&, bool*)> chemin;
  };
  const std::vector<Ecrivain> ecrivains = {
      {".Dur", [](const std::string& c, bool* d) { return durations::cheminDur(c, d); }},
      {".Key", [](const std::string& c, bool* d) { return pitch::cheminKey(c, d); }},
      {".Pia", [](const std::string& c, bool* d) { return pitch::cheminPia(c, d); }},
      {".Wek", [](const std::string& c, bool* d) { return velocities::cheminWek(c, d); }},
      {".Qvx", [](const std::string& c, bool* d) { return phrases::cheminQvx(c, d); }},
      {".sco", [](const std::string& c, bool* d) { return score::cheminSco(c, d); }},
  };
  for (const Ecrivain& e : ecrivains) {
    for (const NomTape& n : kNomsTapes) {
      SCOPED_TRACE(e.ext + ": " + n.quoi);
      bool dit = !n.dit;
      EXPECT_EQ(e.chemin("/m/" + avecExtension(n.tape, e.ext), &dit), "/m/" + avecExtension(n.ecrit, e.ext));
      EXPECT_EQ(dit, n.dit);
      EXPECT_EQ(e.chemin(avecExtension(n.tape, e.ext), nullptr), avecExtension(n.ecrit, e.ext)) << "no folder";
    }
  }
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

namespace {

// The save menus whose writer puts its own extension on the name, each with
// work in hand to save.
struct Format {
  const char* menu;
  const char* written;
  std::function<void(pitch_test::Saisie&)> work;  // work in hand to save
  int recents;  // its recent-file list
  int suffixe;  // the text after the name in the message naming the file written, -1 none
  // The writer's extension.
  std::string ext() const { return std::string(written).substr(1); }
};

std::vector<Format> formatsEnregistres() {
  return {
      {"mnuSousKeyPC", "B.Key",
       [](pitch_test::Saisie& s) {
         s.taper("KCDE");
         ASSERT_GT(s.a.song.NbreLignes, 1);  // rows beyond the first: something to save
       },
       app::App::RecentsKey, -1},
      {"mnuSousDur", "B.Dur",
       [](pitch_test::Saisie& s) {
         s.t.dureesTapees({{"P", "1", ""}, {"60 - C5", "240", "240"}});
         s.a.song.Modifie = true;
       },
       app::App::RecentsDur, 1046},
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
       },
       app::App::RecentsPia, -1},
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
       },
       app::App::RecentsWek, 1046},
  };
}

}  // namespace

// Each save menu writes the chosen name up to its first "." with its own
// extension: a name typed without it, or with another, asks about the file
// that would be replaced. "Non" leaves the dialog on the name and writes
// nothing; "Oui" replaces that file, and the user is then told the name
// written.
TEST(FileDialog, ANameTypedWithoutTheExtensionAsksAboutTheFileWritten) {
  const std::vector<Format> formats = formatsEnregistres();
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

// Saved through the menus under a name typed in the dialog, the one file
// written is the file the program names afterwards: in the message about the
// name, as the file in hand and in the recent list. Up to the longest name
// the folder takes.
TEST(FileDialog, TheFileWrittenIsTheFileNamed) {
  for (const Format& f : formatsEnregistres()) {
    std::vector<NomTape> noms;
    for (const NomTape& n : kNomsTapes)
      if (n.tape.find('/') == std::string::npos) noms.push_back(n);  // typed in the name box
    // The test folders are made in the system's temporary folder.
    const long nomMax = ::pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nomMax, 4);
    const std::string long_(static_cast<size_t>(nomMax) - f.ext().size(), 'x');
    noms.push_back({"the longest name the folder takes", long_, long_ + "{E}", true});

    for (const NomTape& n : noms) {
      const std::string tape = avecExtension(n.tape, f.ext()), ecrit = avecExtension(n.ecrit, f.ext());
      SCOPED_TRACE(std::string(f.menu) + ": " + n.quoi + " (" + tape + ")");
      pitch_test::Saisie s;
      app::App& a = s.a;
      f.work(s);
      const fs::path dossier = s.t.dir.path() / "home" / "chants";
      fs::create_directories(dossier);
      a.DossierFichier = dossier.string() + "/";
      s.t.dialogs.shown.clear();
      s.t.dialogs.openSaveScripts.push_back([&](plat::OpenSaveModel& m) {
        m.nameBox = tape;
        EXPECT_EQ(m.action(), plat::OpenSaveModel::Outcome::Accepted);
      });
      a.menuClick(f.menu);

      std::vector<std::string> fichiers;
      for (const auto& e : fs::directory_iterator(dossier)) fichiers.push_back(e.path().filename().string());
      EXPECT_EQ(fichiers, std::vector<std::string>{ecrit});
      const std::string chemin = (dossier / ecrit).string();
      EXPECT_NE(tl::readWholeFile(chemin).value_or(""), "");
      const std::string message = a.texts[994] + ecrit + (f.suffixe < 0 ? std::string() : a.texts[f.suffixe]);
      EXPECT_EQ(s.t.dialogs.messages(), n.dit ? std::vector<std::string>{message} : std::vector<std::string>{});
      EXPECT_EQ(a.DossierFichier + a.NomFichier + f.ext(), chemin) << "the file in hand";
      EXPECT_EQ(a.Recents[static_cast<size_t>(f.recents)][0], chemin);
      EXPECT_EQ(a.form.menu("mnuFichierRecent", 0).caption, "1  " + ecrit.substr(0, ecrit.size() - f.ext().size()));
      EXPECT_FALSE(a.song.Modifie);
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
