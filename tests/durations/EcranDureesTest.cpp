// The durations screen as the program is wired: the start task that opens
// it, the rows it tidies on entry, the *.Dur menus (open, save, recent
// files) with their questions and messages, and the bar lists of F8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/MenusDurees.h"
#include "app/Settings.h"
#include "common/SafeFile.h"
#include "durations/FichierDurees.h"
#include "durations/DurationsFixture.h"
#include "support/TestApp.h"

using testing_support::TestApp;
using Lignes = std::vector<std::vector<std::string>>;
namespace fs = std::filesystem;

namespace {

const std::string V = ",,,,,,,";

// The score files: how often the work-file readers asked for the score.
struct Partitions : app::ScoreFiles {
  int ouvertures = 0, enregistrements = 0;
  void OuvrirSco() override { ++ouvertures; }
  void EnregistrerSousSco() override { ++enregistrements; }
};

std::string golden() {
  return tl::readWholeFile(fs::path(TRELLUDIO_FIXTURES_DIR) / "durees.Dur").value_or("");
}

struct Ecran : ::testing::Test {
  TestApp t;
  app::App& a = *t;
  Partitions partitions;

  Ecran() {
    t.startUp();
    a.cmdBoutonClick(0);  // the start screen
    a.ports.score = &partitions;
    a.midiOut.MidiOutPret = true;  // an output chosen in an earlier run
  }

  fs::path dossier() const { return t.dir.path() / "home"; }
  std::string chemin(const std::string& nom) const { return (dossier() / nom).string(); }
  std::string ecrire(const std::string& nom, const std::string& octets) const {
    std::ofstream(chemin(nom), std::ios::binary) << octets;
    return chemin(nom);
  }

  // Start task 7, then the messages and beeps forgotten.
  void tacheDurees() {
    a.cmdBoutonClick(7);
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }
  void ouvrir(const std::string& p) {
    t.dialogs.openSaveAnswers.push_back(p);
    a.menuClick("mnuOuvrirDur");
  }
  bool enregistrer(const std::string& p) {
    t.dialogs.openSaveAnswers.push_back(p);
    return a.menusDurees.MenuSousDurClick();
  }
  // The durations screen over `lignes` (column 1, 2, 3), numbered, the
  // work marked changed.
  void song(const std::vector<grid_fixture::Ligne>& lignes) {
    tacheDurees();
    dur_test::remplir(a.song, lignes);
    a.song.LigneCourante = a.song.NbreLignes;
    a.ports.durations->PreparerEcranDurees();
    a.song.Modifie = true;
    t.dialogs.shown.clear();
  }
  std::vector<std::string> messages() const { return t.dialogs.messages(); }
};

}  // namespace

