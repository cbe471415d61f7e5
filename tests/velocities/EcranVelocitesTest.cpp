// The velocities screen: its fills of the velocity table, the note labels,
// the track-role labels, the key help, and the start screen's task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Traduire.h"
#include "common/NoteNames.h"
#include "support/TestApp.h"

using testing_support::TestApp;

namespace {

// One event of the lists the fills read: its kind as text, track, code,
// velocity and duration.
struct Ev {
  std::string genre;
  // Left-out fields take these defaults, so {"F1E"} is a track 1 event with zeros, while a
  // duration needs the four values before it spelled out, as in {"0", 0, 0, 0, 120}.
  int32_t piste = 1, hauteur = 0, velocite = 0, duree = 0;
};

struct EcranVelocites : ::testing::Test {
  TestApp t;
  // Members are initialised in the order written, so t must stay above a, and a above s: both are
  // references into what t holds.
  app::App& a = *t;
  tl::Song& s = a.song;
  void SetUp() override {
    t.startUp();
    // Text n becomes "<n>", so an expected caption such as "<209>" pins the number of the text
    // used, whatever its wording.
    for (int n = 1; n <= app::Texts::NbreTextes; ++n) t->texts.at(n) = "<" + std::to_string(n) + ">";
    t->cmdBoutonClick(0);
    t.dialogs.shown.clear();
  }
  // Lays the list out from index 1 with index 0 unused, hence the sizes of evs.size() + 1. The
  // kind texts sit in a list of their own in the screen's state and must stay in step with the
  // song's arrays.
  void evenements(const std::vector<Ev>& evs) {
    s.evenements.clear();
    s.evenements.resize(static_cast<int>(evs.size()) + 1);
    std::vector<std::string>& g = a.velocites.etat.GenresEvenements;
    g.assign(evs.size() + 1, std::string());
    for (size_t i = 0; i < evs.size(); ++i) {
      g[i + 1] = evs[i].genre;
      s.evenements.PisteEvenement[i + 1] = evs[i].piste;
      s.evenements.HauteurEvenement[i + 1] = evs[i].hauteur;
      s.evenements.VelociteEvenement[i + 1] = evs[i].velocite;
      s.evenements.DureeEvenement[i + 1] = evs[i].duree;
    }
    // The row count starts as the event count. A fill may raise it, as the import does when it
    // cuts a row in two.
    s.NbreLignes = static_cast<int>(evs.size());
  }
  // The screen is set first because the load picks its fill by the screen it comes from: the same
  // call converts, imports or leaves the table as it is. Afterwards the velocities screen is the
  // current one.
  void charger(int ecran) {
    a.screen.set(ecran);
    a.velocites.ecran.Load_Tempo();
  }
  std::vector<std::string> ligne(int32_t r) {
    std::vector<std::string> v;
    for (int c = 1; c <= 7; ++c) v.push_back(s.table.get(r, c));
    return v;
  }
  // Expected labels are built from the grid's name settings at the time of the call, so the
  // expected rows do not depend on which note names the grid starts with.
  std::string note(int h) { return tl::libelleNote(h, a.grid.NomsLettres(), a.grid.NomsBemols()); }
  using Ligne = std::vector<std::string>;
};

// The two numbers of "FMes" land in columns 4 and 5. A signature of -3 becomes "b3", 3 becomes
// "#3" and 0 becomes "#0", and the pitch -3 turns an "FA" event into a "Ped" row. The 63 of the
// note events is not carried over: the first labelled note gets 50, the later ones "0".
TEST_F(EcranVelocites, ConversionFillWritesOneRowPerEvent) {
  evenements({{"F1E"},
              {"FMes", 1, 3, 4},
              {"FArm", 1, -3},
              {"FArm", 1, 3},
              {"FArm", 1, 0},
              {"0", 0, 0, 0, 120},
              {"FA", 1, 48, 63, 0},
              {"FM", 1, 177, 63, 240},
              {"FM", 1, 64, 63, 240},
              {"7", 1, 48, 64, 0},
              {"FA", 1, -3, 0, 0},
              {"9", 1, 64, 64, 0}});
  charger(app::EcranDurees);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  ASSERT_EQ(s.NbreLignes, 12);
  EXPECT_EQ(s.table.columns(), 8);
  // The song has only track 1: its melody rows go to track 2, and each
  // note-off with its note.
  const std::vector<Ligne> attendu = {
      {"1", "F1E", "1 / 1", "", "0", "0", "0"},  // the bar label
      {"1", "FMes", "", "3", "4", "0", "0"},
      {"1", "FArm", "", "b3", "0", "0", "0"},
      {"1", "FArm", "", "#3", "0", "0", "0"},
      {"1", "FArm", "", "#0", "0", "0", "0"},
      {"1", "0", "0", "0", "120", "0", "0"},
      {"1", "FA", note(48), "0", "0", "50", "0"},  // the first note starts the velocities
      {"2", "FM", "177", "0", "240", "0", "0"},
      {"2", "FM", note(64), "0", "240", "0", "0"},
      {"1", "7", note(48), "0", "0", "0", "0"},
      {"1", "Ped", "0", "0", "0", "0", "0"},
      {"2", "9", note(64), "0", "0", "0", "0"},
  };
  for (int32_t r = 1; r <= 12; ++r) {
    EXPECT_EQ(ligne(r), attendu[static_cast<size_t>(r - 1)]) << "row " << r;
    EXPECT_EQ(s.table.get(r, 0), std::to_string(r));
  }
  // The four role labels of tracks 1 and 2.
  const auto& liste = a.velocites.etat.ListeSigneEgal;
  EXPECT_EQ(std::vector<std::string>(liste.begin() + 1, liste.begin() + 5),
            (std::vector<std::string>{"#1=FM", "#1=FA", "#2=FM", "#2=FA"}));
  // The event list is gone: the table is the song now.
  EXPECT_LE(s.evenements.count(), 1);
  // The cursor, the counts and the key help.
  EXPECT_EQ(s.LigneCurseur, 1);
  EXPECT_EQ(s.ColonneCurseur, 6);
  // rfind with start 0 gives 0 just when the caption begins with this prefix, here the 12 rows.
  // What follows is left open, and the whole caption is printed on failure.
  EXPECT_EQ(a.form.ctl("lblMax").caption.rfind("<74>12  -  ", 0), 0u) << a.form.ctl("lblMax").caption;
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, app::aideVelocites(a.texts));
  EXPECT_TRUE(a.form.ctl("lblLabel", 0).visible);
  EXPECT_EQ(a.form.ctl("Fg2", 0).r.height, 7800);
  EXPECT_EQ(a.grid.Fg2(0).Cols(), 8);
  EXPECT_EQ(a.grid.Fg2(0).TextMatrix(0, 1), "<209>");
  EXPECT_EQ(a.grid.Fg2(0).TextMatrix(0, 7), "<215>");
  EXPECT_EQ(a.grid.Fg2(0).TextMatrix(1, 2), "F1E");
  for (const char* m : {"mnuOuvrirWik", "mnuSousWik", "mnuTraiter", "mnuPhrases", "mnuEcran1"})
    EXPECT_TRUE(a.form.menu(m).visible) << m;
  EXPECT_FALSE(a.form.menu("mnuSynth").visible);
  EXPECT_EQ(a.form.ctl("lstFct").items.size(), 19u);
  EXPECT_EQ(a.form.ctl("lstFct").items[15], "nothing");
}

