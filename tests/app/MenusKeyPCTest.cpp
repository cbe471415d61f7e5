// The computer-keyboard entry's menus as the program is wired: saving and
// opening *.Key (dialog, recent list, questions, messages), "Nouveau", and
// the hand-over to the durations screen with its *.blo and *.Dur.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Settings.h"
#include "common/NoteNames.h"
#include "common/SafeFile.h"
#include "common/TextItems.h"
#include "pitch/FichierKey.h"
#include "pitch/SaisieFixture.h"
#include "score/FichierSco.h"
#include "velocities/TableVelocites.h"

namespace fs = std::filesystem;

namespace {

using Ligne = pitch::EntreesKeyPC::Ligne;
const std::string V = ",,,,,,,";

// One track: its start, one sharp, F sharp and G, a bar line.
const std::vector<Ligne> kExemple = {
    {-11, 0, 0, 0, 1, 1}, {-44, 1, 0, 0, 0, 0}, {66, 0, 0, 0, 0, 0}, {67, 0, 0, 0, 0, 0}, {-22, 0, 0, 0, 2, 1}};

std::string octetsExemple(const std::string& nomPartition, int octave) {
  std::string o = "1\r\n2\r\n5\r\n5\r\n";
  for (const Ligne& l : kExemple)
    for (int32_t v : l) o += std::to_string(v) + "\r\n";
  o += std::to_string(octave) + "\r\n\"FichierSco\"\r\n\"" + nomPartition + "\"\r\n\"FinFichierSco\"\r\n";
  return o;
}

struct Outils : pitch_test::Saisie {
  fs::path dossier() const { return t.dir.path() / "home"; }
  std::string chemin(const std::string& nom) const { return (dossier() / nom).string(); }
  std::string ecrire(const std::string& nom, const std::string& octets) const {
    fs::create_directories(fs::path(chemin(nom)).parent_path());
    std::ofstream(chemin(nom), std::ios::binary) << octets;
    return chemin(nom);
  }
  std::string lire(const std::string& p) const { return tl::readWholeFile(p).value_or("<absent>"); }

  // An entry in hand, as the keys leave it: the rows, the counts, changed.
  void entree(const std::vector<Ligne>& lignes, int32_t ligneCourante, int32_t pistes = 1, int32_t mesure = 2) {
    pitch::EntreesKeyPC& e = a.etatKeyPC.entrees;
    e.vider();
    const auto n = static_cast<int32_t>(lignes.size());
    for (int32_t r = 1; r <= n; ++r) e.poserLigne(r, lignes[static_cast<size_t>(r - 1)]);
    a.etatKeyPC.NbreEntreesKeyPC = n;
    a.song.NbreLignes = n;
    a.song.LigneCourante = ligneCourante;
    a.song.NbrePistes = pistes;
    a.song.NumeroMesure = mesure;
    a.song.Modifie = true;
  }
  // A *.Key holding `lignes`, opened through the menu's dialog.
  void ouvrirEntree(const std::vector<Ligne>& lignes, const std::string& nom = "saisie.Key") {
    const auto n = static_cast<int32_t>(lignes.size());
    pitch::FichierKey f;
    f.NbrePistes = f.NumeroMesure = 1;
    f.LigneCourante = f.NbreLignes = n;
    f.entrees.assurer(n);
    for (int32_t r = 1; r <= n; ++r) {
      const Ligne& l = lignes[static_cast<size_t>(r - 1)];
      const auto i = static_cast<size_t>(r);
      f.entrees.HauteurEvenement[i] = l[0];
      f.entrees.VelociteEvenement[i] = l[1];
      f.entrees.LignesKeyPC[i] = l[4];
      f.entrees.MesuresKeyPC[i] = l[5];
    }
    std::string octets;
    ASSERT_TRUE(pitch::ecrireKey(f, octets));
    a.song.Modifie = false;
    ouvrir(ecrire(nom, octets));
    ASSERT_EQ(a.etatKeyPC.NbreEntreesKeyPC, static_cast<int32_t>(lignes.size()));
    t.dialogs.shown.clear();
  }
  void enregistrer(const std::string& p) {
    t.dialogs.openSaveAnswers.push_back(p);
    a.menuClick("mnuSousKeyPC");
  }
  // "Enregistrer sous ... *.Key" through the program's own dialog: the name
  // typed, then the action button; the questions answered from `reponses`.
  // The number of Yes/No questions asked.
  int enregistrerSous(const std::string& nom, std::deque<plat::Reply> reponses) {
    t.dialogs.shown.clear();
    t.dialogs.answers = std::move(reponses);
    t.dialogs.openSaveScripts.push_back([nom](plat::OpenSaveModel& m) {
      m.nameBox = nom;
      m.action();
    });
    a.menuClick("mnuSousKeyPC");
    int questions = 0;
    for (const auto& q : t.dialogs.shown) questions += q.buttons == plat::Buttons::YesNo;
    return questions;
  }
  void ouvrir(const std::string& p) {
    t.dialogs.openSaveAnswers.push_back(p);
    a.menuClick("mnuOuvrirKeyPC");
  }
  std::vector<int32_t> hauteurs() const {
    const auto& h = a.etatKeyPC.entrees.HauteurEvenement;
    return std::vector<int32_t>(h.begin() + (h.empty() ? 0 : 1), h.end());
  }
  std::vector<std::string> messages() const { return t.dialogs.messages(); }
  // Columns 1 to 3 of rows 1..NbreLignes.
  std::vector<std::vector<std::string>> lignes() const {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back({col(r, 1), col(r, 2), col(r, 3)});
    return v;
  }
};

struct Menus : ::testing::Test, Outils {};

}  // namespace

