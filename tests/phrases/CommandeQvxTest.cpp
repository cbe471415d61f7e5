// The menu "Fai&re *.Qvx" on the App as it is wired, with scripted dialogs:
// the way in (unsaved work, route), long bars, note-off tracks, the output
// velocities and durations, title, instrumentation and author, the *.Wek
// saved again, the file written and read back, and the ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "phrases/CommandeQvx.h"
#include "support/LecteurQvx.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"
#include "velocities/FichierWek.h"

using testing_support::TestApp;
using plat::Answer;
using velo_test::Rangee;
namespace fs = std::filesystem;

namespace {

// Two 3/4 bars: the first of 480 + 480 ticks (240 too long), a phrase start
// at the second bar.
const std::vector<Rangee> kTrop = {
    {"1", "F1E", "1", "", "", "", ""},        {"1", "FMes", "", "3", "4", "", ""},
    {"1", "FArm", "", "#0", "", "", ""},      {"1", "FM", "60", "0", "480", "64", "120"},
    {"1", "FM", "62", "0", "480", "", ""},    {"1", "F1E", "2", "", "", "", ""},
    {"1", "FR", "", "", "", "", ""},          {"1", "FM", "64", "0", "480", "", ""},
    {"1", "F1E", "3", "", "", "", ""}};

struct CommandeQvx : ::testing::Test {
  TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;

  void SetUp() override {
    t.startUp();
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    t->cmdBoutonClick(0);
    t.dialogs.shown.clear();
  }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }

  // The table on the velocities screen, with a route of phrases 1 and 2,
  // saved, titled.
  void table(const std::vector<Rangee>& rows) {
    velo_test::remplirTableVelocites(a, rows);
    s.ListeParcours.assign(3, "");
    s.DebutPhrases.assign(3, 0);
    s.ListeParcours[1] = "1";
    s.ListeParcours[2] = "2";
    s.DebutPhrases[1] = 0;
    s.DebutPhrases[2] = 7;
    s.NbreParcours = 2;
    s.TitreChanson = "Chanson";
    s.AuteurChanson = "Auteur";
    a.velocites.etat.Instrumentation = "1 chant";
    s.Modifie = false;
  }
  // Title, instrumentation and author answered as they stand.
  void reponsesInchangees() {
    t.dialogs.inputs.push_back(s.TitreChanson);
    t.dialogs.inputs.push_back(a.velocites.etat.Instrumentation);
    t.dialogs.inputs.push_back(s.AuteurChanson);
  }
  std::vector<std::string> fonctions() const {
    std::vector<std::string> f;
    for (int r = 1; r <= s.NbreLignes; ++r) f.push_back(s.table.get(r, 2));
    return f;
  }
  std::vector<std::string> invites() const {
    std::vector<std::string> v;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "input") v.push_back(m.text);
    return v;
  }
};

TEST_F(CommandeQvx, WritesTheFileAndReturnsToTheStartScreen) {
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);  // keep the long bar
  t.dialogs.answers.push_back(Answer::No);  // its notes have no note-off: go on without correcting
  reponsesInchangees();
  t.dialogs.openSaveAnswers.push_back(chemin("chant"));
  a.menuClick("mnuFichierSortie");

  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<779>", "<1127>", "<994>chant.Qvx", "<249>"}));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDepart);
  EXPECT_EQ(s.NbreLignes, 0);
  const auto octets = tl::readWholeFile(chemin("chant.Qvx"));
  ASSERT_TRUE(octets);
  const testing_support::LectureQvx q = testing_support::lireQvx(*octets);
  EXPECT_TRUE(q.guillemetsEtCrLf);
  EXPECT_EQ(q.titre, "Chanson");
  EXPECT_EQ(q.instrumentation, "1 chant");
  EXPECT_EQ(q.NbreLignes, 9);
  EXPECT_EQ(q.parcours, (std::vector<std::string>{"1", "2"}));
  // First note 64 (its anchor); the rest of the zone holds it.
  EXPECT_EQ(q.bornes.substr(0, 6), "64 65 ");
  ASSERT_EQ(q.rangees.size(), 9u);
  EXPECT_EQ(q.rangees[3], "1 FM   60 64 1000   ");
  // The phrase start came before the bar line of its instant.
  EXPECT_EQ(q.rangees[5], "1 FR                ");
  EXPECT_EQ(q.rangees[6], "1 F1E  2  ");
}