// With two tracks in use the melody is not moved: track 1 stays 1 and track 3 stays 3. The labels
// follow the numbers in use, so there is none for track 2.
TEST_F(EcranVelocites, TwoTracksKeepTheirNumbersAndGetTheirLabels) {
  evenements({{"F1E"}, {"FM", 1, 60, 63, 240}, {"FA", 3, 48, 63, 0}, {"2", 1, 60, 64, 0}, {"3", 3, 48, 64, 0}});
  charger(app::EcranDurees);
  EXPECT_EQ(s.table.get(2, 1), "1");
  EXPECT_EQ(s.table.get(3, 1), "3");
  EXPECT_EQ(s.table.get(2, 6), "50") << "a melody note first";
  const auto& liste = a.velocites.etat.ListeSigneEgal;
  EXPECT_EQ(std::vector<std::string>(liste.begin() + 1, liste.begin() + 5),
            (std::vector<std::string>{"#1=FM", "#1=FA", "#3=FM", "#3=FA"}));
}

TEST_F(EcranVelocites, NoteLabelFollowsTheNamesInForce) {
  struct Cas {
    bool lettres, bemols;
    int32_t hauteur;
    std::string fct, attendu;
  };
  evenements({});
  charger(app::EcranDurees);
  // A note-off such as "12" gets a label like a note, while "FR" keeps the bare number. So does
  // 177 on an "FM" row, being above the MIDI pitch range of 0 to 127.
  for (const Cas& c : {Cas{true, false, 61, "FM", "61 - C#5"}, Cas{false, true, 61, "FA", tl::libelleNote(61, false, true)},
                       Cas{true, false, 60, "12", "60 - C5"}, Cas{true, false, 60, "FR", "60"},
                       Cas{true, false, 177, "FM", "177"}}) {
    a.grid.setNomsLettres(c.lettres);
    a.grid.setNomsBemols(c.bemols);
    // NoteString_Tempo is given no row: it works on the current one, so row 3 must be chosen here
    // before the call. The pedal cases further down rely on it still being 3.
    s.LigneCourante = 3;
    s.table.set(3, 2, c.fct);
    s.table.set(3, 3, std::to_string(c.hauteur));
    std::string texte;
    int32_t h = c.hauteur;
    a.velocites.ecran.NoteString_Tempo(h, texte);
    EXPECT_EQ(s.table.get(3, 3), c.attendu) << c.hauteur << " " << c.fct;
  }
  // Pitches -3 and -4 make pedal rows.
  for (const auto& [h, fct] : {std::pair{-3, "Ped"}, std::pair{-4, "Ped*"}}) {
    // The call overwrites this cell with "Ped" or "Ped*", so it is reset to put both passes on the
    // same footing.
    s.table.set(3, 2, "FM");
    int32_t hauteur = h;
    std::string texte;
    a.velocites.ecran.NoteString_Tempo(hauteur, texte);
    EXPECT_EQ(s.table.get(3, 2), fct);
    EXPECT_EQ(s.table.get(3, 3), "0");
  }
}