TEST_F(Menus, TheOneTrackEntryIsSavedByteForByteAndReadBack) {
  entree(kExemple, 5);
  a.etatKeyPC.OctaveKeyPC = 3;
  a.partition.NomPartition = "Sonate";
  a.partition.ScoModifie = true;
  enregistrer(chemin("exemple.Key"));

  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  const plat::OpenSaveRequest& r = t.dialogs.openSaveRequests[0];
  EXPECT_EQ(r.title, a.texts[540]);
  EXPECT_EQ(r.button, a.texts[1032]);
  EXPECT_EQ(r.filter, "&*.Key");
  EXPECT_EQ(r.name, "Sonate") << "no work file yet: the score's name is proposed";
  EXPECT_EQ(lire(chemin("exemple.Key")), octetsExemple("Sonate", 3));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_FALSE(a.partition.ScoModifie);
  EXPECT_EQ(a.form.caption, chemin("exemple.Key"));
  EXPECT_EQ(a.Recents[app::App::RecentsKey][0], chemin("exemple.Key"));
  EXPECT_EQ(a.form.menu("mnuFichierRecent", 0).caption, "1  exemple");
  EXPECT_EQ(a.NomFichier, "exemple");

  // Read back over a fresh entry: the rows, the counts and the state in hand.
  a.menuClick("mnuNouveauKeyPC");
  EXPECT_TRUE(messages().empty()) << "nothing to ask: the entry was saved";
  a.partition.NomPartition.clear();
  a.etatKeyPC.OctaveKeyPC = 0;
  ouvrir(chemin("exemple.Key"));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 66, 67, -22}));
  EXPECT_EQ(a.etatKeyPC.NbreEntreesKeyPC, 5);
  EXPECT_EQ(a.song.NbreLignes, 5);
  EXPECT_EQ(a.song.LigneCourante, 5);
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(a.song.NumeroMesure, 2);
  EXPECT_EQ(a.etatKeyPC.OctaveKeyPC, 3);
  EXPECT_EQ(a.partition.NomPartition, "Sonate");
  EXPECT_EQ(a.etatKeyPC.ArmatureCourante, 1);
  EXPECT_EQ(a.etatKeyPC.OctaveFlash, 67 / 12);
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.form.ctl("lblEndroit").caption, "P = 1    ! = 2");
  EXPECT_EQ(a.form.caption, chemin("exemple.key"));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranKeyPCNotes) << "the stage stays";
  const std::vector<std::string> c1 = {"P", "K#1", tl::libelleNote(66, a.grid.NomsLettres(), false),
                                       tl::libelleNote(67, a.grid.NomsLettres(), false), "!"};
  for (int32_t r = 1; r <= 5; ++r) {
    EXPECT_EQ(col(r, 0), std::to_string(r));
    EXPECT_EQ(col(r, 1), c1[static_cast<size_t>(r - 1)]);
  }
  // Saved again under its name: the same bytes.
  a.song.Modifie = true;
  enregistrer(chemin("exemple.Key"));
  EXPECT_EQ(t.dialogs.openSaveRequests.back().name, "exemple");
  EXPECT_EQ(lire(chemin("exemple.Key")), octetsExemple("Sonate", 3));
}

TEST_F(Menus, TheNameWrittenEndsInKey) {
  struct Cas {
    const char* nom;
    std::string choisi, ecrit;
    bool message;
  } cas[] = {
      {"a name without .Key", "chant", "chant.Key", true},
      {"another extension", "chant.txt", "chant.Key", true},
      {"a folder with a dot is kept", "my.music/chant.Key", "my.music/chant.Key", false},
      {"a folder with a dot and a name without .Key", "my.music/chant", "my.music/chant.Key", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.dialogs.shown.clear();
    fs::create_directories(fs::path(chemin(c.choisi)).parent_path());
    entree(kExemple, 5);
    enregistrer(chemin(c.choisi));
    EXPECT_TRUE(fs::is_regular_file(chemin(c.ecrit)));
    if (c.message) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0], a.texts[994] + "chant.Key");
    } else {
      EXPECT_TRUE(messages().empty());
    }
    EXPECT_EQ(a.Recents[app::App::RecentsKey][0], chemin(c.ecrit));
    EXPECT_FALSE(a.song.Modifie);
  }
  EXPECT_FALSE(fs::exists(dossier() / "my.Key")) << "the folder's dot does not cut the path";
}

TEST_F(Menus, NothingTypedOrACancelledDialogWritesNothing) {
  entree({{-11, 0, 0, 0, 1, 1}}, 1);
  enregistrer(chemin("vide.Key"));
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
  EXPECT_FALSE(fs::exists(chemin("vide.Key")));
  t.dialogs.openSaveAnswers.clear();

  entree(kExemple, 5);
  a.menuClick("mnuSousKeyPC");  // cancelled
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_TRUE(a.Recents[app::App::RecentsKey][0].empty());
}