TEST_F(Ecran, TheStartTaskOpensTheDurationsScreen) {
  a.midiOut.MidiOutPret = false;
  t.dialogs.shown.clear();
  a.cmdBoutonClick(7);
  const app::Texts& tx = a.texts;
  plat::Form& f = a.form;
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.screen.EcranRetourAide, app::EcranDurees);
  EXPECT_EQ(f.caption, tx[185]);
  // No MIDI output chosen yet: the device dialog.
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.front().kind, "device");

  // The grid: four columns, their headers and widths.
  plat::GridControl& g = a.grid.Fg2(0);
  EXPECT_TRUE(f.ctl("Fg2", 0).visible);
  EXPECT_EQ(a.song.NbreColonnes, 4);
  ASSERT_EQ(g.Cols(), 4);
  EXPECT_EQ(g.TextMatrix(0, 0), "1=Ctrl+Home");
  EXPECT_EQ(g.TextMatrix(0, 1), "Max=Ctrl+End");
  EXPECT_EQ(g.TextMatrix(0, 2), tx[647]);
  EXPECT_EQ(g.TextMatrix(0, 3), tx[648]);
  const int largeurs[4] = {950, 1485, 1188, 1069};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(g.ColWidth(c), largeurs[c]) << c;

  // The key help, the labels and the menus.
  const plat::Control& aide = f.ctl("lblLabel", 0);
  EXPECT_TRUE(aide.visible);
  EXPECT_EQ(aide.caption, tx[186] + tx[319]);
  EXPECT_EQ(aide.r, (plat::Rect{100, 5000, 5650, 6900}));
  EXPECT_FALSE(f.ctl("lblEndroit").visible);
  EXPECT_EQ(f.ctl("lblMax").caption, "");
  EXPECT_FALSE(f.ctl("cmdBouton", 0).visible);
  EXPECT_EQ(f.menu("mnuOuvrirDur").caption, tx[328]);
  EXPECT_EQ(f.menu("mnuSousDur").caption, tx[329]);
  // "&Midi" (mnuMidiFile) writes the durations as a MIDI file; "?" opens
  // the screen's help page.
  for (const char* m : {"mnuOuvrirDur", "mnuSousDur", "mnuMidi", "mnuEcouterTop", "mnuSynth", "mnuEcran1",
                        "mnuAnnuler", "mnuPartition", "mnuBarreQuitter", "mnuMidiFile", "mnuAide"})
    EXPECT_TRUE(f.menu(m).visible) << m;
  for (const char* m : {"mnuSousPit", "mnuOuvrirPit", "mnuOuvrirKeyPC", "mnuNouveauPia",
                        "mnuOuvrirVeloPalm", "mnuOuvrirKeyPalm"})
    EXPECT_FALSE(f.menu(m).visible) << m;
  // The Notepad durations text, its help and its save (greyed until an
  // import) are the screen's own entries.
  for (const char* m : {"mnuOuvrirDurPalm", "mnuAideDurPalm", "mnuSousDurPalm"}) EXPECT_TRUE(f.menu(m).visible) << m;
  EXPECT_FALSE(f.menu("mnuSousDurPalm").enabled);
  EXPECT_FALSE(f.menu("mnuArriere").enabled);
  EXPECT_FALSE(f.menu("mnuSousSco").enabled);

  // The duration entry starts over in column 2.
  EXPECT_EQ(a.song.LigneCurseur, 1);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  EXPECT_EQ(a.grid.ColonneDureeNote(), 2);
  EXPECT_EQ(a.grid.ColonneDureeCourante(), 2);
  EXPECT_EQ(a.grid.ColonneDureeSilence(), 2);
}