// The values kept for the phrases go back into the table by row: percentages to column 4,
// durations to 5, velocities to 6 and tempi to 7. In the event kinds, "#1=FM:FM" comes out as
// "FM", and "FIhello" is split into "FI" and its text.
TEST_F(EcranVelocites, BackFromPhrasesGivesTheGradualMarksBack) {
  evenements({{"F1E"}, {"#1=FM:FM", 1, 60, 63, 240}, {"FIhello"}, {"FArm"}, {"2", 1, 60, 64, 0}});
  s.table.create(tl::TableGrille::kInitialUpper, 8);
  s.table.set(6, 2, "stays");  // past the song: not touched
  auto& p = a.velocites.etat.phrases;
  // Element r belongs to row r and element 0 is unused. The value -31117 comes back as ">": here
  // in row 2, column 4, and from the two lists below in row 5, column 6, and row 1, column 7.
  p.VeloPctLignes = {0, 0, -31117, 0, 0, 5};
  p.DureeLignes = {0, 0, 240, 0, 0, 0};
  p.VeloLignes = {0, 0, 70, 0, 0, -31117};
  p.TempoLignes = {0, -31117, 0, 0, 0, 90};
  p.ParamLigne = {"", "", "", "", "b2", ""};
  p.MarquesLignesPhrases = {"", "", "A2", "", "", ""};
  charger(app::EcranPhrases);
  const std::vector<Ligne> attendu = {
      {"1", "F1E", "1 / 1", "0", "0", "0", ">"},
      {"2", "FM", note(60), ">", "240", "70", "0"},
      {"1", "FI", "hello", "", "0", "0", "0"},
      {"1", "FArm", "", "b2", "0", "0", "0"},
      {"2", "2", note(60), "5", "0", ">", "90"},
  };
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(ligne(r), attendu[static_cast<size_t>(r - 1)]) << "row " << r;
  EXPECT_EQ(s.MarquesLigne[2], "A2");
  EXPECT_EQ(s.table.get(6, 2), "stays");
}

// A MIDI import: rows cut where the tempo changes inside an event. One track:
// its melody goes to track 2, the note-offs with their notes.
TEST_F(EcranVelocites, ImportFillCutsRowsAtTempoChanges) {
  const std::vector<Ev> evs = {{"FM", 1, 60, 80, 480}, {"FM", 1, 62, 70, 240}, {"1", 1, 60, 0, 0}, {"2", 1, 62, 0, 0}};
  struct Cas {
    const char* nom;
    // Element 0 is unused. With times {0, 240, ...} and tempi {0, 120, 90}, tempo 120 holds up to
    // time 240 and 90 takes over from there.
    std::vector<int32_t> temps, tempi;
    std::vector<Ligne> attendu;
  };
  // In the first case the 480 long note is cut at 240: its row keeps 240, and a row without a
  // function takes the other 240 with the new tempo. That pushes the second note from row 2 to row
  // 3, so its note-off must say "3". A change at 480 falls between the notes and cuts nothing.
  const std::vector<Cas> cas = {
      {"inside the first note",
       {0, 240, 100000},
       {0, 120, 90},
       {{"2", "FM", note(60), "0", "240", "80", "120"},
        {"1", "", "", "0", "240", "", "90"},
        {"2", "FM", note(62), "0", "240", "70", "0"},
        {"2", "1", note(60), "0", "0", "0", "0"},
        {"2", "3", note(62), "0", "0", "0", "0"}}},
      {"at the boundary",
       {0, 480, 100000},
       {0, 120, 90},
       {{"2", "FM", note(60), "0", "480", "80", "120"},
        {"2", "FM", note(62), "0", "240", "70", "90"},
        {"2", "1", note(60), "0", "0", "0", "0"},
        {"2", "2", note(62), "0", "0", "0", "0"}}},
      {"after the song",
       {0, 100000, 100000},
       {0, 120, 90},
       {{"2", "FM", note(60), "0", "480", "80", "120"},
        {"2", "FM", note(62), "0", "240", "70", "0"},
        {"2", "1", note(60), "0", "0", "0", "0"},
        {"2", "2", note(62), "0", "", "0", "0"}}},
  };
  for (const Cas& c : cas) {
    // The list is built afresh for each case because the load turns it into table rows and changes
    // the row count.
    evenements(evs);
    a.velocites.etat.TempsImport = c.temps;
    a.velocites.etat.DureeImport = c.tempi;
    charger(app::EcranImportMidi);
    ASSERT_EQ(s.NbreLignes, static_cast<int>(c.attendu.size())) << c.nom;
    for (int32_t r = 1; r <= s.NbreLignes; ++r) {
      EXPECT_EQ(ligne(r), c.attendu[static_cast<size_t>(r - 1)]) << c.nom << " row " << r;
      EXPECT_EQ(s.table.get(r, 0), std::to_string(r)) << c.nom;
    }
  }
}