// The letters of a Notepad text just replayed leave the grid on the first
// row: the entry is saved as *.Key all the same, and reads back.
TEST_F(Menus, ANotepadTextOfLettersJustReplayedIsSavedAsKey) {
  t.dialogs.openSaveAnswers.push_back(ecrire("lettres.txt", "k+1\r\nfg\r\na\r\n"));
  a.menuClick("mnuOuvrirKeyPalm");
  ASSERT_EQ(a.screen.EcranCourant, app::EcranKeyPCNotes);
  ASSERT_TRUE(a.song.Modifie);
  const std::vector<int32_t> saisies = hauteurs();
  ASSERT_EQ(std::vector<int32_t>(saisies.begin(), saisies.begin() + 6),
            (std::vector<int32_t>{-11, -44, 66, 67, -22, 69}));
  t.dialogs.shown.clear();
  t.dialogs.openSaveRequests.clear();
  t.dialogs.beeps = 0;
  enregistrer(chemin("lettres.Key"));
  EXPECT_EQ(t.dialogs.beeps, 0);
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u) << "the save dialog";
  EXPECT_EQ(t.dialogs.openSaveRequests[0].title, a.texts[540]);
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.Recents[app::App::RecentsKey][0], chemin("lettres.Key"));

  // Read back over a fresh entry: the rows replayed.
  a.menuClick("mnuNouveauKeyPC");
  ouvrir(chemin("lettres.Key"));
  EXPECT_EQ(hauteurs(), saisies);
  EXPECT_EQ(a.song.NbreLignes, 6);
}

// A name chosen without ".Key" is told only once the file is written: a
// write that fails says that alone.
TEST_F(Menus, AFailedWriteIsToldKeepsTheWorkChangedAndTheOldFile) {
  const std::string ancien = ecrire("ancien.Key", octetsExemple("", 0));
  struct Cas {
    const char* nom;
    std::string choisi, cible;
    int32_t hauteur;  // of row 3
  } cas[] = {
      {"a value past 16 bits", ancien, ancien, 40000},
      {"a value below 16 bits", ancien, ancien, -40000},
      {"a value past 16 bits, the name chosen without .Key", chemin("ancien"), ancien, 40000},
      {"a folder that does not exist", chemin("absent/chant.Key"), chemin("absent/chant.Key"), 66},
      {"a folder that does not exist, the name chosen without .Key", chemin("absent/chant"), chemin("absent/chant.Key"),
       66},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.dialogs.shown.clear();
    entree(kExemple, 5);
    a.etatKeyPC.entrees.HauteurEvenement[3] = c.hauteur;
    a.NomFichier = "avant";
    enregistrer(c.choisi);
    ASSERT_EQ(messages().size(), 1u) << ::testing::PrintToString(messages());
    // Said as a write, with the reason.
    EXPECT_EQ(messages()[0].rfind(a.messageEcritureEchouee(c.cible, {}) + "\r\n", 0), 0u) << messages()[0];
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_EQ(a.NomFichier, "avant");
    EXPECT_TRUE(a.Recents[app::App::RecentsKey][0].empty());
    EXPECT_EQ(lire(ancien), octetsExemple("", 0));
    EXPECT_FALSE(fs::exists(chemin("absent")));
  }
}

TEST_F(Menus, OpeningAsksAboutUnsavedWorkFirst) {
  const std::string p = ecrire("exemple.Key", octetsExemple("", 0));
  for (bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "Yes: the entry stays for the user to save" : "No: the file replaces it");
    entree({{-11, 0, 0, 0, 1, 1}, {-44, -2, 0, 0, 0, 0}, {70, 0, 0, 0, 0, 0}}, 3);
    t.dialogs.shown.clear();
    t.dialogs.openSaveRequests.clear();
    t.dialogs.answers.push_back(oui ? plat::Answer::Yes : plat::Answer::No);
    ouvrir(p);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[484]);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[485]);
    EXPECT_EQ(t.dialogs.shown[0].buttons, plat::Buttons::YesNo);
    if (oui) {
      EXPECT_TRUE(t.dialogs.openSaveRequests.empty()) << "no dialog";
      EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 70}));
      EXPECT_TRUE(a.song.Modifie);
      t.dialogs.openSaveAnswers.clear();
    } else {
      ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
      EXPECT_EQ(t.dialogs.openSaveRequests[0].title, a.texts[539]);
      EXPECT_EQ(t.dialogs.openSaveRequests[0].button, a.texts[1027]);
      EXPECT_EQ(t.dialogs.openSaveRequests[0].filter, "&*.Key");
      EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 66, 67, -22}));
      EXPECT_FALSE(a.song.Modifie);
    }
  }
}

TEST_F(Menus, AFileThatCannotBeReadIsNamedAndTheEntryInHandStays) {
  const std::string entier = octetsExemple("Sonate", 0);
  // The message: the first line, then what the reader found and that the
  // work in hand has not changed (a file that is not there: its name alone).
  struct Cas {
    const char* nom;
    std::string octets;
    std::string raison;
  } cas[] = {
      {"cut inside the rows", entier.substr(0, entier.find("67")),
       "Le fichier est incomplet : il s'arrête à l'élément 23, ligne 4 du tableau."},
      {"a row count past the file", "1\r\n2\r\n5\r\n33000\r\n-11\r\n",
       "Le fichier est incomplet : il s'arrête à l'élément 6, ligne 1 du tableau."},
      {"more rows than an entry holds", "1\r\n2\r\n5\r\n900000\r\n-11\r\n",
       "Le fichier est abîmé : l'élément 4 n'est pas ce qui doit s'y trouver."},
      {"a word where a number stands", "1\r\n2\r\n5\r\nxyz\r\n",
       "Le fichier est abîmé : l'élément 4 n'est pas ce qui doit s'y trouver."},
      {"a value past 16 bits", "1\r\n1\r\n1\r\n1\r\n99999\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
       "Le fichier est abîmé : l'élément 5, ligne 1 du tableau n'est pas ce qui doit s'y trouver."},
      {"empty", "", "Le fichier est vide."},
      {"binary", std::string("1\r\n\0", 4), "Ce fichier n'est pas un fichier texte (octet 3)."},
      {"no file at all", "<absent>", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    entree({{-11, 0, 0, 0, 1, 1}, {-44, -2, 0, 0, 0, 0}, {70, 0, 0, 0, 0, 0}}, 3, 1, 1);
    a.song.Modifie = false;
    a.song.table.set(3, 1, "en main");
    a.NomFichier = "avant";
    t.dialogs.shown.clear();
    const std::string p = c.octets == "<absent>" ? chemin("absent.Key") : ecrire("mauvais.Key", c.octets);
    ouvrir(p);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], a.texts[66] + p +
                                 (c.raison.empty() ? "" : "\r\n" + c.raison + "\r\nLe travail en cours n'a pas changé."));
    EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 70}));
    EXPECT_EQ(a.song.NbreLignes, 3);
    EXPECT_EQ(a.song.LigneCourante, 3);
    EXPECT_EQ(col(3, 1), "en main");
    EXPECT_EQ(a.NomFichier, "avant");
    EXPECT_TRUE(a.Recents[app::App::RecentsKey][0].empty());
  }
}

