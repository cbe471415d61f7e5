// The menu "&Midi" on the App as it is wired, with scripted dialogs: the
// velocities screen's route written through the options screen, the names
// given to the file, the melody alone, routes that jump, the ways out, a
// write that fails, and the durations screen's entry with tracks the
// conversion leaves silent.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "listening/EcritureMidiLecteurs.h"
#include "listening/ExportMidi.h"
#include "listening/LectureMidi.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"

using testing_support::TestApp;
using plat::Answer;
using velo_test::Rangee;
namespace fs = std::filesystem;
using midi_test::hex;

namespace {

// A 2/4 bar in 3 flats: a melody note over an accompaniment note; the first
// row has no velocity yet.
const std::vector<Rangee> kTable = {
    {"1", "FMes", "", "2", "4", "", ""},   {"1", "FArm", "", "b3", "", "", ""},   {"1", "F1E", "1", "", "", "", ""},
    {"1", "FM", "60", "", "0", "80", "120"}, {"2", "FA", "48", "", "240", "50", ""}, {"1", "4", "60", "", "0", "", ""},
    {"2", "5", "48", "", "240", "", ""},   {"1", "F1E", "2", "", "", "", ""}};

struct ExportMidi : ::testing::Test {
  TestApp t;
  app::App& a = *t;
  tl::Song& s = a.song;

  void SetUp() override {
    t.startUp();
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    t->cmdBoutonClick(0);
  }
  std::string chemin(const std::string& nom) const { return (t.dir.path() / "home" / nom).string(); }