TEST_F(CommandeQvx, ANoteMovedWithTheMarkersKeepsItsOwnVelocity) {
  // A note of no duration between the bar line and the phrase start of its
  // instant: the bar line moves after the phrase start, the note and the
  // phrase start move up, and each line still carries its own row's values.
  table({{"1", "F1E", "1", "", "", "", ""},
         {"1", "FMes", "", "3", "4", "", ""},
         {"1", "FM", "60", "0", "720", "64", "120"},
         {"1", "F1E", "2", "", "", "", ""},
         {"1", "FM", "67", "0", "0", "80", ""},
         {"1", "FR", "", "", "", "", ""},
         {"1", "FM", "64", "0", "720", "", ""},
         {"1", "F1E", "3", "", "", "", ""}});
  s.DebutPhrases[2] = 6;
  t.dialogs.answers.push_back(Answer::No);  // no note-offs: the checks' question, go on
  reponsesInchangees();
  t.dialogs.openSaveAnswers.push_back(chemin("chant"));
  a.menuClick("mnuFichierSortie");
  const auto octets = tl::readWholeFile(chemin("chant.Qvx"));
  ASSERT_TRUE(octets) << ::testing::PrintToString(t.dialogs.messages());
  const testing_support::LectureQvx q = testing_support::lireQvx(*octets);
  EXPECT_EQ(q.rangees, (std::vector<std::string>{"1 F1E  1  ", "1 FMes    3  4      ", "1 FM   60 64 1500   ",
                                                 "1 FM   67 80 0      ", "1 FR                ", "1 F1E  2  ",
                                                 "1 FM   64 80 1500   ", "1 F1E  3  "}));
  EXPECT_EQ(q.bornes.substr(0, 6), "64 80 ");
}

TEST_F(CommandeQvx, WaysOutBeforeTheWriter) {
  // An empty table beeps.
  s.NbreLignes = 0;
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.beeps, 1);

  // Unsaved work: Yes ends the command so that the user saves.
  table(kTrop);
  s.Modifie = true;
  t.dialogs.answers.push_back(Answer::Yes);
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<387>"}));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);

  // No route: text 412 and nothing else changes.
  t.dialogs.shown.clear();
  table(kTrop);
  s.NbreParcours = 0;
  const std::vector<std::string> avant = fonctions();
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<412>"}));
  EXPECT_EQ(fonctions(), avant);
  EXPECT_EQ(s.table.get(5, 5), "480");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
}