TEST_F(Menus, WhatAFileMayLackOrHoldAmiss) {
  const std::string entier = octetsExemple("../../partitions/Sonate", 4);
  // Without its last four items the file reads; the values in hand stay.
  a.etatKeyPC.OctaveKeyPC = 9;
  a.partition.NomPartition = "Autre";
  ouvrir(ecrire("court.Key", entier.substr(0, entier.find("4\r\n\"FichierSco"))));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 66, 67, -22}));
  EXPECT_EQ(a.etatKeyPC.OctaveKeyPC, 9);
  EXPECT_EQ(a.partition.NomPartition, "Autre");

  // A score name with folders is taken as a bare name.
  ouvrir(ecrire("chemin.Key", entier));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(a.partition.NomPartition, "Sonate");
  EXPECT_EQ(a.etatKeyPC.OctaveKeyPC, 4);

  // A row in hand outside the entry is taken as its last row or its first.
  for (const std::string& courante : {std::string("2000000000"), std::string("-3")}) {
    SCOPED_TRACE(courante);
    std::string octets = entier;
    octets.replace(octets.find("5\r\n5\r\n"), 1, courante);
    ouvrir(ecrire("hors.Key", octets));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(a.song.LigneCourante, courante == "-3" ? 1 : 5);
    EXPECT_EQ(a.song.LigneCurseur, a.song.LigneCourante);
  }
}

TEST_F(Menus, ReadRowsReplaceWhatTheScreenShowed) {
  // A longer entry first, then a shorter file: no row of the first is left.
  ouvrirEntree({{-11, 0, 0, 0, 1, 1}, {-44, 0, 0, 0, 0, 0}, {60, -66, 0, 0, 0, 0}, {64, -66, 0, 0, 0, 0},
                {-22, 0, 0, 0, 2, 1}, {-544, 3, 0, 0, 0, 0}, {62, 0, 0, 0, 0, 0}, {-33, 0, 0, 0, 0, 0}});
  EXPECT_EQ(col(3, 2), "=") << "a homogeneous chord shows = on both rows";
  EXPECT_EQ(col(4, 2), "=");
  EXPECT_EQ(col(6, 1), "K#3") << "a key signature not yet applied shows as its K row";
  EXPECT_EQ(a.etatKeyPC.ArmatureCourante, 3);
  EXPECT_TRUE(a.etatKeyPC.AlternanceAccords) << "the next chord takes the other pair";
  ouvrirEntree({{-11, 0, 0, 0, 1, 1}, {-44, 1, 0, 0, 0, 0}, {66, 0, 0, 0, 0, 0}}, "court.Key");
  EXPECT_EQ(col(3, 2), "");
  for (int32_t r = 4; r <= 8; ++r)
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(col(r, c), "") << r << "," << c;
  EXPECT_FALSE(a.etatKeyPC.AlternanceAccords);
}

TEST_F(Menus, ARecentFileOpensWithoutTheDialog) {
  entree(kExemple, 5);
  enregistrer(chemin("recent.Key"));
  a.menuClick("mnuNouveauKeyPC");
  ASSERT_EQ(hauteurs(), (std::vector<int32_t>{-11}));
  const size_t dialogues = t.dialogs.openSaveRequests.size();
  a.menuClick("mnuFichierRecent", 0);
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), dialogues);
  EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 66, 67, -22}));
  EXPECT_FALSE(a.OuvertureRecent);
}