  // The table on the velocities screen with a route of its one phrase.
  void table(const std::vector<Rangee>& rows = kTable) {
    velo_test::remplirTableUnePhrase(a, rows, "chanson.Wek");
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }
  // Every track (No), the name, the file chosen.
  void exporter(const std::string& choisi, Answer melodie = Answer::No, const std::string& nom = "Test") {
    t.dialogs.answers.push_back(melodie);
    t.dialogs.inputs.push_back(nom);
    t.dialogs.openSaveAnswers.push_back(choisi);
    a.menuClick("mnuMidiFile");
  }
  // The file `nom` written afresh (an old one removed first): its bytes.
  std::string exporterLire(const std::string& nom, Answer melodie = Answer::No) {
    fs::remove(chemin(nom));
    exporter(chemin(nom), melodie);
    return midi_test::lireFichier(chemin(nom));
  }
  // The durations screen holding `lignes` (columns 1 to 3) as the user typed
  // them, saved, with a route.
  void tableDurees(const std::vector<std::array<std::string, 3>>& lignes) {
    t.dureesTapees(lignes);
    s.ListeParcours.assign(2, "1");
    s.DebutPhrases.assign(2, 0);
    s.NbreParcours = 1;
    t.dialogs.shown.clear();
  }
  // Columns 1 to 3 of every row.
  std::vector<std::string> lignesDurees() const {
    std::vector<std::string> v;
    for (int r = 1; r <= s.NbreLignes; ++r) v.push_back(s.table.get(r, 1) + "|" + s.table.get(r, 2) + "|" + s.table.get(r, 3));
    return v;
  }
  std::vector<std::string> colonne(int c) const {
    std::vector<std::string> v;
    for (int r = 1; r <= s.NbreLignes; ++r) v.push_back(s.table.get(r, c));
    return v;
  }
};

TEST_F(ExportMidi, TheRouteIsWrittenAsWorkedOutByHand) {
  table();
  const std::vector<std::string> velo = colonne(4), durees = colonne(5);
  exporter(chemin("chanson"));
  const fs::path ecrit = chemin("chanson.Mid");
  ASSERT_TRUE(fs::exists(ecrit));
  EXPECT_EQ(hex(midi_test::lireFichier(ecrit)),
            hex(midi_test::lireFichier(fs::path(TRELLUDIO_FIXTURES_DIR) / "midi" / "parcours.mid")));
  EXPECT_EQ(t.dialogs.messages(),
            (std::vector<std::string>{"<1131>", "<944>\r\n\r\nchanson.mid", "<994>chanson.Mid",
                                      "<258>\r\n\r\n" + ecrit.string() + "\r\n\r\n<259>"}));
  ASSERT_EQ(t.dialogs.openSaveRequests.size(), 1u);
  const plat::OpenSaveRequest& r = t.dialogs.openSaveRequests[0];
  EXPECT_EQ(r.title, "<257>");
  EXPECT_EQ(r.filter, "*.mid");
  EXPECT_EQ(r.name, "chanson.mid");
  // Back on the velocities screen; the table as it was but the first
  // velocity, which the export set.
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(a.form.focus, "Fg2");
  EXPECT_EQ(s.table.get(1, 6), "55");
  EXPECT_EQ(colonne(4), velo);
  EXPECT_EQ(colonne(5), durees);
  EXPECT_EQ(a.NomFichier, "chanson") << "the name follows the file written";
  EXPECT_EQ(a.DossierFichier, chemin(""));
}

// "chanson" typed is written as chanson.Mid: when that file is there the
// dialog asks about it, and "Non" keeps it.
TEST_F(ExportMidi, ANameTypedWithoutItsExtensionAsksBeforeTheFileWrittenIsReplaced) {
  std::ofstream(chemin("chanson.Mid"), std::ios::binary) << "ancien";
  table();
  t.dialogs.answers.push_back(Answer::No);  // every track
  t.dialogs.answers.push_back(Answer::OK);  // the name the file will have
  t.dialogs.answers.push_back(Answer::No);  // do not replace
  t.dialogs.inputs.push_back("Test");
  t.dialogs.openSaveScripts.push_back([](plat::OpenSaveModel& m) {
    m.nameBox = "chanson";
    EXPECT_EQ(m.action(), plat::OpenSaveModel::Outcome::Stay);
  });
  a.menuClick("mnuMidiFile");
  EXPECT_EQ(t.dialogs.messages(),
            (std::vector<std::string>{"<1131>", "<944>\r\n\r\nchanson.mid",
                                      "Le fichier « chanson.Mid » existe déjà.\r\nVoulez-vous le remplacer ?"}));
  EXPECT_EQ(midi_test::lireFichier(chemin("chanson.Mid")), "ancien");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
}

// A phrase start between a note-on and its note-off (as a phrase start
// typed by ear could stand), and routes that jump: every chunk switches off
// the notes it switched on, and those only, whether the route plays the
// first phrase twice or begins with the second.
TEST_F(ExportMidi, ARouteThatJumpsLeavesNoNoteSoundingAndEndsNoNoteItDidNotPlay) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  const std::vector<Rangee> coupee = {
      {"1", "F1E", "1", "", "0", "", ""},      {"1", "FM", "60", "", "0", "80", "120"},
      {"2", "FA", "48", "", "240", "50", ""},  {"0", "FR", "", "", "", "", ""},
      {"1", "2", "60", "", "0", "", ""},       {"2", "3", "48", "", "240", "", ""},
      {"1", "FM", "62", "", "240", "", ""},    {"1", "7", "62", "", "0", "", ""}};
  struct Cas {
    std::vector<std::string> route;
    std::vector<int32_t> debuts;
  };
  for (const Cas& c : {Cas{{"1@1", "1@1", "2@1"}, {0, 1, 4}}, Cas{{"2@1", "1@1"}, {4, 1}}}) {
    for (const Answer melodie : {Answer::No, Answer::Yes}) {
      SCOPED_TRACE(::testing::PrintToString(c.route) + (melodie == Answer::Yes ? " melody alone" : " every track"));
      table(coupee);
      s.ListeParcours.assign(c.route.size() + 1, "");
      s.DebutPhrases.assign(c.route.size() + 1, 0);
      for (size_t k = 0; k < c.route.size(); ++k) {
        s.ListeParcours[k + 1] = c.route[k];
        s.DebutPhrases[k + 1] = c.debuts[k];
      }
      s.NbreParcours = static_cast<int32_t>(c.route.size());
      fs::remove(chemin("saut.Mid"));
      exporter(chemin("saut.Mid"), melodie);
      ASSERT_TRUE(fs::exists(chemin("saut.Mid"))) << ::testing::PrintToString(t.dialogs.messages());
      EXPECT_EQ(midi_test::lectureExterne(chemin("saut.Mid")), "");
      EXPECT_EQ(midi_test::notesAppariees(chemin("saut.Mid")), "")
          << hex(midi_test::lireFichier(chemin("saut.Mid")));
    }
  }
}