TEST_F(Ecran, EnteringTheScreenTidiesTheRowsOfThePitchEntry) {
  struct Cas {
    const char* nom;
    int quitte;
    std::vector<grid_fixture::Ligne> lignes;
    std::vector<std::string> colonne1;
  } cas[] = {
      {"rests of the piano: each run keeps its first row, the last run stays",
       app::EcranSaisiePiano,
       {{"P"}, {"!"}, {"S", "", "240"}, {"S", "", "240"}, {"S", "", "240"}, {"48 - C4"}, {"S"}, {"S"}},
       {"P", "!", "S", "48 - C4", "S", "S"}},
      {"a chord in ascending order, columns 2 and 3 in place",
       app::EcranKeyPCNotes,
       {{"P"}, {"!"}, {"67 - G5", "240", ""}, {"60 - C5", V, ""}, {"64 - E5", V, "240"}},
       {"P", "!", "60 - C5", "64 - E5", "67 - G5"}},
      {"back from listening: the chord as it was",
       app::EcranEcoute,
       {{"P"}, {"!"}, {"67 - G5", "240", ""}, {"60 - C5", V, ""}, {"64 - E5", V, "240"}},
       {"P", "!", "67 - G5", "60 - C5", "64 - E5"}},
      {"rests of the keyboard entry stay",
       app::EcranKeyPCNotes,
       {{"P"}, {"!"}, {"S"}, {"S"}},
       {"P", "!", "S", "S"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tacheDurees();
    dur_test::remplir(a.song, c.lignes);
    a.song.LigneCourante = a.song.NbreLignes;
    a.screen.set(c.quitte);
    a.form.ctl("lblMax").caption = "avant";
    a.ports.durations->PreparerEcranDurees();
    EXPECT_EQ(dur_test::colonne(a.song, 1), c.colonne1);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(a.song.table.get(2, 2), "1 / 1") << "numbered";
    if (c.quitte == app::EcranKeyPCNotes && c.lignes.size() == 5) {
      EXPECT_EQ(dur_test::colonne(a.song, 2), (std::vector<std::string>{"1", "1 / 1", "240", V, V}));
    }
    // Only the way back from listening keeps the counts line.
    EXPECT_EQ(a.form.ctl("lblMax").caption, c.quitte == app::EcranEcoute ? a.grid.ligneCompteurs() : "");
  }
}

// The rows of a longer song past the last row the pitch entry wrote are
// emptied, so that none comes back when the song grows; the piano's key
// codes, now rows of the table, are dropped.
TEST_F(Ecran, EnteringTheScreenEmptiesTheRowsPastTheLastOneWrittenAndDropsThePianoRecording) {
  tacheDurees();
  dur_test::remplir(a.song, {{"P"}, {"!"}, {"60 - C5", "240", "240"}, {"62 - D5", "240", "240"},
                             {"64 - E5", "480", "480"}, {"!"}, {"65 - F5", "240", "240"}});
  a.song.LigneCourante = 4;
  pitch::EnregistrementPiano& enr = a.etatPiano.enr;
  enr.CodesPiste[1] = {60, -60, 62, -62};
  enr.CodesPiste[2] = {67, -67};
  a.screen.set(app::EcranSaisiePiano);
  a.ports.durations->PreparerEcranDurees();
  EXPECT_EQ(a.song.NbreLignes, 4);
  for (int32_t r = 5; r <= 7; ++r)
    for (int c = 0; c <= 3; ++c) EXPECT_EQ(a.song.table.get(r, c), "") << r << "," << c;
  for (size_t p = 0; p < enr.CodesPiste.size(); ++p) EXPECT_TRUE(enr.CodesPiste[p].empty()) << p;

  // The grid shows nothing of them below the song.
  const plat::GridControl& g = a.grid.Fg2(0);
  ASSERT_EQ(g.TextMatrix(4, 1), "62 - D5");
  for (int gr = 5; gr <= 7; ++gr)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(g.TextMatrix(gr, c), "") << gr << "," << c;
}

TEST_F(Ecran, OpeningAFileReplacesTheSongAndShowsIt) {
  tacheDurees();
  // The conversion had completed the first bar of the song in hand.
  a.velocites.etat.PremiereMesureCompletee = true;
  // The score of the song in hand is shown beside the grid.
  a.PartitionChargee = true;
  a.form.ctl("Picture4").visible = true;
  const std::string p = ecrire("Menuet.Dur", golden());
  ouvrir(p);
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  const plat::OpenSaveRequest& r = t.dialogs.openSaveRequests[0];
  EXPECT_EQ(r.title, a.texts[153]);
  EXPECT_EQ(r.button, a.texts[1027]);
  EXPECT_EQ(r.filter, "&*.dur");
  EXPECT_TRUE(messages().empty());

  EXPECT_EQ(a.song.NbreLignes, 17);
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.NomFichier, "Menuet");
  EXPECT_EQ(a.form.caption, p);
  EXPECT_EQ(a.partition.NomPartition, "Menuet é");
  EXPECT_EQ(partitions.ouvertures, 1);
  // The cursor on the row the file names, in column 2.
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  EXPECT_EQ(a.grid.LigneNoteDepart(), 5);
  EXPECT_EQ(a.grid.MesureDepartEcoute(), 1);
  // The counts, the recent list, the side list of keyboard errors.
  const plat::Control& max = a.form.ctl("lblMax");
  EXPECT_TRUE(max.visible);
  EXPECT_EQ(max.caption, a.grid.ligneCompteurs());
  EXPECT_NE(max.caption.find(a.portDurees.NbreMesures() + " mesures"), std::string::npos);
  EXPECT_EQ(a.Recents[app::App::RecentsDur][0], p);
  EXPECT_TRUE(a.form.menu("mnuFichierRecent", 0).visible);
  EXPECT_EQ(a.form.menu("mnuFichierRecent", 0).caption, "1  Menuet");
  EXPECT_EQ(a.form.ctl("lstBloc").items,
            (std::vector<std::string>{a.texts[652], a.texts[653], ""}));
  EXPECT_FALSE(a.form.ctl("lstBloc").visible);
  // The score left went with the song; the file names its own.
  EXPECT_FALSE(a.PartitionChargee);
  EXPECT_FALSE(a.form.ctl("Picture4").visible);
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, a.texts[186] + a.texts[319]);
  EXPECT_FALSE(a.velocites.etat.PremiereMesureCompletee) << "the new song's first bar is yet to be converted";
}