// "Enregistrer sous ... *.Key" replaces without a question only the *.Key
// read or written since the start screen: not another existing file, even
// one of the work's name in the folder another dialog went to.
TEST_F(Menus, OnlyTheKeyFileInHandIsReplacedWithoutAQuestion) {
  const std::string autre = octetsExemple("Autre", 0);

  // A.Key opened: B.Key, another file, is replaced only if the user says so.
  ecrire("B.Key", autre);
  ASSERT_NO_FATAL_FAILURE(ouvrirEntree({{-11, 0, 0, 0, 1, 1}, {-44, 0, 0, 0, 0, 0}, {60, 0, 0, 0, 0, 0}}, "A.Key"));
  const std::string a0 = lire(chemin("A.Key"));
  taper("d");
  ASSERT_TRUE(a.song.Modifie);
  EXPECT_EQ(enregistrerSous("B.Key", {plat::Answer::No}), 1);
  EXPECT_EQ(lire(chemin("B.Key")), autre);
  EXPECT_TRUE(a.song.Modifie);
  // A.Key itself, the file in hand, is saved over without a question.
  EXPECT_EQ(enregistrerSous("A.Key", {}), 0);
  EXPECT_NE(lire(chemin("A.Key")), a0);
  EXPECT_FALSE(a.song.Modifie);
  // B.Key replaced once the user agrees; it is then the file in hand.
  EXPECT_EQ(enregistrerSous("B.Key", {plat::Answer::Yes}), 1);
  EXPECT_EQ(lire(chemin("B.Key")), lire(chemin("A.Key")));
  EXPECT_EQ(enregistrerSous("B.Key", {}), 0);

  // The letters of a text in another folder replayed: a new entry, in no
  // file; the save dialog opens there, and the B.Key of that folder, another
  // entry, is no file in hand.
  ecrire("autres/B.Key", autre);
  t.dialogs.openSaveAnswers.push_back(ecrire("autres/lettres.txt", "k+1\r\nfg\r\n"));
  a.menuClick("mnuOuvrirKeyPalm");
  ASSERT_TRUE(a.song.Modifie);
  ASSERT_EQ(a.NomFichier, "");
  ASSERT_EQ(a.DossierFichier, chemin("autres") + "/");
  EXPECT_EQ(enregistrerSous("B.Key", {plat::Answer::No}), 1);
  EXPECT_EQ(lire(chemin("autres/B.Key")), autre);
  EXPECT_TRUE(a.song.Modifie);
}

TEST_F(Menus, NouveauAsksAboutUnsavedWorkFirst) {
  for (bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "Yes: the entry stays" : "No: a fresh entry");
    entree(kExemple, 5);
    t.dialogs.shown.clear();
    t.dialogs.answers.push_back(oui ? plat::Answer::Yes : plat::Answer::No);
    a.menuClick("mnuNouveauKeyPC");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[484]);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[485]);
    if (oui) {
      EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11, -44, 66, 67, -22}));
      EXPECT_TRUE(a.song.Modifie);
    } else {
      EXPECT_EQ(hauteurs(), (std::vector<int32_t>{-11}));
      EXPECT_FALSE(a.song.Modifie) << "closing the program does not ask";
    }
  }
}