// A velocity ramp run to the last row falls to 0 there: the last note is
// still written to sound (velocity 1), and its note-off ends it.
TEST_F(ExportMidi, ARampRunToTheLastRowStillSoundsItsLastNote) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  table({{"1", "F1E", "1", "", "", "", ""},     {"1", "FM", "60", "", "9600", "80", "120"},
         {"1", "2", "60", "", "0", ">", ""},    {"1", "FM", "62", "", "9600", "", ""},
         {"1", "4", "62", "", "0", "", ""},     {"1", "FM", "64", "", "240", "", ""},
         {"1", "6", "64", "", "0", "", ""}});
  const std::string f = exporterLire("rampe.Mid");
  ASSERT_FALSE(f.empty()) << ::testing::PrintToString(t.dialogs.messages());
  EXPECT_NE(f.find(midi_test::octets("90 40 01")), std::string::npos) << hex(f);
  EXPECT_EQ(midi_test::lectureExterne(chemin("rampe.Mid")), "");
  EXPECT_EQ(midi_test::notesAppariees(chemin("rampe.Mid")), "") << hex(f);
}

// A route that plays a phrase holding the sustain's pedal-down row, and no
// release, twice: the pedal goes up at the jump and at the end.
TEST_F(ExportMidi, ARouteThatJumpsOrEndsWithThePedalDownLiftsIt) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  const std::vector<Rangee> pedale = {
      {"1", "F1E", "1", "", "0", "", ""},     {"1", "FA", "48", "", "240", "60", "120"},
      {"1", "2", "48", "", "0", "", ""},      {"0", "FR", "", "", "", "", ""},
      {"1", "Ped", "1", "", "240", "", ""}};
  for (const Answer melodie : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(melodie == Answer::Yes ? "the melody alone" : "every track");
    table(pedale);
    s.ListeParcours = {"", "1@1", "2@1", "2@1"};
    s.DebutPhrases = {0, 0, 4, 4};
    s.NbreParcours = 3;
    // The melody alone: the pedal with a melody note.
    if (melodie == Answer::Yes) s.table.set(2, 2, "FM");
    const std::string f = exporterLire("pedale.Mid", melodie);
    ASSERT_FALSE(f.empty()) << ::testing::PrintToString(t.dialogs.messages());
    EXPECT_EQ(midi_test::lectureExterne(chemin("pedale.Mid")), "");
    EXPECT_EQ(midi_test::notesAppariees(chemin("pedale.Mid")), "") << hex(f);
    // Down, up at the jump, down again, up at the end.
    EXPECT_NE(f.find(midi_test::octets("B0 40 7F 81 70 B0 40 00")), std::string::npos) << hex(f);
    EXPECT_NE(f.find(midi_test::octets("B0 40 7F 81 70 B0 40 00 00 B0 40 7F 81 70 B0 40 00 00 FF 2F 00")),
              std::string::npos)
        << hex(f);
  }
}

TEST_F(ExportMidi, TheFileIsAlwaysNamedDotMid) {
  struct Cas {
    const char* choisi;
    const char* ecrit;
    bool avis;  // the name message
  };
  for (const Cas& c : {Cas{"valse", "valse.Mid", true}, Cas{"valse.Mid", "valse.Mid", false},
                       Cas{"valse.mid", "valse.Mid", true}, Cas{"valse.lente.txt", "valse.Mid", true}}) {
    SCOPED_TRACE(c.choisi);
    table();
    fs::remove(chemin(c.ecrit));
    exporter(chemin(c.choisi));
    EXPECT_TRUE(fs::exists(chemin(c.ecrit)));
    const auto m = t.dialogs.messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), std::string("<994>valse.Mid")), c.avis ? 1 : 0);
    EXPECT_EQ(m.back().substr(0, 5), "<258>");
  }
}

