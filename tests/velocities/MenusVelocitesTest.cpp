// The *.Wek menus of the velocities screen on the App as it is wired: the
// conversion's first save, "Enregistrer sous *.Wek" and "Ouvrir ... *.Wek"
// (also from the recent list), and the files refused whole.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "support/TestApp.h"
#include "velocities/FichierWek.h"

using testing_support::TestApp;
using plat::Answer;
namespace fs = std::filesystem;

namespace {

using Ligne = std::array<std::string, 3>;

// One track of 4/4: two whole bars, as the durations screen holds it.
const std::vector<Ligne> kChanson = {{"P", "", ""},        {"M", "4/4", ""},     {"K#0", "", ""},
                                     {"!", "", ""},        {"60", "480", "480"}, {"62", "480", "480"},
                                     {"!", "", ""},        {"64", "960", "960"}};

struct MenusVelocites : ::testing::Test {
  TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;
  std::vector<std::string> messagesConversion;

  void SetUp() override {
    t.startUp();
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    t->cmdBoutonClick(0);
  }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }

  // The durations table converted with "&Velo"; the first save goes to
  // `sauverSous` ("" cancels it).
  void convertir(const std::string& sauverSous = "") {
    t.dureesTapees(kChanson);
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
    t.dialogs.openSaveAnswers.push_back(sauverSous);
    a.menuClick("mnuMidi");
    ASSERT_EQ(a.screen.EcranCourant, app::EcranVelocites);
    messagesConversion = t.dialogs.messages();
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }
  void sauver(const std::string& vers) {
    t.dialogs.openSaveAnswers.push_back(vers);
    a.menuClick("mnuSousWik");
  }
  void ouvrir(const std::string& fichier) {
    t.dialogs.openSaveAnswers.push_back(fichier);
    a.menuClick("mnuOuvrirWik");
  }
  // Everything the table holds: cells of rows 1..NbreLignes + 1 and marks.
  std::vector<std::vector<std::string>> table() const {
    std::vector<std::vector<std::string>> v;
    for (int32_t r = 1; r <= s.NbreLignes + 1; ++r) {
      v.emplace_back();
      for (int c = 0; c <= 7; ++c) v.back().push_back(s.table.get(r, c));
      v.back().push_back(static_cast<size_t>(r) < s.MarquesLigne.size() ? s.MarquesLigne[static_cast<size_t>(r)] : "");
    }
    return v;
  }
  velocities::FichierWek lire(const std::string& fichier) {
    velocities::FichierWek f;
    EXPECT_TRUE(velocities::lireFichierWek(fichier, f).ok()) << fichier;
    return f;
  }
};

TEST_F(MenusVelocites, TheConversionSavesTheNewTableAtOnceWithTheRouteStar) {
  convertir(chemin("chant"));
  const std::string fichier = chemin("chant.Wek");
  ASSERT_TRUE(fs::exists(fichier));
  // A name typed without the extension: the user is told the name written.
  EXPECT_EQ(messagesConversion.back(), "<994>chant.Wek<1046>");
  ASSERT_FALSE(t.dialogs.openSaveRequests.empty());
  EXPECT_EQ(t.dialogs.openSaveRequests.back().title, "<254>");
  EXPECT_FALSE(s.Modifie);
  EXPECT_EQ(a.Recents[app::App::RecentsWek][0], fichier);
  EXPECT_EQ(a.form.caption.substr(a.form.caption.size() - 9), "chant.Wek");
  const velocities::FichierWek f = lire(fichier);
  EXPECT_TRUE(f.ParcoursEtoile);
  EXPECT_FALSE(a.velocites.etat.ParcoursEtoile) << "only the first save is marked";
  ASSERT_EQ(f.NbreLignes(), s.NbreLignes);
  EXPECT_EQ(f.lignes[3].col(6), "50");
}