// A new entry, from "Nouveau" or from a Notepad text of letters, is in no
// file until it is saved: the caption no longer names the *.Key opened
// before, and saving under that file's name asks before replacing it. When
// the entry is kept to be saved first, or no text is chosen, the file stays
// the one in hand.
TEST_F(Menus, ANewEntryIsInNoFileUntilItIsSaved) {
  struct Cas {
    const char* nom;
    const char* menu;
    bool change;                         // the entry changed since A.Key was read
    const char* texte;                   // the text chosen for the letters; "" cancels
    std::deque<plat::Reply> reponses;    // to the question about unsaved work
    bool remplacee;                      // a new entry took its place
  } cas[] = {
      {"Nouveau", "mnuNouveauKeyPC", false, "", {}, true},
      {"Nouveau, the changes given up", "mnuNouveauKeyPC", true, "", {plat::Answer::No}, true},
      {"Nouveau refused: the changes kept to be saved", "mnuNouveauKeyPC", true, "", {plat::Answer::Yes}, false},
      {"Nouveau, the question gone unanswered: the changes kept", "mnuNouveauKeyPC", true, "",
       {plat::Answer::Cancel}, false},
      {"letters", "mnuOuvrirKeyPalm", false, "lettres.txt", {}, true},
      {"letters, the changes given up", "mnuOuvrirKeyPalm", true, "lettres.txt", {plat::Answer::No}, true},
      {"letters refused: the changes kept to be saved", "mnuOuvrirKeyPalm", true, "lettres.txt",
       {plat::Answer::Yes}, false},
      {"letters, the dialog cancelled", "mnuOuvrirKeyPalm", true, "", {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Outils m;
    m.ecrire("lettres.txt", "k+1\r\nfg\r\n");
    ASSERT_NO_FATAL_FAILURE(m.ouvrirEntree(kExemple, "A.Key"));
    const std::string legendeA = m.a.form.caption;
    ASSERT_NE(legendeA.find("A.key"), std::string::npos) << legendeA;
    if (c.change) m.taper("d");
    m.t.dialogs.answers = c.reponses;
    if (std::string(c.menu) == "mnuOuvrirKeyPalm")
      m.t.dialogs.openSaveAnswers.push_back(*c.texte ? m.chemin(c.texte) : std::string());
    m.a.menuClick(c.menu);
    ASSERT_TRUE(m.t.dialogs.answers.empty()) << "the question about unsaved work was asked";
    const std::string a0 = m.lire(m.chemin("A.Key"));

    if (c.remplacee) {
      EXPECT_EQ(m.a.form.caption, m.a.texts[491]) << "no file named";
      if (std::string(c.menu) == "mnuNouveauKeyPC") m.taper("kcd");
      ASSERT_TRUE(m.a.song.NbreLignes > 1);
      m.a.song.Modifie = true;
      EXPECT_EQ(m.enregistrerSous("A.Key", {plat::Answer::No}), 1) << "A.Key is no file in hand";
      EXPECT_EQ(m.lire(m.chemin("A.Key")), a0);
      EXPECT_TRUE(m.a.song.Modifie);
      // Replaced once the user agrees: then it is the file in hand.
      EXPECT_EQ(m.enregistrerSous("A.Key", {plat::Answer::Yes}), 1);
      EXPECT_NE(m.lire(m.chemin("A.Key")), a0);
      EXPECT_FALSE(m.a.song.Modifie);
      EXPECT_EQ(m.enregistrerSous("A.Key", {}), 0);
    } else {
      EXPECT_EQ(m.a.form.caption, legendeA);
      EXPECT_TRUE(m.a.song.Modifie);
      EXPECT_EQ(m.enregistrerSous("A.Key", {}), 0) << "A.Key is still the file in hand";
      EXPECT_NE(m.lire(m.chemin("A.Key")), a0);
      EXPECT_FALSE(m.a.song.Modifie);
    }
  }
}

// A new entry, from "Nouveau" or from a Notepad text of letters, names no
// score until one is chosen: the score of the entry left closes with its
// pane, the save proposes no score's name and the *.Key written names none.
// Marks of that score changed and not saved are offered for saving as the
// score closes, so that saving them later does not name it again. The entry
// reopened brings its score back.
TEST_F(Menus, ANewEntryNamesNoScoreUntilOneIsChosen) {
  struct Cas {
    const char* nom;
    const char* menu;
    bool marquesChangees;  // the score's marks changed since Valse.sco was read
  } cas[] = {
      {"Nouveau", "mnuNouveauKeyPC", false},
      {"Nouveau, the score's marks changed", "mnuNouveauKeyPC", true},
      {"letters", "mnuOuvrirKeyPalm", false},
      {"letters, the score's marks changed", "mnuOuvrirKeyPalm", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Outils m;
    // A.Key names the score Valse, one page, in the work's folder.
    score::FichierSco sco;
    const fs::path page = m.dossier() / "Valse.bmp";
    fs::create_directories(m.dossier());
    plat::FakePictures::writeBmp(page, 40, 60);
    sco.pages.push_back({page.string(), 0});
    ASSERT_TRUE(score::enregistrerSco(m.dossier() / "Valse.sco", sco, score::ZoomLargeur));
    m.ecrire("lettres.txt", "k+1\r\nfg\r\n");
    m.a.song.Modifie = false;
    m.ouvrir(m.ecrire("A.Key", octetsExemple("Valse", 3)));
    ASSERT_TRUE(m.messages().empty());
    ASSERT_EQ(m.a.partition.NomPartition, "Valse");
    ASSERT_TRUE(m.a.PartitionChargee);
    ASSERT_TRUE(m.a.form.ctl("Picture4").visible);
    m.a.partition.ScoModifie = c.marquesChangees;

    m.t.dialogs.shown.clear();
    if (std::string(c.menu) == "mnuOuvrirKeyPalm") m.t.dialogs.openSaveAnswers.push_back(m.chemin("lettres.txt"));
    // The changed marks saved in Valse.sco when asked.
    if (c.marquesChangees) m.t.dialogs.openSaveAnswers.push_back(m.chemin("Valse.sco"));
    m.a.menuClick(c.menu);
    EXPECT_TRUE(m.t.dialogs.openSaveAnswers.empty()) << "every dialog expected was shown";
    EXPECT_EQ(m.a.partition.NomPartition, "");
    EXPECT_FALSE(m.a.PartitionChargee);
    EXPECT_FALSE(m.a.form.ctl("Picture4").visible) << "the pane closes";
    EXPECT_FALSE(m.a.partition.ScoModifie);
    m.caractere('%');
    EXPECT_FALSE(m.a.form.ctl("Picture4").visible) << "% brings no score back";

    if (std::string(c.menu) == "mnuNouveauKeyPC") m.taper("kcd");
    ASSERT_GT(m.a.song.NbreLignes, 1);
    m.a.song.Modifie = true;
    // Saved, then saved again: the entry never names the score left; the
    // second save proposes the entry's own name.
    for (auto [nom, propose] : {std::pair{"B.Key", ""}, std::pair{"C.Key", "B"}}) {
      SCOPED_TRACE(nom);
      m.t.dialogs.openSaveRequests.clear();
      m.enregistrer(m.chemin(nom));
      ASSERT_EQ(m.t.dialogs.openSaveRequests.size(), 1u) << "only the *.Key's dialog";
      EXPECT_EQ(m.t.dialogs.openSaveRequests[0].name, propose);
      pitch::FichierKey lu;
      lu.NomPartition = "(not read)";
      ASSERT_EQ(pitch::lireFichierKey(m.chemin(nom), lu), pitch::LectureKey::Ok);
      EXPECT_EQ(lu.NomPartition, "");
      EXPECT_EQ(m.a.partition.NomPartition, "");
      m.a.song.Modifie = true;
    }

    // A.Key reopened: its score again.
    m.a.song.Modifie = false;
    m.ouvrir(m.chemin("A.Key"));
    EXPECT_EQ(m.a.partition.NomPartition, "Valse");
    EXPECT_TRUE(m.a.PartitionChargee);
    EXPECT_TRUE(m.a.form.ctl("Picture4").visible);
  }
}

TEST_F(Menus, TheHandOverAsksFirst) {
  struct Cas {
    const char* nom;
    bool octavesEnCours, modifie;
    std::vector<plat::Answer> reponses;
    std::vector<int> textes;  // the questions asked, in order
    bool reste;
  } cas[] = {
      {"octaves not given: Yes stays", false, false, {plat::Answer::Yes}, {714}, true},
      {"unsaved: Yes stays for the user to save", true, true, {plat::Answer::Yes}, {484}, true},
      {"both, No to both: on", false, true, {plat::Answer::No, plat::Answer::No}, {714, 484}, false},
      {"octave entry under way and nothing to save: no question", true, false, {}, {}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Outils m;
    m.entree(kExemple, 5);
    m.a.song.Modifie = c.modifie;
    m.a.etatKeyPC.ToucheKeyEnCours = c.octavesEnCours;
    m.a.form.keyPreview = true;
    for (plat::Answer r : c.reponses) m.t.dialogs.answers.push_back(r);
    m.a.cmdBoutonClick(0);
    std::vector<std::string> vus;
    for (const auto& s : m.t.dialogs.shown)
      if (s.kind == "message") vus.push_back(s.text);
    std::vector<std::string> attendus;
    for (int n : c.textes) attendus.push_back(m.a.texts[n]);
    EXPECT_EQ(vus, attendus);
    if (!c.textes.empty() && c.textes[0] == 714) {
      EXPECT_EQ(m.t.dialogs.shown[0].title, m.a.texts[715]);
    }
    EXPECT_EQ(m.a.screen.EcranCourant, c.reste ? app::EcranKeyPCNotes : app::EcranDurees);
    EXPECT_EQ(m.a.form.keyPreview, c.reste);
  }
}

TEST_F(Menus, TheHandOverTurnsTheEntryIntoNumberedRowsAndSavesThem) {
  // A track start, a K row, C, a homogeneous chord D-E, a bar line, three
  // rests, F, and a key signature inserted but not yet applied.
  ouvrirEntree({{-11, 0, 0, 0, 1, 1},
                {-44, 0, 0, 0, 0, 0},
                {60, 0, 0, 0, 0, 0},
                {62, -66, 0, 0, 0, 0},
                {64, -66, 0, 0, 0, 0},
                {-22, 0, 0, 0, 2, 1},
                {-33, 0, 0, 0, 0, 0},
                {-33, 0, 0, 0, 0, 0},
                {-33, 0, 0, 0, 0, 0},
                {-544, -1, 0, 0, 0, 0},
                {65, 0, 0, 0, 0, 0}});
  a.etatKeyPC.ToucheKeyEnCours = true;
  t.dialogs.openSaveAnswers.push_back(chemin("saisie.Dur"));
  a.cmdBoutonClick(0);

  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.screen.EcranRetourAide, app::EcranDurees);
  EXPECT_FALSE(a.form.keyPreview);
  EXPECT_EQ(a.etatKeyPC.entrees.HauteurEvenement[10], -44) << "the pending key signature was applied";
  // The rows, numbered: the track's ordinal, a bar line put before its first note.
  std::vector<std::string> c1, c3;
  for (const auto& l : lignes()) c1.push_back(l[0]), c3.push_back(l[2]);
  const auto nom = [&](int n) { return tl::libelleNote(n, a.grid.NomsLettres(), a.grid.NomsBemols()); };
  EXPECT_EQ(c1, (std::vector<std::string>{"P", "K#0", "!", nom(60), nom(62), nom(64), "!", "S", "Kb1", nom(65)}));
  EXPECT_EQ(c3, (std::vector<std::string>{"", "", "", V, "", V, "", V, "", V}));
  EXPECT_EQ(col(4, 2), V);
  EXPECT_EQ(col(5, 2), V) << "the chord's one duration, on its first row";
  EXPECT_EQ(col(6, 2), "");
  EXPECT_EQ(col(1, 2), "1") << "numbered";
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) EXPECT_EQ(col(r, 0), std::to_string(r));
  EXPECT_EQ(a.form.ctl("lblMax").caption, a.grid.ligneCompteurs());
  EXPECT_TRUE(a.form.ctl("lblMax").visible);
  for (const char* m : {"mnuOuvrirKeyPC", "mnuSousKeyPC", "mnuNouveauKeyPC"}) EXPECT_FALSE(a.form.menu(m).visible) << m;
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).visible);
  EXPECT_FALSE(a.form.ctl("cmdRecord").visible);
  EXPECT_TRUE(a.form.drawing.empty()) << "the staff diagram is gone";
  EXPECT_EQ(a.song.PisteCourante, 1);
  EXPECT_EQ(a.song.ReglagesEcoute.size(), 2u);

  // The durations file's dialog opened at once; the file written and listed.
  ASSERT_FALSE(t.dialogs.openSaveRequests.empty());
  EXPECT_EQ(t.dialogs.openSaveRequests.back().title, a.texts[408]);
  EXPECT_TRUE(fs::is_regular_file(chemin("saisie.Dur")));
  EXPECT_EQ(a.Recents[app::App::RecentsDur][0], chemin("saisie.Dur"));
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_TRUE(a.dureesEcran.FichierErreursBlo.empty()) << "no error list in use";
}