TEST_F(ExportMidi, TheMelodyAloneIsProposedWithDollarZ) {
  table();
  exporter(chemin("chanson$z.mid"), Answer::Yes);
  EXPECT_EQ(t.dialogs.messages()[1], "<944>\r\n\r\nchanson$z.mid\r\n\r\n<946>");
  EXPECT_EQ(t.dialogs.openSaveRequests.at(0).name, "chanson$z.mid");
  const std::string f = midi_test::lireFichier(chemin("chanson$z.Mid"));
  ASSERT_GT(f.size(), 12u);
  EXPECT_EQ(hex(f.substr(10, 2)), "00 02") << "the conductor and the melody";
  EXPECT_EQ(f.find("\x91"), std::string::npos) << "no accompaniment channel";
}

// A song of one track as the velocities screen keeps it: the melody rows
// on track 2, their note-off rows on track 1. Every note ends in the chunk
// it began in, and the melody alone is written.
TEST_F(ExportMidi, ASongOfOneTrackEndsEveryNoteBothWays) {
  const std::vector<Rangee> unePiste = {
      {"1", "F1E", "1", "", "", "", ""},      {"1", "FMes", "", "2", "4", "", ""},
      {"2", "FM", "60", "", "240", "80", "120"}, {"1", "3", "60", "", "0", "", ""},
      {"2", "FM", "62", "", "240", "", ""},   {"1", "5", "62", "", "0", "", ""},
      {"1", "F1E", "2", "", "", "", ""}};
  for (const Answer melodie : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(melodie == Answer::Yes ? "the melody alone" : "every track");
    table(unePiste);
    const std::string f = exporterLire("une.Mid", melodie);
    ASSERT_FALSE(f.empty()) << ::testing::PrintToString(t.dialogs.messages());
    listening::MidiImporte lu;
    ASSERT_TRUE(listening::lireMidiImport(f, lu).ok());
    std::vector<int32_t> notes;  // +pitch a note-on, -pitch a note-off
    for (int32_t i = 1; i <= lu.NbreEvenements; ++i) {
      const auto u = static_cast<size_t>(i);
      const int32_t h = lu.evenements.HauteurEvenement[u];
      if (h != 60 && h != 62) continue;
      notes.push_back(lu.evenements.TypeEvenement[u] == listening::kImportNoteOn ? h : -h);
    }
    EXPECT_EQ(notes, (std::vector<int32_t>{60, -60, 62, -62}));
  }
}