TEST_F(Ecran, UnsavedWorkIsAskedAboutBeforeAFileIsOpened) {
  struct Cas {
    const char* nom;
    bool blocNotes;
    plat::Answer reponse;
    bool lu;
  } cas[] = {
      {"Yes: the user saves first", false, plat::Answer::Yes, false},
      {"No: the file is read", false, plat::Answer::No, true},
      {"the box gone unanswered: the work stays", false, plat::Answer::Cancel, false},
      {"Notepad import, Yes: the import stops", true, plat::Answer::Yes, false},
      {"Notepad import, No", true, plat::Answer::No, true},
  };
  const std::string p = ecrire("Menuet.Dur", golden());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    song(grid_fixture::morceau(2));
    const Lignes avant = dur_test::lignes(a.song);
    a.ModeBlocNotes = c.blocNotes;
    a.gridKeys.setValeurRelais(0);
    t.dialogs.answers.push_back(c.reponse);
    t.dialogs.openSaveRequests.clear();
    ouvrir(p);
    ASSERT_FALSE(t.dialogs.shown.empty());
    const auto& q = t.dialogs.shown.front();
    EXPECT_EQ(q.text, a.texts[385]);
    EXPECT_EQ(q.title, a.texts[386]);
    EXPECT_EQ(q.buttons, plat::Buttons::YesNo);
    if (c.lu) {
      EXPECT_EQ(a.song.NbreLignes, 17);
      EXPECT_FALSE(a.song.Modifie);
      EXPECT_FALSE(a.ModeBlocNotes);
    } else {
      EXPECT_TRUE(t.dialogs.openSaveRequests.empty()) << "no dialog";
      t.dialogs.openSaveAnswers.clear();
      EXPECT_EQ(dur_test::lignes(a.song), avant);
      EXPECT_TRUE(a.song.Modifie);
      EXPECT_EQ(a.gridKeys.ValeurRelais(), c.blocNotes ? app::kLectureDureesArretee : 0);
    }
  }
}

TEST_F(Ecran, AFileThatCannotBeReadLeavesTheSongInHand) {
  const std::string g = golden();
  std::filesystem::create_directory(chemin("dossier.Dur"));
  struct Cas {
    const char* nom;
    std::string chemin;
    std::string message;
    std::string titre;
  };
  // A file read and refused: what the reader found, the work unchanged.
  auto refuse = [&](const std::string& nom, const std::string& raison) {
    return a.texts[66] + "  " + chemin(nom) + "\r\n" + raison + "\r\nLe travail en cours n'a pas changé.";
  };
  const Cas cas[] = {
      {"no such file", chemin("absent.Dur"), a.texts[66] + chemin("absent.Dur"), ""},
      {"cut short", ecrire("coupe.Dur", g.substr(0, g.size() / 2)),
       refuse("coupe.Dur", "Le fichier est incomplet : il s'arrête à l'élément 45, ligne 3 du tableau."), ""},
      {"cut inside its last item", ecrire("fin.Dur", g.substr(0, g.size() - 3)),
       refuse("fin.Dur", "Le fichier est incomplet : il s'arrête à l'élément 90, ligne 18 du tableau."), ""},
      {"hostile bytes", ecrire("hostile.Dur", std::string("\0\xff\x01\"", 4)),
       refuse("hostile.Dur", "Ce fichier n'est pas un fichier texte (octet 0)."), ""},
      {"a folder", chemin("dossier.Dur"), a.texts[66] + "  " + chemin("dossier.Dur"), ""},
      {"not a durations file", ecrire("Menuet.txt", g), a.texts[996], a.texts[154]},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    song(grid_fixture::morceau(2));
    a.NomFichier = "Avant";
    a.DossierFichier = "/musique/";
    a.form.caption = "legende";
    a.Recents[app::App::RecentsDur] = {"/a.Dur", "", "", ""};
    const Lignes avant = dur_test::lignes(a.song);
    const int curseur = a.song.LigneCurseur;
    t.dialogs.answers.push_back(plat::Answer::No);
    t.dialogs.shown.clear();
    ouvrir(c.chemin);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(t.dialogs.shown.back().text, c.message);
    EXPECT_EQ(t.dialogs.shown.back().title, c.titre);
    EXPECT_EQ(dur_test::lignes(a.song), avant);
    EXPECT_EQ(a.song.LigneCurseur, curseur);
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_EQ(a.NomFichier, "Avant");
    EXPECT_EQ(a.DossierFichier, "/musique/");
    EXPECT_EQ(a.form.caption, "legende");
    EXPECT_EQ(a.Recents[app::App::RecentsDur][0], "/a.Dur");
    EXPECT_EQ(partitions.ouvertures, 0);
  }
  // In a Notepad import the import stops, also when the dialog was cancelled.
  for (const std::string& p : {chemin("absent.Dur"), std::string()}) {
    a.ModeBlocNotes = true;
    a.song.Modifie = false;
    a.gridKeys.setValeurRelais(0);
    ouvrir(p);
    EXPECT_EQ(a.gridKeys.ValeurRelais(), app::kLectureDureesArretee) << p;
  }
}