TEST_F(CommandeQvx, LongBarsSplitOnYes) {
  // 480 + 480 in 3/4: the second keeps 240 and a row of 240 follows the
  // bar line. Cancelled at the title: back on the velocities screen.
  table(kTrop);
  t.dialogs.answers.push_back(Answer::Yes);
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<779>", "<1127>"}));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  ASSERT_EQ(s.NbreLignes, 10);
  EXPECT_EQ(s.table.get(5, 5), "240");
  EXPECT_EQ(s.table.get(6, 2), "F1E");
  const std::vector<std::string> complement = {"1", "0", "0", "0", "240", "0", "0"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(s.table.get(7, c), complement[static_cast<size_t>(c - 1)]) << c;
  // The phrase start moved down with its row.
  EXPECT_EQ(s.DebutPhrases[2], 8);
  EXPECT_EQ(a.gridKeys.ValeurRelais(), 0);
}

TEST_F(CommandeQvx, LongBarEndingOnTheLastRowGetsItsComplementAppended) {
  table({{"1", "F1E", "1", "", "", "", ""},
         {"1", "FMes", "", "3", "4", "", ""},
         {"1", "FM", "60", "0", "480", "64", "120"},
         {"1", "FM", "62", "0", "480", "", ""},
         {"1", "F1E", "2", "", "", "", ""}});
  t.dialogs.answers.push_back(Answer::Yes);
  a.menuClick("mnuFichierSortie");
  ASSERT_EQ(s.NbreLignes, 6);
  EXPECT_EQ(s.table.get(4, 5), "240");
  EXPECT_EQ(s.table.get(6, 5), "240");
  EXPECT_EQ(s.table.get(6, 2), "0");
}

TEST_F(CommandeQvx, AtTheEndOfAMidiImportNothingIsSplitAndNoTitleIsTakenElsewhere) {
  table(kTrop);
  s.TitreChanson.clear();
  a.phrases.etat.SortieApresImport = true;
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  a.menuClick("mnuFichierSortie");          // cancelled at the title
  // Errors found: the writer asks its questions as from the menu.
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<1127>", "<759>"}));
  EXPECT_EQ(s.NbreLignes, 9);
  EXPECT_EQ(s.table.get(5, 5), "480");
  EXPECT_FALSE(a.phrases.etat.SortieApresImport);
}

// No to the long-bar question, or its box closed without a click, splits
// nothing.
TEST_F(CommandeQvx, NoOrAClosedBoxExaminesNoLaterBarAndNoteOffsTakeTheirNoteOnsTrack) {
  for (const Answer pasOui : {Answer::No, Answer::Cancel}) {
    SCOPED_TRACE(pasOui == Answer::No ? "No" : "closed unanswered");
    t.dialogs.shown.clear();
    table({{"1", "F1E", "1", "", "", "", ""},
           {"1", "FMes", "", "3", "4", "", ""},
           {"2", "FA", "48", "0", "0", "64", "120"},
           {"1", "FM", "60", "0", "960", "", ""},
           {"1", "3", "48", "", "0", "", ""},
           {"1", "F1E", "2", "", "", "", ""},
           {"1", "FM", "62", "0", "960", "", ""},
           {"1", "F1E", "3", "", "", "", ""}});
    t.dialogs.answers.push_back(pasOui);
    t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
    a.menuClick("mnuFichierSortie");
    EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<779>", "<1127>"}));
    EXPECT_EQ(s.NbreLignes, 8);
    EXPECT_EQ(s.table.get(4, 5), "960");
    EXPECT_EQ(s.table.get(5, 1), "2");
  }
}

TEST_F(CommandeQvx, OutputVelocitiesAndDurations) {
  // Anchors 40 and 80 with ">" over 960 ticks: the note 480 ticks in gets
  // 60 plus its Velo%. Tempo anchors 120 then 60 with ">": durations grow.
  table({{"1", "F1E", "1", "", "", "", ""},
         {"1", "FM", "60", "0", "480", "40", "120"},
         {"1", "FM", "62", "5", "480", ">", ">"},
         {"1", "FM", "64", "0", "240", "80", "60"},
         {"1", "FM", "65", "0", "240", "", ""}});
  s.TempoGeneral = 120;
  t.dialogs.answers.push_back(Answer::No);  // no note-offs: the checks' question, go on
  a.menuClick("mnuFichierSortie");          // cancelled at the title
  const std::vector<int16_t>& v = a.phrases.etat.VeloSortie;
  ASSERT_GT(v.size(), 5u);
  ASSERT_GT(a.phrases.etat.DureeCalculee.size(), 5u);
  EXPECT_EQ(v[2], 40);
  EXPECT_EQ(v[3], 65);
  EXPECT_EQ(v[4], 80);
  EXPECT_EQ(v[5], 80);
  const std::vector<int32_t>& d = a.phrases.etat.DureeCalculee;
  EXPECT_EQ(d[2], 480);
  EXPECT_EQ(d[3], 640);  // 120 / (60 + 60 × 480 / 960) × 480
  EXPECT_EQ(d[4], 480);
  EXPECT_EQ(d[5], 480);

  // A general tempo of 60 doubles every output duration.
  s.TempoGeneral = 60;
  t.dialogs.answers.push_back(Answer::No);
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(a.phrases.etat.DureeCalculee[2], 960);
  EXPECT_EQ(a.phrases.etat.DureeCalculee[3], 1280);
}

TEST_F(CommandeQvx, FirstSoundingRowWithoutVelocityGetsFifty) {
  table({{"1", "F1E", "1", "", "", "", ""}, {"1", "FM", "60", "0", "480", "", ""}, {"1", "F1E", "2", "", "", "", ""}});
  t.dialogs.answers.push_back(Answer::No);  // no note-off: the checks' question, go on
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(s.table.get(2, 6), "50");
  EXPECT_EQ(s.table.get(1, 7), "120");
  EXPECT_EQ(a.phrases.etat.VeloSortie[2], 50);
}

TEST_F(CommandeQvx, TitleAndAuthorAskedAgainOnAQuoteOrTooLong) {
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  for (const std::string& r : {std::string(217, 't'), std::string("a\"b"), std::string(216, 't'),
                               std::string("piano \"x\""), std::string("piano"), std::string(109, 'a'),
                               std::string("Auteur")})
    t.dialogs.inputs.push_back(r);
  // The title changed: the *.Wek is saved again (its own dialog), then the *.Qvx.
  t.dialogs.openSaveAnswers.push_back(chemin("chant.Wek"));
  t.dialogs.openSaveAnswers.push_back(chemin("chant.Qvx"));
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(invites(), (std::vector<std::string>{"<235>\r\n<240>", "<238>\r\n<239>\r\n<240>",
                                                 "<236>\r\n<237>\r\n<240>", "<1079>", "<246>\r\n<1079>",
                                                 "<241>\r\n<240>", "<244>\r\n<245>\r\n<240>"}));
  ASSERT_TRUE(fs::exists(chemin("chant.Qvx")));
  const auto q = testing_support::lireQvx(*tl::readWholeFile(chemin("chant.Qvx")));
  EXPECT_EQ(q.titre, std::string(216, 't'));
  EXPECT_EQ(q.instrumentation, "piano");
  velocities::FichierWek w;
  ASSERT_TRUE(velocities::lireFichierWek(chemin("chant.Wek"), w).ok());
  EXPECT_EQ(w.TitreChanson, std::string(216, 't'));
  EXPECT_EQ(w.Instrumentation, "piano");
}

TEST_F(CommandeQvx, UnchangedTextsDoNotSaveTheWekAgain) {
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  reponsesInchangees();
  t.dialogs.openSaveAnswers.push_back(chemin("x.Qvx"));
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  EXPECT_TRUE(fs::exists(chemin("x.Qvx")));
}

TEST_F(CommandeQvx, TitleTakenFromAnotherSongsWek) {
  velocities::FichierWek autre;
  autre.TitreChanson = "Sonate";
  autre.Instrumentation = "violon";
  autre.AuteurChanson = "Quelqu'un";
  autre.lignes.push_back({{"1", "F1E", "1", "0", "0", "0", "0"}, ""});
  ASSERT_TRUE(velocities::enregistrerWek(chemin("autre.Wek"), autre));
  table(kTrop);
  s.TitreChanson.clear();
  t.dialogs.answers.push_back(Answer::No);   // long bar
  t.dialogs.answers.push_back(Answer::No);   // the checks' question: go on
  t.dialogs.answers.push_back(Answer::Yes);  // take another song's title
  t.dialogs.openSaveAnswers.push_back(chemin("autre.Wek"));
  a.menuClick("mnuFichierSortie");  // cancelled at the title
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<779>", "<1127>", "<759>"}));
  EXPECT_EQ(s.TitreChanson, "Sonate");
  EXPECT_EQ(a.velocites.etat.Instrumentation, "violon");
  EXPECT_EQ(s.AuteurChanson, "Quelqu'un");
  EXPECT_EQ(a.gridKeys.ValeurRelais(), 0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
}

TEST_F(CommandeQvx, CancelledFileDialogKeepsTheTableOnTheVelocitiesScreen) {
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  reponsesInchangees();
  a.menuClick("mnuFichierSortie");  // no file chosen
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.NbreLignes, 9);
  EXPECT_EQ(s.table.get(4, 3), "60");
  EXPECT_TRUE(a.form.ctl("Fg2", 0).visible);
}

// "vieux" typed while vieux.Qvx is there: the dialog asks about vieux.Qvx,
// the file that would be written, and "Non" keeps it.
TEST_F(CommandeQvx, ANameTypedWithoutItsExtensionAsksBeforeThatFileIsReplaced) {
  std::ofstream(chemin("vieux.Qvx")) << "ancien";
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);  // long bar
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  t.dialogs.answers.push_back(Answer::No);  // do not replace
  reponsesInchangees();
  t.dialogs.openSaveScripts.push_back([](plat::OpenSaveModel& m) {
    m.nameBox = "vieux";
    EXPECT_EQ(m.action(), plat::OpenSaveModel::Outcome::Stay);
  });
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.messages(),
            (std::vector<std::string>{"<779>", "<1127>",
                                      "Le fichier « vieux.Qvx » existe déjà.\r\nVoulez-vous le remplacer ?"}));
  EXPECT_EQ(tl::readWholeFile(chemin("vieux.Qvx")).value_or("<absent>"), "ancien");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.NbreLignes, 9);
}