// The whole song lasts 120, well short of the change at 1000, so no row is cut. The tempo goes to
// row 1 although that row is a time signature, and the pedal keeps its number in column 3 and its
// value 127 in column 6.
TEST_F(EcranVelocites, ImportFillKeepsSignaturesAndPedals) {
  evenements({{"FMes", 1, 6, 8, 0}, {"FArm", 1, -2, 0, 0}, {"Ped", 1, 1, 127, 0}, {"FA", 1, 50, 90, 120}});
  a.velocites.etat.TempsImport = {0, 1000};
  a.velocites.etat.DureeImport = {0, 100};
  charger(app::EcranImportMidi);
  ASSERT_EQ(s.NbreLignes, 4);
  EXPECT_EQ(ligne(1), (Ligne{"1", "FMes", "0", "6", "8", "", "100"}));
  EXPECT_EQ(ligne(2), (Ligne{"1", "FArm", "", "b2", "0", "", "0"}));
  EXPECT_EQ(ligne(3), (Ligne{"1", "Ped", "1", "0", "0", "127", "0"}));
  EXPECT_EQ(ligne(4), (Ligne{"1", "FA", note(50), "0", "120", "90", "0"}));
}

// Coming from a screen that brings no event list, the load must leave the rows alone: the 77 would
// be lost if a fill ran over them.
TEST_F(EcranVelocites, OtherScreensShowTheTableUnchanged) {
  s.table.create(tl::TableGrille::kInitialUpper, 8);
  s.table.set(1, 2, "FM");
  s.table.set(1, 6, "77");
  s.NbreLignes = 1;
  charger(app::EcranParcours);
  EXPECT_EQ(s.table.get(1, 6), "77");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
}

// Stands outside the fixture, so the texts keep their own wording and the captions are compared
// through a.texts.
TEST(VelocitiesTask, StartButtonOpensTheScreenOnAnEmptyTable) {
  TestApp t;
  t.startUp();
  t->cmdBoutonClick(0);
  // A leftover cell and a row count of 1 are planted first. Without them the checks for an empty
  // table would pass even if the button cleared nothing.
  t->song.table.set(1, 1, "P");
  t->song.NbreLignes = 1;
  t.dialogs.shown.clear();
  t->cmdBoutonClick(11);
  app::App& a = *t;
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(t.dialogs.beeps, 0);
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(a.song.NbreLignes, 0);
  EXPECT_EQ(a.song.table.get(1, 1), "");
  EXPECT_EQ(a.song.table.columns(), 8);
  EXPECT_TRUE(a.form.ctl("Fg2", 0).visible);
  EXPECT_FALSE(a.form.ctl("cmdBouton", 0).visible);
  for (const char* m : {"mnuOuvrirWik", "mnuSousWik", "mnuTraiter", "mnuBarreQuitter"})
    EXPECT_TRUE(a.form.menu(m).visible) << m;
  EXPECT_EQ(a.form.ctl("lblLabel", 0).caption, app::aideVelocites(a.texts));
  // The count after the first text must read 0, which ties the caption to the emptied table.
  EXPECT_EQ(a.form.ctl("lblMax").caption.rfind(a.texts[74] + "0  -  0", 0), 0u) << a.form.ctl("lblMax").caption;
}

}  // namespace