TEST_F(MenusVelocites, SavedAndOpenedThroughTheMenusTheSongComesBackWhole) {
  convertir(chemin("chant.Wek"));
  // The user's work: an accent, a mark, a title, a route, flats.
  s.table.set(4, 4, "60");
  s.MarquesLigne[6] = "pg";
  s.TitreChanson = "Valse";
  s.AuteurChanson = "Léa";
  a.velocites.etat.Instrumentation = "1 chant - 2 piano";
  s.NbreParcours = 2;
  s.ListeParcours[1] = "1";
  s.ListeParcours[2] = "1";
  a.grid.setNomsBemols(true);
  s.TempoGeneral = 96;
  s.Modifie = true;
  sauver(chemin("valse.Wek"));
  EXPECT_FALSE(s.Modifie);
  EXPECT_TRUE(t.dialogs.messages().empty()) << t.dialogs.messages().front();
  const auto sauvee = table();

  // Another song in hand, then the saved one opened.
  s.table.set(4, 4, "0");
  s.MarquesLigne[6].clear();
  s.TitreChanson = s.AuteurChanson = "autre";
  a.velocites.etat.Instrumentation.clear();
  s.NbreParcours = 0;
  a.grid.setNomsBemols(false);
  s.TempoGeneral = 120;
  s.NbreLignes = 3;
  ouvrir(chemin("valse.Wek"));
  ASSERT_TRUE(t.dialogs.messages().empty()) << t.dialogs.messages().front();
  EXPECT_EQ(t.dialogs.openSaveRequests.back().title, "<361>");
  // Empty cells come back as "0".
  auto attendu = sauvee;
  for (size_t r = 0; r + 1 < attendu.size(); ++r)
    for (size_t c = 1; c <= 7; ++c)
      if (attendu[r][c].empty()) attendu[r][c] = "0";
  EXPECT_EQ(table(), attendu);
  EXPECT_EQ(s.table.get(4, 4), "60");
  EXPECT_EQ(s.MarquesLigne[6], "pg");
  EXPECT_EQ(s.TitreChanson, "Valse");
  EXPECT_EQ(s.AuteurChanson, "Léa");
  EXPECT_EQ(a.velocites.etat.Instrumentation, "1 chant - 2 piano");
  EXPECT_EQ(s.NbreParcours, 2);
  EXPECT_EQ(s.ListeParcours[2], "1");
  EXPECT_TRUE(a.grid.NomsBemols());
  EXPECT_EQ(s.TempoGeneral, 96);
  EXPECT_FALSE(s.Modifie);
  EXPECT_EQ(a.Recents[app::App::RecentsWek][0], chemin("valse.Wek"));
  EXPECT_EQ(a.Recents[app::App::RecentsWek][1], chemin("chant.Wek"));
  EXPECT_EQ(a.form.caption.substr(a.form.caption.size() - 9), "valse.Wek");
  EXPECT_EQ(s.table.get(0, 4), "Velo%");

  // The recent list's second item opens the first file, with no dialog.
  const size_t dialogues = t.dialogs.openSaveRequests.size();
  a.menuClick("mnuFichierRecent", 1);
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), dialogues);
  EXPECT_EQ(s.table.get(4, 4), "0");
  EXPECT_EQ(a.Recents[app::App::RecentsWek][0], chemin("chant.Wek"));
}

// An opened file puts the message, maximum and place labels back under the
// grid, shown, wherever another screen left them.
TEST_F(MenusVelocites, AnOpenedFileShowsTheLabelsUnderTheGrid) {
  convertir(chemin("chant.Wek"));
  for (const char* n : {"lblMessage1", "lblMax", "lblEndroit"}) {
    a.form.ctl(n).r.top = a.form.ctl(n).r.left = 100;
    a.form.ctl(n).visible = false;
  }
  ouvrir(chemin("chant.Wek"));
  ASSERT_TRUE(t.dialogs.messages().empty()) << t.dialogs.messages().front();
  struct Cas {
    const char* nom;
    int haut;
  };
  for (const Cas& c : {Cas{"lblMessage1", 5500}, Cas{"lblMax", 6800}, Cas{"lblEndroit", 7300}}) {
    const plat::Control& l = a.form.ctl(c.nom);
    EXPECT_EQ(l.r.top, c.haut) << c.nom;
    EXPECT_EQ(l.r.left, 6500) << c.nom;
    EXPECT_TRUE(l.visible) << c.nom;
  }
}