TEST_F(Ecran, SavingWritesTheFileNamesItAndListsItFirst) {
  tacheDurees();
  a.menusDurees.MenuSousDurClick();
  EXPECT_EQ(t.dialogs.beeps, 1) << "no rows: nothing to save";
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());

  song(grid_fixture::morceau(2));
  ASSERT_TRUE(enregistrer(chemin("Essai.Dur")));
  const plat::OpenSaveRequest& r = t.dialogs.openSaveRequests.back();
  EXPECT_EQ(r.title, a.texts[408]);
  EXPECT_EQ(r.button, a.texts[1032]);
  EXPECT_EQ(r.filter, "&*.Dur");
  EXPECT_TRUE(r.saving);
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.NomFichier, "Essai");
  EXPECT_EQ(a.form.caption, chemin("Essai.Dur"));
  EXPECT_EQ(a.Recents[app::App::RecentsDur][0], chemin("Essai.Dur"));
  EXPECT_EQ(a.form.menu("mnuFichierRecent", 0).caption, "1  Essai");
  durations::FichierDurees f;
  ASSERT_EQ(durations::lireFichierDurees(chemin("Essai.Dur"), f), durations::LectureDurees::Ok);
  EXPECT_EQ(f.nbreLignes(), a.song.NbreLignes);

  // Another extension: the file is written as .Dur and the user told.
  a.song.Modifie = true;
  ASSERT_TRUE(enregistrer(chemin("Autre.txt")));
  EXPECT_TRUE(fs::exists(chemin("Autre.Dur")));
  EXPECT_FALSE(fs::exists(chemin("Autre.txt")));
  EXPECT_EQ(messages().back(), a.texts[994] + "Autre.Dur" + a.texts[1046]);

  // Changed bar-number marks are saved with the work.
  a.partition.ScoModifie = true;
  ASSERT_TRUE(enregistrer(chemin("Essai.Dur")));
  EXPECT_EQ(partitions.enregistrements, 1);
  // The score file's writer clears the flag once written (a failed write keeps it).
}