TEST_F(Menus, TheErrorListIsWrittenToBloAndNamedInTheDur) {
  struct Cas {
    const char* nom;
    std::vector<std::string> liste, fichier;
  } cas[] = {
      {"the durations screen's help lines are left out", {"<652>", "<653>", "", "E1 : X?", "E2"}, {"E1 : X?", "E2"}},
      {"a list of an import is written whole", {"E1 : X?", "E2"}, {"E1 : X?", "E2"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Outils m;
    m.ouvrirEntree(kExemple);
    m.a.etatKeyPC.ToucheKeyEnCours = true;
    std::vector<std::string> liste = c.liste;
    for (std::string& l : liste) {
      if (l == "<652>") l = m.a.texts[652];
      if (l == "<653>") l = m.a.texts[653];
    }
    m.a.form.ctl("lstBloc").items = liste;
    m.a.gridKeys.setEtatListeBlocNotes("Invisible");
    m.t.dialogs.openSaveAnswers.push_back(m.chemin("avecListe.Dur"));
    m.a.cmdBoutonClick(0);

    const std::string blo = m.chemin("saisie.blo");
    EXPECT_EQ(m.a.dureesEcran.FichierErreursBlo, blo);
    tl::TextItemReader r(m.lire(blo));
    std::vector<std::string> lu;
    while (auto i = r.next()) lu.push_back(*i);
    EXPECT_EQ(lu, c.fichier);
    // The durations file names it after its keyword.
    tl::TextItemReader dur(m.lire(m.chemin("avecListe.Dur")));
    bool nomme = false;
    while (auto i = dur.next())
      if (*i == "WegNomErrorKey") {
        nomme = dur.next() == blo;
        break;
      }
    EXPECT_TRUE(nomme);
    // Reopened, the durations screen shows the list again.
    m.a.song.Modifie = false;
    m.t.dialogs.openSaveAnswers.push_back(m.chemin("avecListe.Dur"));
    m.a.menuClick("mnuOuvrirDur");
    const auto& items = m.a.form.ctl("lstBloc").items;
    ASSERT_EQ(items.size(), 3 + c.fichier.size());
    EXPECT_EQ(std::vector<std::string>(items.begin() + 3, items.end()), c.fichier);
  }
}

// A work file that cannot be written (a folder where the file goes, a file
// where its folder goes) is told as a failed write with its reason, not as a
// file that could not be opened, and the work stays to be saved: the error
// list and the durations file of the hand-over to the durations screen, and
// the velocity file. A name chosen without the file's ending is not told
// then: no file of that name was written.
TEST(MenusEcriture, AFailedWriteIsToldAsAWriteAndKeepsTheWorkChanged) {
  using Ecrire = std::function<void(Outils&, const std::string& choisi)>;
  const Ecrire versDurees = [](Outils& m, const std::string& dur) {
    m.a.etatKeyPC.ToucheKeyEnCours = true;
    m.t.dialogs.openSaveAnswers.push_back(dur);
    m.a.cmdBoutonClick(0);
    ASSERT_EQ(m.a.screen.EcranCourant, app::EcranDurees);
  };
  const Ecrire ecrireDur = [&](Outils& m, const std::string& choisi) {
    m.ouvrirEntree(kExemple);
    versDurees(m, choisi);
  };
  const Ecrire ecrireWek = [](Outils& m, const std::string& choisi) {
    velo_test::remplirTableVelocites(
        m.a, {{"1", "F1E", "1 / 1", "", "0", "0", "0"}, {"1", "FM", "60", "0", "240", "0", "0"}});
    m.a.song.Modifie = true;
    m.t.dialogs.openSaveAnswers.push_back(choisi);
    m.a.menuClick("mnuSousWik");
  };
  struct Cas {
    const char* nom;
    const char* choisi;  // in the home folder: the name chosen
    const char* cible;   // the file written
    Ecrire ecrire;
  } cas[] = {
      {"*.blo: a folder of its name", "saisie.blo", "saisie.blo",
       [&](Outils& m, const std::string& cible) {
         fs::create_directory(cible);
         m.ouvrirEntree(kExemple);
         m.a.form.ctl("lstBloc").items = {"E1 : X?"};
         m.a.gridKeys.setEtatListeBlocNotes("Invisible");
         versDurees(m, m.chemin("saisie.Dur"));
         EXPECT_TRUE(m.a.dureesEcran.FichierErreursBlo.empty());
       }},
      {"*.Dur: a file where its folder goes", "fichier/saisie.Dur", "fichier/saisie.Dur", ecrireDur},
      {"*.Dur chosen without .Dur: a file where its folder goes", "fichier/saisie", "fichier/saisie.Dur", ecrireDur},
      {"*.Wek: a file where its folder goes", "fichier/saisie.Wek", "fichier/saisie.Wek", ecrireWek},
      {"*.Wek chosen without .Wek: a file where its folder goes", "fichier/saisie", "fichier/saisie.Wek", ecrireWek},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Outils m;
    m.ecrire("fichier", "x");
    const std::string cible = m.chemin(c.cible);
    c.ecrire(m, m.chemin(c.choisi));
    ASSERT_EQ(m.messages().size(), 1u) << ::testing::PrintToString(m.messages());
    EXPECT_EQ(m.messages()[0].rfind(m.a.messageEcritureEchouee(cible, {}) + "\r\n", 0), 0u) << m.messages()[0];
    EXPECT_TRUE(m.a.song.Modifie);
    EXPECT_FALSE(fs::is_regular_file(cible));
  }
}

TEST_F(Menus, AFailedOrCancelledDurationsSaveLeavesTheRecentList) {
  for (bool annule : {true, false}) {
    SCOPED_TRACE(annule ? "cancelled" : "the folder does not exist");
    Outils m;
    m.ouvrirEntree(kExemple);
    m.a.etatKeyPC.ToucheKeyEnCours = true;
    if (!annule) m.t.dialogs.openSaveAnswers.push_back(m.chemin("absent/x.Dur"));
    m.a.cmdBoutonClick(0);
    EXPECT_EQ(m.a.screen.EcranCourant, app::EcranDurees);
    EXPECT_TRUE(m.a.Recents[app::App::RecentsDur][0].empty());
    EXPECT_EQ(m.a.gridKeys.ValeurRelais(), 0);
    EXPECT_EQ(m.messages().size(), annule ? 0u : 1u);
  }
}