// A file that cannot be read whole changes nothing of the song in hand and
// names the file; a cancelled dialog changes nothing either.
TEST_F(MenusVelocites, AFileNotReadWholeLeavesTheSongAsItWas) {
  convertir(chemin("chant.Wek"));
  std::string complet;
  ASSERT_TRUE(tl::readWholeFile(chemin("chant.Wek")).has_value());
  complet = *tl::readWholeFile(chemin("chant.Wek"));
  // What the reader found, after the first line (none for a file that is
  // not there).
  struct Cas {
    const char* nom;
    std::string octets;  // written to the file opened; none: no such file
    bool absent;
    std::string raison;
  } cas[] = {
      {"cut inside a row", complet.substr(0, complet.size() - 60), false,
       "Le fichier est incomplet : il s'arrête à l'élément 84, ligne 10 du tableau."},
      {"cut inside the last item", complet.substr(0, complet.size() - 4), false,
       "Le fichier est incomplet : il s'arrête à l'élément 95, ligne 11 du tableau."},
      {"only the tempo", "120\r\n", false, "Le fichier est incomplet : il s'arrête à l'élément 2."},
      {"no such file", "", true, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string fichier = chemin("abime.Wek");
    fs::remove(fichier);
    if (!c.absent) {
      ASSERT_TRUE(tl::writeFileAtomically(fichier, c.octets));
    }
    s.table.set(4, 4, "70");
    s.TempoGeneral = 96;
    s.Modifie = false;
    const auto avant = table();
    const std::string nom = a.NomFichier, dossier = a.DossierFichier, legende = a.form.caption;
    const auto recents = a.Recents;
    t.dialogs.shown.clear();
    ouvrir(fichier);
    EXPECT_EQ(t.dialogs.messages(),
              std::vector<std::string>{"<66>" + fichier + (c.raison.empty() ? "" : "\r\n" + c.raison +
                                                                              "\r\nLe travail en cours n'a pas changé.")});
    EXPECT_EQ(table(), avant);
    EXPECT_EQ(s.TempoGeneral, 96);
    EXPECT_FALSE(s.Modifie);
    EXPECT_EQ(a.NomFichier, nom);
    EXPECT_EQ(a.DossierFichier, dossier);
    EXPECT_EQ(a.form.caption, legende);
    EXPECT_EQ(a.Recents, recents);
  }
  // Cancel: no message, the tempo in hand stays.
  t.dialogs.shown.clear();
  const auto avant = table();
  ouvrir("");
  EXPECT_TRUE(t.dialogs.messages().empty());
  EXPECT_EQ(s.TempoGeneral, 96);
  EXPECT_EQ(table(), avant);
}

// A write that fails keeps the old file, the names and the "changed" state,
// and says so.
TEST_F(MenusVelocites, AFailingWriteIsReportedAndTheWorkStaysToBeSaved) {
  convertir(chemin("chant.Wek"));
  fs::create_directories(chemin("dossier.Wek"));
  std::ofstream(chemin("fichier")) << "x";
  struct Cas {
    const char* nom;
    std::string cible;
  } cas[] = {{"a folder that does not exist", chemin("absent/valse.Wek")},
             {"a folder of that name", chemin("dossier.Wek")},
             {"a file where the folder should be", chemin("fichier/valse.Wek")}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    s.table.set(4, 4, "70");
    s.Modifie = true;
    a.gridKeys.setValeurRelais(0);
    const std::string nom = a.NomFichier, dossier = a.DossierFichier;
    const auto recents = a.Recents;
    t.dialogs.shown.clear();
    sauver(c.cible);
    // Said as a write, with the reason.
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0].rfind(a.messageEcritureEchouee(c.cible, {}) + "\r\n", 0), 0u)
        << t.dialogs.messages()[0];
    EXPECT_TRUE(s.Modifie);
    EXPECT_EQ(a.gridKeys.ValeurRelais(), app::kEcritureWekEchouee);
    EXPECT_EQ(a.NomFichier, nom);
    EXPECT_EQ(a.DossierFichier, dossier);
    EXPECT_EQ(a.Recents, recents);
  }
  EXPECT_TRUE(fs::is_directory(chemin("dossier.Wek")));
  // The first file is as the conversion wrote it.
  EXPECT_EQ(lire(chemin("chant.Wek")).lignes[3].col(4), "0");
}