TEST_F(Ecran, AFailedSaveIsToldKeepsTheWorkChangedAndTellsTheCaller) {
  song(grid_fixture::morceau(2));
  ASSERT_TRUE(enregistrer(chemin("Bon.Dur")));
  const auto ancien = tl::readWholeFile(chemin("Bon.Dur"));
  fs::create_directory(chemin("Cible.Dur"));
  for (const std::string& cible : {chemin("Cible.Dur"), chemin("absent/x.Dur")}) {
    SCOPED_TRACE(cible);
    a.song.Modifie = true;
    a.gridKeys.setValeurRelais(0);
    t.dialogs.shown.clear();
    EXPECT_FALSE(enregistrer(cible));
    // Said as a write, with the reason.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind(a.messageEcritureEchouee(cible, {}) + "\r\n", 0), 0u) << messages()[0];
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_EQ(a.gridKeys.ValeurRelais(), app::kEcritureDureesEchouee);
    EXPECT_EQ(a.NomFichier, "Bon");
    EXPECT_EQ(a.form.caption, chemin("Bon.Dur"));
    EXPECT_EQ(a.Recents[app::App::RecentsDur][0], chemin("Bon.Dur"));
  }
  EXPECT_TRUE(fs::is_directory(chemin("Cible.Dur")));
  EXPECT_EQ(tl::readWholeFile(chemin("Bon.Dur")), ancien);
  // The next save that succeeds clears the failure.
  EXPECT_TRUE(enregistrer(chemin("Bon.Dur")));
  EXPECT_EQ(a.gridKeys.ValeurRelais(), 0);
}

TEST_F(Ecran, AFileReadAndSavedBeforeListeningIsWrittenBackAsItWas) {
  tacheDurees();
  ouvrir(ecrire("Menuet.Dur", golden()));
  ASSERT_EQ(a.song.NbreLignes, 17);
  a.song.Modifie = true;
  ASSERT_TRUE(enregistrer(chemin("Copie.Dur")));
  EXPECT_EQ(tl::readWholeFile(chemin("Copie.Dur")), golden());
}

TEST_F(Ecran, ARecentFileReopensWithoutTheDialog) {
  tacheDurees();
  const std::string p = ecrire("Menuet.Dur", golden());
  ouvrir(p);
  a.song.Modifie = false;
  a.MenuEcran1_Click();
  ASSERT_EQ(a.screen.EcranCourant, app::EcranDepart);
  tacheDurees();
  EXPECT_EQ(a.song.NbreLignes, 0);
  ASSERT_TRUE(a.form.menu("mnuFichierRecent", 0).visible);
  const size_t dialogues = t.dialogs.openSaveRequests.size();
  a.menuClick("mnuFichierRecent", 0);
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), dialogues);
  EXPECT_EQ(a.song.NbreLignes, 17);
  EXPECT_EQ(a.form.caption, p);
  EXPECT_FALSE(a.OuvertureRecent);
}

// F8 on the durations screen: the bar lines of the cursor's track.
TEST_F(Ecran, TheBarListOfTheDurationsScreen) {
  const std::vector<grid_fixture::Ligne> lignes = {
      {"P", "1"},     {"M", "3/4"}, {"60 - C5", "720", "720"}, {"!", "1 / 1"},     {"60 - C5", "720", "720"},
      {"!", "2 / 2"}, {"62 - D5"},  {"!!1", "3 / 1  !!1"},     {"64 - E5"},        {"!", "4 / 2  !!1"},
      {"P", "2"},     {"M", "3/4"}, {"S", "", "720"},          {"P", "3"},         {"M", "3/4"}};
  const std::vector<std::string> piste1 = {"1 / 1", "2 / 2", "3 / 1  !!1" + std::string(10, ' ') + "!!1",
                                           "4 / 2  !!1" + std::string(10, ' ') + "!!1"};
  struct Cas {
    const char* nom;
    int32_t curseur;
    std::vector<std::string> items;
    int choisi;
  } cas[] = {
      {"the cursor in bar 2", 7, piste1, 1},
      {"the cursor after the restart", 9, piste1, 2},
      {"the cursor before the first bar line", 3, piste1, 0},
      {"a track without bar lines", 13, {}, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tacheDurees();
    dur_test::remplir(a.song, lignes);
    a.grid.Positionner(int32_t(c.curseur));
    a.gridKeys.Fg2KeyUp(0, plat::vk::F8, 0);
    const plat::Control& lst = a.form.ctl("lstFct");
    EXPECT_EQ(a.screen.EcranCourant, app::EcranListeMesuresDurees);
    EXPECT_TRUE(lst.visible);
    EXPECT_EQ(lst.items, c.items);
    EXPECT_EQ(lst.listIndex, c.choisi);
    EXPECT_EQ(a.form.ctl("lblMax").caption, a.texts[721]);
    EXPECT_EQ(a.form.focus, "lstFct");
    // Esc: back on the row the list was opened from.
    a.gridKeys.lstFctKeyPress(27);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
    EXPECT_EQ(a.song.LigneCurseur, c.curseur);
  }

  // Enter in the list goes to the bar chosen.
  tacheDurees();
  dur_test::remplir(a.song, lignes);
  a.grid.Positionner(int32_t(5));
  a.gridKeys.Fg2KeyUp(0, plat::vk::F8, 0);
  a.form.ctl("lstFct").listIndex = 2;
  a.gridKeys.lstFctKeyPress(13);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.song.LigneCurseur, 8);
  EXPECT_FALSE(a.form.ctl("lstFct").visible);
}