TEST_F(ExportMidi, WaysOutWriteNothing) {
  struct Cas {
    const char* nom;
    std::function<void(ExportMidi&)> preparer;
    std::vector<std::string> messages;
    std::string titre;
    int beeps;
  };
  const std::vector<Cas> cas = {
      {"no route", [](ExportMidi& f) { f.s.NbreParcours = 0; }, {"<939>"}, "<940>", 0},
      {"an empty table", [](ExportMidi& f) { f.s.NbreLignes = 0; }, {}, "", 1},
      {"a note without its track", [](ExportMidi& f) { f.s.table.set(5, 1, ""); }, {"<522>5\r\n\r\n<523>"}, "<524>", 0},
      {"another screen", [](ExportMidi& f) { f.a.screen.set(app::EcranPhrases); }, {}, "", 0},
      {"257 tracks",
       [](ExportMidi& f) {
         for (int k = 3; k <= 257; ++k) {
           const int r = f.s.NbreLignes + 1;
           f.s.table.set(r, 1, std::to_string(k));
           f.s.table.set(r, 2, "FA");
           f.s.table.set(r, 3, "50");
           f.s.NbreLignes = r;
         }
       },
       {"<526>257"}, "<525>", 0},
      {"no note-on", [](ExportMidi& f) {
         f.s.table.set(4, 2, "FA-");
         f.s.table.set(5, 2, "FA-");
       },
       {"<1131>", "Aucune piste ne contient de note : le fichier MIDI n'est pas écrit."}, "<260>", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    table();
    fs::remove(chemin("chanson.Mid"));
    c.preparer(*this);
    t.dialogs.openSaveAnswers.push_back(chemin("chanson"));
    a.menuClick("mnuMidiFile");
    t.dialogs.openSaveAnswers.clear();
    EXPECT_EQ(t.dialogs.messages(), c.messages);
    if (!c.messages.empty()) {
      EXPECT_EQ(t.dialogs.shown.back().title, c.titre);
    }
    EXPECT_EQ(t.dialogs.beeps, c.beeps);
    EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
    EXPECT_FALSE(fs::exists(chemin("chanson.Mid")));
  }
}

TEST_F(ExportMidi, CancellingTheSaveDialogWritesNothing) {
  table();
  exporter("");
  EXPECT_EQ(t.dialogs.messages(), (std::vector<std::string>{"<1131>", "<944>\r\n\r\nchanson.mid"}));
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_TRUE(fs::is_empty(t.dir.path() / "home"));
  EXPECT_EQ(a.NomFichier, "chanson.Wek");
}

// While it lives, no file grows past `octets` in this process, whoever runs
// it (the superuser too): a write past it fails (EFBIG) instead of raising
// SIGXFSZ.
class LimiteTailleFichiers {
 public:
  explicit LimiteTailleFichiers(rlim_t octets) {
    getrlimit(RLIMIT_FSIZE, &avant_);
    signalAvant_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = avant_;
    r.rlim_cur = octets;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~LimiteTailleFichiers() {
    setrlimit(RLIMIT_FSIZE, &avant_);
    std::signal(SIGXFSZ, signalAvant_);
  }

 private:
  rlimit avant_{};
  void (*signalAvant_)(int) = nullptr;
};

// The old file stays whole and the user is told; no completion message.
TEST_F(ExportMidi, AFailingWriteKeepsTheOldFile) {
  struct Cas {
    const char* nom;
    fs::path dossier;
    std::string base;
    fs::perms droits;  // of the folder while the file is written
    rlim_t tailleMax;  // of a file written then, 0: as the system has it
  };
  const fs::perms lecture = fs::perms::owner_read | fs::perms::owner_exec;
  const std::vector<Cas> cas = {
      {"a read-only folder", t.dir.path() / "home" / "lecture", "valse", lecture, 0},
      {"a file past the size the system lets it grow to", t.dir.path() / "home", "valse", fs::perms::owner_all, 16},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::create_directories(c.dossier);
    const fs::path cible = c.dossier / (c.base + ".Mid");
    std::ofstream(cible) << "ancien";
    fs::permissions(c.dossier, c.droits);
    // The superuser writes in a read-only folder: that case cannot fail.
    const bool peutEchouer = geteuid() != 0 || c.tailleMax > 0;
    table();
    {
      std::optional<LimiteTailleFichiers> limite;
      if (c.tailleMax > 0) limite.emplace(c.tailleMax);
      exporter((c.dossier / (c.base + ".Mid")).string());
    }
    fs::permissions(c.dossier, fs::perms::owner_all);
    if (!peutEchouer) continue;
    EXPECT_EQ(midi_test::lireFichier(cible), "ancien");
    const auto m = t.dialogs.messages();
    EXPECT_EQ(m.back(), "<66>" + cible.string());
    EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const std::string& x) { return x.rfind("<258>", 0) == 0; }), 0);
    EXPECT_EQ(a.NomFichier, "chanson.Wek");
  }
}