TEST_F(MenusVelocites, UnsavedWorkIsAskedAboutBeforeTheFileReplacesIt) {
  convertir(chemin("chant.Wek"));
  s.table.set(4, 4, "70");
  struct Cas {
    const char* nom;
    bool blocNotes;
    std::vector<Answer> reponses;
    bool ouvert;
    int32_t relais;
    std::vector<std::string> messages;
  } cas[] = {
      {"Yes: the user saves first", false, {Answer::Yes}, false, 0, {"<387>"}},
      {"No: the file is opened", false, {Answer::No}, true, 0, {"<387>"}},
      {"the box gone unanswered: the work stays", false, {Answer::Cancel}, false, 0, {"<387>"}},
      {"Notepad import, Yes: the import stops", true, {Answer::Yes}, false, app::kLectureWekArretee,
       {"<387>"}},
      {"Notepad import, the box gone unanswered: the import stops", true, {Answer::Cancel}, false,
       app::kLectureWekArretee, {"<387>"}},
      {"Notepad import, No: the file is opened", true, {Answer::No}, true, 0, {"<387>"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    s.table.set(4, 4, "70");
    s.Modifie = true;
    a.ModeBlocNotes = c.blocNotes;
    a.gridKeys.setValeurRelais(0);
    t.dialogs.shown.clear();
    t.dialogs.answers.assign(c.reponses.begin(), c.reponses.end());
    t.dialogs.openSaveAnswers = {chemin("chant.Wek")};
    a.menuClick("mnuOuvrirWik");
    EXPECT_EQ(t.dialogs.messages(), c.messages);
    EXPECT_EQ(s.table.get(4, 4), c.ouvert ? "0" : "70");
    EXPECT_EQ(s.Modifie, !c.ouvert);
    EXPECT_EQ(a.gridKeys.ValeurRelais(), c.relais);
    t.dialogs.openSaveAnswers.clear();
  }
}

TEST_F(MenusVelocites, OffTheVelocitiesScreenOrWithAnEmptyTableNothingHappens) {
  convertir(chemin("chant.Wek"));
  a.screen.set(app::EcranDurees);
  ouvrir(chemin("chant.Wek"));
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.openSaveAnswers.size(), 1u) << "no dialog shown";
  t.dialogs.openSaveAnswers.clear();
  a.screen.set(app::EcranVelocites);
  const int32_t n = s.NbreLignes;
  s.NbreLignes = 0;
  s.Modifie = false;
  sauver(chemin("vide.Wek"));
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_FALSE(fs::exists(chemin("vide.Wek")));
  EXPECT_FALSE(s.Modifie);
  s.NbreLignes = n;
}

// An older file whose first row is no bar row: a bar row on top, the
// note-offs following their note-ons, and the table counts as changed.
TEST_F(MenusVelocites, ABarRowPutOnTopMarksTheTableChanged) {
  convertir(chemin("chant.Wek"));
  std::string octets = "0\r\n";
  for (const char* i : {"Berceuse", "0", "FinDePRM@2", "1", "FM", "60", "0", "240", "64", "0", "0", "1", "1", "60",
                        "0", "0", "0", "0", "0", "4", "4", "4", "4", "4", "4", "4", "4"})
    octets += std::string("\"") + i + "\"\r\n";
  ASSERT_TRUE(tl::writeFileAtomically(chemin("berceuse.Wek"), octets));
  ouvrir(chemin("berceuse.Wek"));
  ASSERT_TRUE(t.dialogs.messages().empty());
  ASSERT_EQ(s.NbreLignes, 3);
  EXPECT_EQ(s.table.get(1, 2), "F1E");
  EXPECT_EQ(s.table.get(3, 2), "2");
  EXPECT_TRUE(s.Modifie);
  EXPECT_EQ(s.TempoGeneral, 120);
  EXPECT_EQ(s.TitreChanson, "Berceuse");
  EXPECT_EQ(a.velocites.etat.Instrumentation, "<1081>");
  EXPECT_EQ(s.LigneCurseur, 2);
}

}  // namespace