// F8 on the listen screen: the song's bar labels, bar NumeroMesure chosen.
TEST_F(Ecran, TheBarListOfTheListenScreen) {
  song(grid_fixture::morceau(3, 2));
  // The listening set-up refills the labels of the reference track.
  a.durees.mesures.ChercherMesSansPointInterro(a.song, false);
  a.screen.set(app::EcranEcoute);
  a.song.NumeroMesure = 2;
  a.gridKeys.ouvrirListeMesuresEcoute(true);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranEcoute) << "nothing while listening plays";
  a.gridKeys.ouvrirListeMesuresEcoute(false);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranListeMesuresEcoute);
  const plat::Control& lst = a.form.ctl("lstFct");
  EXPECT_EQ(lst.items, (std::vector<std::string>{"1 / 1", "2 / 2", "3 / 3"}));
  EXPECT_EQ(lst.listIndex, 1);
  EXPECT_EQ(lst.r, (plat::Rect{0, 5000, 1790, 4000}));
  EXPECT_EQ(a.form.ctl("lblMax").caption, a.texts[721]);
  EXPECT_FALSE(a.form.ctl("lblLabel", 0).visible);
  a.song.NumeroMesure = 9;
  a.gridKeys.ouvrirListeMesuresEcoute(false);
  EXPECT_EQ(lst.listIndex, 2) << "no such bar: the last";
}

// The numbering of the velocities table, as the program runs it on screen 4.
TEST_F(Ecran, TheVelocitiesTableIsNumberedInColumn3) {
  tacheDurees();
  tl::Song& s = a.song;
  s.table.setColumns(8);
  dur_test::remplir(s, {{"1", "F1E"},
                        {"1", "FM"},
                        {"1", "F1E"},
                        {"1", "F1E?"},
                        {"1", "F1E!!"},
                        {"1", "FM"},
                        {"1", "F1E"},
                        {"1", "FR"}});
  a.screen.set(app::EcranVelocites);
  s.NbreColonnes = 8;
  s.LigneCurseur = 3;
  a.durees.mesures.Comptage(s, a.dureesEcran.contexte(), a.dureesEcran.grille);
  EXPECT_EQ(dur_test::colonne(s, 3),
            (std::vector<std::string>{"1 / 1", "", "2 / 2 - 1", "3 / 2 - 2", "4 / 1 !!1", "", "5 / 2 !!1", ""}));
  EXPECT_EQ(s.table.get(5, 2), "F1E!!1");
  EXPECT_EQ(a.portDurees.NbreMesures(), "5 / 2 !!1");
  EXPECT_EQ(a.song.LigneCurseur, 3) << "the grid moved to the cursor";
  EXPECT_NE(a.grid.ligneCompteurs().find("5 / 2 !!1 mesures"), std::string::npos);
}

// The texts the durations screen, its bar lists and its file show, in French.
TEST_F(Ecran, EveryTextOfTheScreenAndItsFileIsThereInFrench) {
  for (int n : {37, 64, 65, 66, 74, 75, 153, 154, 185, 186, 319, 328, 329, 385, 386, 408, 603, 647, 648, 652, 653,
                666, 721, 829, 883, 994, 996, 1027, 1032, 1046})
    EXPECT_FALSE(a.texts[n].empty()) << n;
}