TEST_F(CommandeQvx, AnExistingFileIsReplacedWholeAndKeptWhenWritingFails) {
  // Written over an existing file: the new content stands in its place.
  std::ofstream(chemin("vieux.Qvx")) << "ancien";
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);  // long bar
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  reponsesInchangees();
  t.dialogs.openSaveAnswers.push_back(chemin("vieux.Qvx"));
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(testing_support::lireQvx(*tl::readWholeFile(chemin("vieux.Qvx"))).NbreLignes, 9);

  // A target that cannot be replaced: text 250, the song and the old entry kept.
  fs::create_directories(chemin("bloque.Qvx"));
  std::ofstream(chemin("bloque.Qvx") + "/dedans") << "x";
  t.dialogs.shown.clear();
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);
  t.dialogs.answers.push_back(Answer::No);  // the checks' question: go on
  reponsesInchangees();
  t.dialogs.openSaveAnswers.push_back(chemin("bloque.Qvx"));
  a.menuClick("mnuFichierSortie");
  const std::vector<std::string> m = t.dialogs.messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(), "<250>");
  EXPECT_EQ(s.NbreLignes, 9);
  EXPECT_EQ(s.table.get(4, 3), "60");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(fs::exists(chemin("bloque.Qvx") + "/dedans"));

  // The same target chosen without ".Qvx": no file of that name is told.
  t.dialogs.shown.clear();
  table(kTrop);
  t.dialogs.answers.push_back(Answer::No);
  t.dialogs.answers.push_back(Answer::No);
  reponsesInchangees();
  t.dialogs.openSaveAnswers.push_back(chemin("bloque"));
  a.menuClick("mnuFichierSortie");
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<779>", "<1127>", "<250>"}));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
}

}  // namespace