TEST_F(ExportMidi, EscOnTheOptionsGoesBackToTheVelocities) {
  table();
  a.grid.Fg2(0).killFocus();
  a.screen.set(app::EcranOptionsExportMidi);
  a.form.ctl("Frame1").visible = true;
  a.controlKeyPress["optM"](-1, 27);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_FALSE(a.form.ctl("Frame1").visible);
  EXPECT_EQ(a.form.focus, "Fg2");
  EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(TableExport, VelocitiesFromValuesAndRamps) {
  struct Cas {
    const char* nom;
    std::vector<std::string> velo;  // column 6, rows 1..5
    std::vector<int32_t> attendu;
    std::string premiere;           // column 6 of row 1 afterwards
  };
  const std::vector<Cas> cas = {
      // 80 falls to 40 over 720 ticks: Int(40 × (720 − g) / 720 + 40).
      {"a ramp down", {"80", ">", "", "40", ""}, {80, 66, 53, 40, 40}, "80"},
      {"a ramp up", {"40", ">", "", "80", ""}, {40, 53, 66, 80, 80}, "40"},
      {"flat", {"70", "", "90", "", ""}, {70, 70, 90, 90, 90}, "70"},
      {"150 is written as 127", {"150", "", "", "", ""}, {127, 127, 127, 127, 127}, "150"},
      {"no first value: 55", {"", "", "", "", ""}, {55, 55, 55, 55, 55}, "55"},
      {"a ramp to the end falls to 0", {"80", ">", "", "", ""}, {80, 60, 40, 20, 0}, "80"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::TableGrille table(10, 8);
    for (int r = 1; r <= 5; ++r) {
      table.set(r, 1, "1");
      table.set(r, 2, "FM");
      table.set(r, 3, std::to_string(59 + r));
      table.set(r, 5, "240");
      table.set(r, 6, c.velo[static_cast<size_t>(r - 1)]);
    }
    const listening::TableExport e = listening::lireTableExport(table, 5);
    EXPECT_EQ(std::vector<int32_t>(e.VelociteEvenement.begin() + 1, e.VelociteEvenement.end()), c.attendu);
    EXPECT_EQ(table.get(1, 6), c.premiere);
  }
}

TEST_F(ExportMidi, TheDurationsScreenWritesItsTracks) {
  // One track of 4/4, two bars, as the user typed it.
  tableDurees({{"P", "", ""},       {"M", "4/4", ""},     {"K#0", "", ""}, {"!", "", ""},
               {"60", "480", "480"}, {"62", "480", "480"}, {"!", "", ""},   {"64", "960", "960"}});
  const std::vector<std::string> avant = lignesDurees();
  t.dialogs.openSaveAnswers.push_back(chemin("durees.mid"));
  a.menuClick("mnuMidiFile");

  const std::string f = midi_test::lireFichier(chemin("durees.mid"));
  EXPECT_EQ(hex(f.substr(0, 14)), "4D 54 68 64 00 00 00 06 00 01 00 02 00 F0");
  for (const char* h : {"00 FF 51 03 07 A1 20", "FF 58 04 04 02 0C 08", "FF 59 02 00 00", "90 3C 3F", "83 60 80 3C 40",
                        "90 3E 3F", "83 60 80 3E 40", "90 40 3F", "87 40 80 40 40"})
    EXPECT_NE(f.find(midi_test::octets(h)), std::string::npos) << h << " in " << hex(f);
  const auto m = t.dialogs.messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(), "<258>" + chemin("durees.mid") + "<259>");
  EXPECT_EQ(t.dialogs.shown.back().icon, plat::Icon::Warning);
  EXPECT_EQ(t.dialogs.openSaveRequests.at(0).filter, "&*.mid");
  // The durations screen keeps the table the user typed.
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(lignesDurees(), avant);
  EXPECT_FALSE(a.velocites.etat.ExportDemande);
}

// A track without a key signature: the conversion asks whether to go on,
// that track staying silent. Answered Yes, the track is written without a
// note; the other tracks as typed, bar for bar.
TEST_F(ExportMidi, ATrackLeftSilentByTheConversionIsWrittenSilent) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  // Track 1 has no key signature and, with as many bar lines as track 2,
  // is the reference track: the time signatures come from it.
  tableDurees({{"P", "", ""},     {"M", "4/4", ""},     {"!", "", ""}, {"72", "960", "960"}, {"!", "", ""},
               {"M", "3/4", ""},   {"76", "720", "720"}, {"!", "", ""}, {"P", "", ""},         {"M", "4/4", ""},
               {"K#0", "", ""},    {"!", "", ""},        {"48", "960", "960"}, {"!", "", ""},  {"M", "3/4", ""},
               {"50", "720", "720"}, {"!", "", ""}});
  t.dialogs.answers.push_back(Answer::Yes);  // "Continuer sans corriger ?"
  t.dialogs.openSaveAnswers.push_back(chemin("deux.mid"));
  a.menuClick("mnuMidiFile");

  const auto m = t.dialogs.messages();
  ASSERT_TRUE(std::any_of(m.begin(), m.end(), [](const std::string& x) { return x.rfind("<482>1<483>", 0) == 0; }))
      << ::testing::PrintToString(m);
  const std::string f = midi_test::lireFichier(chemin("deux.mid"));
  ASSERT_FALSE(f.empty()) << ::testing::PrintToString(m);
  EXPECT_EQ(midi_test::lectureExterne(chemin("deux.mid")), "");
  EXPECT_EQ(midi_test::notesAppariees(chemin("deux.mid"), 0), "");
  // The conductor: tempo, 4/4, then 3/4 after the first bar's 960 ticks.
  const size_t conducteur = f.find("MTrk");
  ASSERT_NE(conducteur, std::string::npos);
  EXPECT_NE(f.find(midi_test::octets("00 FF 51 03 07 A1 20 00 FF 58 04 04 02 0C 08 87 40 FF 58 04 03 02 0C 08")),
            std::string::npos)
      << hex(f);
  // Track 1's chunk ends at once; track 2 plays its two notes as typed.
  EXPECT_NE(f.find(midi_test::octets("4D 54 72 6B 00 00 00 04 00 FF 2F 00")), std::string::npos) << hex(f);
  EXPECT_NE(f.find(midi_test::octets("00 91 30 3F 87 40 81 30 40 00 91 32 3F 85 50 81 32 40")), std::string::npos)
      << hex(f);
  EXPECT_EQ(f.find(midi_test::octets("90 48")), std::string::npos) << "no note of the silent track";
  EXPECT_EQ(m.back(), "<258>" + chemin("deux.mid") + "<259>");
}

// Every track silent: no file, and the user is told why.
TEST_F(ExportMidi, WhenEveryTrackStaysSilentNoFileIsWritten) {
  tableDurees({{"P", "", ""},       {"!", "", ""},        {"M", "4/4", ""},
               {"72", "240", "240"}, {"76", "240", "240"}, {"79", "480", "480"}});
  const std::vector<std::string> avant = lignesDurees();
  t.dialogs.answers.push_back(Answer::Yes);  // "Continuer sans corriger ?"
  t.dialogs.openSaveAnswers.push_back(chemin("muette.mid"));
  a.menuClick("mnuMidiFile");
  EXPECT_FALSE(fs::exists(chemin("muette.mid")));
  EXPECT_TRUE(t.dialogs.openSaveRequests.empty());
  const auto m = t.dialogs.messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(), "Toutes les pistes restent muettes : le fichier MIDI n'est pas écrit.");
  EXPECT_EQ(t.dialogs.shown.back().title, "<260>");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(lignesDurees(), avant);
}

// Read without complaint, and every note-off ends a note of its chunk but
// the three marks that tell the file is this program's, on pitches no note
// uses.
TEST_F(ExportMidi, EveryExportedFileIsReadWithoutComplaintByMidoAndMidicsv) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  table();
  exporter(chemin("tout"));
  table();
  exporter(chemin("melodie$z.mid"), Answer::Yes, std::string(200, 'x'));
  for (const char* f : {"tout.Mid", "melodie$z.Mid"}) {
    ASSERT_TRUE(fs::exists(chemin(f))) << f;
    EXPECT_EQ(midi_test::lectureExterne(chemin(f)), "") << f;
    EXPECT_EQ(midi_test::notesAppariees(chemin(f)), "") << f;
  }
}

}  // namespace
