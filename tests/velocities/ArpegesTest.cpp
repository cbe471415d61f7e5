// Arpeggios on the velocities grid of the App as it is wired: F3 spreads the
// selected chord before the beat, Shift+F3 brings it back, with the ramps,
// the song's first slice, the lead-in pause and the older forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "platform/Keys.h"
#include "support/TestApp.h"
#include "velocities/TableVelocites.h"
#include "velocities/ArpegesRampes.h"

namespace {

namespace vk = plat::vk;

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using Rangee = std::array<std::string, 7>;

Rangee note(const std::string& fct, int h, int piste, int duree, const std::string& velo = "64") {
  return {std::to_string(piste), fct, std::to_string(h), "0", std::to_string(duree), velo, "0"};
}
Rangee fin(int ligneNote, int h, int piste, int duree = 0, const std::string& velo = "0") {
  return {std::to_string(piste), std::to_string(ligneNote), std::to_string(h), "0", std::to_string(duree), velo, "0"};
}
Rangee barre(int duree = 0) { return {"1", "F1E", "", "", std::to_string(duree), "0", "0"}; }
Rangee mesure(int num, int den) { return {"1", "FMes", "0", std::to_string(num), std::to_string(den), "0", "0"}; }

// Two bars of 4/4 in quarters: a bass and a tune, then the chord FA 50, 53,
// 57 (track 2) under FM 76 (track 1) on the third beat, rows 10 to 13.
std::vector<Rangee> chanson() {
  return {
      mesure(4, 4),          // 1
      barre(),               // 2
      note("FA", 45, 2, 0),  // 3   at 0
      note("FM", 72, 1, 480),// 4
      fin(4, 72, 1),         // 5   at 480
      note("FM", 74, 1, 480),// 6
      barre(),               // 7   at 960
      fin(3, 45, 2),         // 8
      fin(6, 74, 1),         // 9
      note("FA", 50, 2, 0),  // 10
      note("FA", 53, 2, 0),  // 11
      note("FA", 57, 2, 0),  // 12
      note("FM", 76, 1, 480),// 13
      fin(10, 50, 2),        // 14  at 1440
      fin(11, 53, 2),        // 15
      fin(12, 57, 2),        // 16
      fin(13, 76, 1),        // 17
      note("FM", 77, 1, 240),// 18
      fin(18, 77, 1),        // 19  at 1680
  };
}

class ArpegesTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& a = *t;
  grid::WorkGrid& g = a.grid;

  ArpegesTest() {
    t.startUp();
    a.texts.at(71) = "Transformer un accord plaqué en arpège";
    a.texts.at(72) = "Indiquez la durée des notes les plus courtes de l'arpège";
    a.texts.at(73) = "Les durées barrées et soulignées indiquent les limites de l'accord";
    a.texts.at(656) = "Vous êtes en ligne ";
    a.texts.at(657) = ", Mesure =  ";
    a.texts.at(658) = ", Durée = ";
    a.texts.at(659) = "Indiquez la durée";
    a.texts.at(764) = "La zone sélectionnée contient plusieurs durées : Interdit !";
    a.texts.at(765) = "Pose d'un arpège";
    a.texts.at(766) = "Nous sommes dans un arpège existant. Supprimer l'arpège existant ?";
    a.texts.at(767) = "Cette valeur ne devrait pas excéder ";
    a.texts.at(768) = "Voulez-vous continuer avec cette valeur ?  ";
    a.texts.at(778) = "Modifier les petites durées d'un arpège";
    a.texts.at(878) = "Version ancienne de l'arpège. Nous ne pouvons pas supprimer cet arpège.";
    a.texts.at(1062) = "Sélectionnez";
    a.texts.at(1063) = "Veuillez sélectionner avec Shift + Haut/Bas les notes de l'accord";
  }

  // The velocity table `rows` on the velocities screen, the cursor on `ligne`.
  void charger(const std::vector<Rangee>& rows, int32_t ligne = 1) {
    velo_test::remplirTableVelocites(a, rows);
    tl::Song& s = a.song;
    aller(ligne);
    g.Fg2(0).SetFocus();
    a.form.setFocus("Fg2", 0);
    s.Modifie = false;
    t.dialogs.beeps = 0;
    t.dialogs.shown.clear();
  }

  void aller(int32_t ligne) {
    a.song.LigneCurseur = ligne;
    a.song.ColonneCurseur = 5;
    g.selectionnerLigne(ligne);
    g.Positionner(int32_t(ligne));
    ASSERT_EQ(a.song.LigneCurseur, ligne);
  }
  // Shift+Down from `de` to `a_`, as the user selects the chord.
  void selectionner(int32_t de, int32_t a_) {
    aller(de);
    g.setEtatMaj(1);
    for (int32_t r = de; r < a_; ++r) g.Fg2(0).keyDown(vk::Down, vk::ShiftMask);
    ASSERT_EQ(g.BoutSelection(), a_);
  }
  // F3 (or Shift+F3...) released on the grid, the gap typed in the input box.
  void f3(int shift, const std::string& ecart = "20") {
    t.dialogs.inputs.push_back(ecart);
    a.gridKeys.SuiteFg2KeyUp(vk::F3, shift);
  }
  void shiftF3(int32_t ligne) {
    aller(ligne);
    a.gridKeys.SuiteFg2KeyUp(vk::F3, vk::ShiftMask);
  }

  const std::string& cell(int32_t r, int c) { return a.song.table.get(r, c); }
  const std::string& marque(int32_t r) { return a.song.MarquesLigne.at(static_cast<size_t>(r)); }
  std::vector<Rangee> table() {
    std::vector<Rangee> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
      Rangee l;
      for (int c = 1; c <= 7; ++c) l[static_cast<size_t>(c - 1)] = cell(r, c);
      v.push_back(l);
    }
    return v;
  }
  std::vector<std::string> marques() {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(marque(r));
    return v;
  }
  bool messageMontre(int texte) {
    for (const auto& m : t.dialogs.shown)
      if (m.text == a.texts[texte]) return true;
    return false;
  }

  // Onset of each row in ticks (a time signature's Durée is no time).
  std::vector<int64_t> attaques() {
    std::vector<int64_t> v(static_cast<size_t>(a.song.NbreLignes) + 2, 0);
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
      const int64_t d = tl::trim(cell(r, 2)) == "FMes" ? 0 : tl::ValInt(cell(r, 5));
      v[static_cast<size_t>(r) + 1] = v[static_cast<size_t>(r)] + d;
    }
    return v;
  }
  int64_t longueur() { return attaques().back(); }
  // Every event and its onset: "track fct pitch" for notes, "off track
  // pitch" for a note-off that names a row holding that note.
  std::map<std::string, int64_t> evenements() {
    std::map<std::string, int64_t> m;
    const std::vector<int64_t> t0 = attaques();
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
      std::string cle = cell(r, 1) + " " + cell(r, 2) + " " + cell(r, 3);
      const int32_t ref = tl::ValInt(cell(r, 2));
      if (ref > 0) {
        EXPECT_EQ(cell(ref, 3), cell(r, 3)) << "the note-off of row " << r << " names row " << ref;
        cle = "off " + cell(r, 1) + " " + cell(ref, 2) + " " + cell(ref, 3);
      }
      // Events alike (bar lines...) by their order.
      int n = 1;
      while (m.count(cle + " #" + std::to_string(n))) ++n;
      m[cle + " #" + std::to_string(n)] = t0[static_cast<size_t>(r)];
    }
    return m;
  }
};

// --- Placement and removal ------------------------------------------------------------

struct CasPlacement {
  const char* nom;
  int32_t de, a;              // the selection (0: none, the cursor on `a`)
  int shift;                  // 0 plain F3, Ctrl without a selection
  std::vector<std::string> arpegees;  // the events spread before the chord, in order
};

class PlacementTest : public ArpegesTest, public ::testing::WithParamInterface<CasPlacement> {};

TEST_P(PlacementTest, KeepsEveryOtherOnsetAndTheSongLengthThenRemovalBringsTheChordBack) {
  const CasPlacement& c = GetParam();
  charger(chanson());
  const std::vector<Rangee> avant = table();
  const std::map<std::string, int64_t> evAvant = evenements();
  const int64_t longueurAvant = longueur();
  if (c.de) selectionner(c.de, c.a);
  else aller(c.a);
  f3(c.shift, "20");

  ASSERT_TRUE(a.song.Modifie);
  EXPECT_EQ(longueur(), longueurAvant);
  const std::map<std::string, int64_t> evApres = evenements();
  ASSERT_EQ(evApres.size(), evAvant.size());
  const int64_t temps = 960;  // the chord's time
  for (const auto& [cle, t0] : evAvant) {
    const auto it = std::find(c.arpegees.begin(), c.arpegees.end(), cle);
    if (it == c.arpegees.end()) {
      EXPECT_EQ(evApres.at(cle), t0) << cle;
    } else {
      const int64_t rang = it - c.arpegees.begin();
      EXPECT_EQ(evApres.at(cle), temps - 20 * static_cast<int64_t>(c.arpegees.size()) + 20 * rang) << cle;
    }
  }
  // The start row, its notes and the chord's last row are marked.
  int debut = 0, notes = 0, fins = 0;
  for (const std::string& m : marques()) {
    debut += m.find('u') != std::string::npos || m.find('@') != std::string::npos;
    notes += m.find("pg") != std::string::npos || m.find("so") != std::string::npos;
    fins += m.find('f') != std::string::npos || m.find('k') != std::string::npos;
  }
  EXPECT_EQ(debut, 1);
  EXPECT_EQ(notes, static_cast<int>(c.arpegees.size()));
  EXPECT_EQ(fins, 1);

  // Shift+F3 on the start row, on a note, on the end row: the chord again.
  for (const char* ou : {"start", "note", "end"}) {
    SCOPED_TRACE(ou);
    int32_t ligne = 0;
    for (int32_t r = 1; r <= a.song.NbreLignes && ligne == 0; ++r) {
      const std::string& m = marque(r);
      if ((std::string(ou) == "start" && (m.find('u') != std::string::npos || m.find('@') != std::string::npos)) ||
          (std::string(ou) == "note" && (m.find("pg") != std::string::npos || m.find("so") != std::string::npos)) ||
          (std::string(ou) == "end" && (m.find('f') != std::string::npos || m.find('k') != std::string::npos)))
        ligne = r;
    }
    ASSERT_GT(ligne, 0);
    a.song.Modifie = false;
    shiftF3(ligne);
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_EQ(table(), avant);
    EXPECT_EQ(marques(), std::vector<std::string>(avant.size(), ""));
    // Placed again for the next way of removing it.
    if (c.de) selectionner(c.de, c.a);
    else aller(c.a);
    f3(c.shift, "20");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Accords, PlacementTest,
    ::testing::Values(
        // The three accompaniment notes before the tune's note.
        CasPlacement{"Accompaniment", 10, 13, 0, {"2 FA 50 #1", "2 FA 53 #1", "2 FA 57 #1"}},
        // Only two of them selected: the third stays with the chord.
        CasPlacement{"PartOfTheChord", 11, 13, 0, {"2 FA 53 #1", "2 FA 57 #1"}},
        // Ctrl+F3 on the chord's last row, no selection: the slice's notes from its first accompaniment note.
        CasPlacement{"CtrlWithoutSelection", 0, 13, vk::CtrlMask, {"2 FA 50 #1", "2 FA 53 #1", "2 FA 57 #1"}}),
    [](const ::testing::TestParamInfo<CasPlacement>& i) { return std::string(i.param.nom); });

TEST_F(ArpegesTest, MelodyArpeggioSpreadsTheTuneAndNotTheLastSelectedNote) {
  std::vector<Rangee> rows = chanson();
  rows[9] = note("FM", 64, 1, 0);   // 10
  rows[10] = note("FM", 67, 1, 0);  // 11
  rows[11] = note("FM", 71, 1, 0);  // 12
  rows[13] = fin(10, 64, 1);
  rows[14] = fin(11, 67, 1);
  rows[15] = fin(12, 71, 1);
  charger(rows);
  const int64_t longueurAvant = longueur();
  selectionner(10, 13);
  f3(0, "30");
  EXPECT_EQ(longueur(), longueurAvant);
  const std::vector<int64_t> t0 = attaques();
  // Rows 7 to 9 hold the three notes, 30 apart, before the chord's last row.
  EXPECT_EQ(cell(7, 3), "64");
  EXPECT_EQ(t0[7], 960 - 90);
  EXPECT_EQ(t0[8], 960 - 60);
  EXPECT_EQ(t0[9], 960 - 30);
  EXPECT_EQ(t0[13], 960);
  EXPECT_EQ(marque(6), "@");
  EXPECT_EQ(marque(7), "so");
  EXPECT_EQ(marque(13), "k");
  shiftF3(8);
  EXPECT_EQ(table(), rows);
}

// The bass's FA 50 still sounds when the spread FA 50 starts: its note-off
// comes first, and the removal puts it back.
TEST_F(ArpegesTest, NoteOffOfTheSamePitchComesBeforeTheSpreadNote) {
  std::vector<Rangee> rows = chanson();
  rows[2] = note("FA", 50, 2, 0);  // row 3
  rows[7] = fin(3, 50, 2);         // row 8
  charger(rows);
  selectionner(10, 13);
  f3(0, "20");
  const std::vector<int64_t> t0 = attaques();
  int32_t noteOff = 0, spread = 0;
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) {
    if (cell(r, 2) == "3") noteOff = r;
    if (cell(r, 2) == "FA" && cell(r, 3) == "50" && r != 3) spread = r;
  }
  ASSERT_GT(noteOff, 0);
  EXPECT_EQ(t0[static_cast<size_t>(noteOff)], 900);
  EXPECT_EQ(t0[static_cast<size_t>(spread)], 900);
  EXPECT_LT(noteOff, spread);
  evenements();  // every note-off names a row of its pitch
  shiftF3(13);
  EXPECT_EQ(table(), rows);
}

// The Notepad import names the arpeggio's track: no selection is needed.
TEST_F(ArpegesTest, NotepadRequestNamesTheTrack) {
  charger(chanson(), 12);
  a.velocites.etat.LigneArpegeBlocNotes = "w2";
  f3(0, "20");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.front().text.rfind(a.texts[656], 0), 0u);
  EXPECT_FALSE(messageMontre(73));
  EXPECT_EQ(marque(7), "pg");
  EXPECT_EQ(marque(8), "pg");
  EXPECT_EQ(cell(9, 3), "");  // the bar line; FA 57 stays with the chord
  EXPECT_EQ(a.velocites.etat.ValeurBlocNotes, "");

  // A track with no notes there: nothing placed, the import is told.
  charger(chanson(), 12);
  const std::vector<Rangee> avant = table();
  a.velocites.etat.LigneArpegeBlocNotes = "w5";
  f3(0, "20");
  EXPECT_EQ(a.velocites.etat.ValeurBlocNotes, "-1");
  EXPECT_EQ(table(), avant);
}

// --- Ramps ------------------------------------------------------------------------------

// The Velo column read as values and ramps: "60 > 70 > 90".
std::string profil(const std::vector<Rangee>& rows) {
  std::string p;
  for (const Rangee& r : rows) {
    const std::string v(tl::trim(r[5]));
    if (v == ">") {
      if (p.empty() || p.back() != '>') p += " >";
    } else if (tl::Val(v) > 0) {
      p += " " + v;
    }
  }
  return p;
}

TEST_F(ArpegesTest, RampsAcrossTheChordJoinTheSameValuesAfterPlacementAndRemoval) {
  std::vector<Rangee> rows = chanson();
  for (Rangee& r : rows) r[5] = "0";
  rows[5][5] = "60";  // row 6
  for (int r : {7, 8, 9, 10, 12}) rows[static_cast<size_t>(r - 1)][5] = ">";
  rows[10][5] = "70";  // row 11, inside the chord
  rows[12][5] = "90";  // row 13
  charger(rows);
  EXPECT_EQ(profil(table()), " 60 > 70 > 90");
  selectionner(10, 13);
  f3(0, "20");
  EXPECT_EQ(profil(table()), " 60 > 70 > 90");
  // No value is left tagged.
  for (const Rangee& r : table()) EXPECT_EQ(r[5].find_first_of("rv"), std::string::npos) << r[5];
  shiftF3(13);
  EXPECT_EQ(table(), rows);
}

TEST_F(ArpegesTest, KeySignatureInsideARampKeepsItsCell) {
  std::vector<Rangee> rows = {note("FM", 60, 1, 0), note("FM", 62, 1, 0), note("FM", 64, 1, 0),
                              note("FM", 65, 1, 0), note("FM", 67, 1, 0), note("FM", 69, 1, 0)};
  rows[1][3] = "10";                                         // Velo% 10 on row 2
  rows[2] = {"1", "FArm", "", "3#", "0", "0", "0"};           // row 3
  rows[3][3] = ">";                                          // row 4
  rows[4][3] = "20";                                         // row 5
  charger(rows);
  velocities::marquerRampes(a.song, 1, 6);
  velocities::reconstruireRampes(a.song, 1, 6);
  EXPECT_EQ(cell(3, 4), "3#");
  EXPECT_EQ(cell(4, 4), ">");
  EXPECT_EQ(cell(2, 4), "10");
  EXPECT_EQ(cell(5, 4), "20");
}

// --- The song's first slice and the lead-in -----------------------------------------

TEST_F(ArpegesTest, FirstSliceArpeggioGrowsTheSongAndItsRemovalShortensItBack) {
  const std::vector<Rangee> rows = {
      mesure(4, 4), barre(), note("FA", 48, 2, 0), note("FA", 52, 2, 0), note("FM", 72, 1, 480),
      fin(3, 48, 2), fin(4, 52, 2), fin(5, 72, 1), note("FM", 74, 1, 480), fin(9, 74, 1)};
  charger(rows);
  const int64_t longueurAvant = longueur();
  selectionner(3, 5);
  f3(0, "30");
  EXPECT_EQ(longueur(), longueurAvant + 60);
  EXPECT_EQ(cell(3, 5), "30");
  EXPECT_EQ(cell(4, 5), "30");
  EXPECT_EQ(cell(5, 5), "480");
  EXPECT_EQ(marque(3), "pg1");
  EXPECT_EQ(marque(4), "pg2");
  EXPECT_EQ(marque(5), "pg3");
  shiftF3(4);
  EXPECT_EQ(table(), rows);
  EXPECT_EQ(marques(), std::vector<std::string>(rows.size(), ""));
}

TEST_F(ArpegesTest, ChordNearTheStartGetsALeadInPauseThatEndsAtZero) {
  const std::vector<Rangee> rows = {
      mesure(4, 4), barre(), note("FM", 72, 1, 10), note("FA", 48, 2, 0), note("FA", 52, 2, 0),
      note("FA", 55, 2, 480), fin(4, 48, 2), fin(5, 52, 2), fin(6, 55, 2), fin(3, 72, 1, 240)};
  charger(rows);
  selectionner(4, 6);
  f3(0, "20");
  ASSERT_TRUE(a.song.Modifie);
  // The bar line took the pause and gave it back; it starts the arpeggio.
  EXPECT_EQ(cell(2, 5), "0");
  EXPECT_NE(marque(2).find('x'), std::string::npos);
  EXPECT_NE(marque(2).find('u'), std::string::npos);
  const std::vector<int64_t> t0 = attaques();
  EXPECT_EQ(marque(3), "pg");
  EXPECT_EQ(marque(4), "pg");
  EXPECT_EQ(t0[4] - t0[3], 20);
  EXPECT_EQ(t0[6] - t0[4], 20);
  EXPECT_EQ(marque(6), "f");
  for (int32_t r = 1; r <= a.song.NbreLignes; ++r) EXPECT_GE(tl::ValInt(cell(r, 5)), 0) << r;
  shiftF3(6);
  EXPECT_EQ(marques(), std::vector<std::string>(rows.size(), ""));
  EXPECT_EQ(table(), rows);
}

// --- The gap and the refusals -------------------------------------------------------

struct CasEcart {
  const char* reponse;
};
class EcartTest : public ArpegesTest, public ::testing::WithParamInterface<CasEcart> {};

// A gap below one tick, or no answer, places nothing.
TEST_P(EcartTest, CountsAsCancel) {
  charger(chanson());
  const std::vector<Rangee> avant = table();
  selectionner(10, 13);
  f3(0, GetParam().reponse);
  EXPECT_EQ(table(), avant);
  EXPECT_EQ(marques(), std::vector<std::string>(avant.size(), ""));
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.velocites.etat.DureeCourteArpege, 20);
  EXPECT_FALSE(messageMontre(73));
}
INSTANTIATE_TEST_SUITE_P(Reponses, EcartTest,
                         ::testing::Values(CasEcart{"-20"}, CasEcart{"0"}, CasEcart{"0.4"}, CasEcart{""},
                                           CasEcart{"x"}));

TEST_F(ArpegesTest, TheLastGapTypedIsOfferedNext) {
  charger(chanson());
  selectionner(10, 13);
  f3(0, "35");
  ASSERT_FALSE(t.dialogs.shown.empty());
  shiftF3(13);
  selectionner(10, 13);
  t.dialogs.shown.clear();
  a.gridKeys.SuiteFg2KeyUp(vk::F3, 0);  // Cancel
  EXPECT_EQ(a.velocites.etat.DureeCourteArpege, 35);
}

TEST_F(ArpegesTest, TypingAGivesUpAndLeavesTheTable) {
  charger(chanson());
  const std::vector<Rangee> avant = table();
  selectionner(10, 13);
  f3(0, "a");
  EXPECT_EQ(a.velocites.etat.LigneArpegeBlocNotes, "!$Abandon$!");
  EXPECT_EQ(table(), avant);
  a.velocites.etat.LigneArpegeBlocNotes.clear();
}

TEST_F(ArpegesTest, PlainF3OnOneRowAsksForASelection) {
  charger(chanson(), 12);
  a.gridKeys.SuiteFg2KeyUp(vk::F3, 0);
  EXPECT_TRUE(messageMontre(1063));
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(ArpegesTest, SelectionOverTwoSlicesIsRefused) {
  charger(chanson());
  const std::vector<Rangee> avant = table();
  selectionner(4, 13);
  f3(0, "20");
  EXPECT_TRUE(messageMontre(764));
  EXPECT_EQ(table(), avant);
}

TEST_F(ArpegesTest, F3InsideAnArpeggioOffersItsRemoval) {
  charger(chanson());
  const std::vector<Rangee> avant = table();
  selectionner(10, 13);
  f3(0, "20");
  selectionner(8, 9);
  f3(0, "20");  // OK: remove it
  EXPECT_TRUE(messageMontre(766));
  EXPECT_EQ(table(), avant);
}

TEST_F(ArpegesTest, NotEnoughTimeOffersTheLargestGapAndNoLeavesTheTable) {
  charger(chanson());
  const std::vector<Rangee> avant = table();
  selectionner(10, 13);
  // The tune's note on row 6 is of the chord's tracks: 480 ticks for 4 notes.
  t.dialogs.answers.push_back(plat::Answer::OK);  // message 73
  t.dialogs.answers.push_back(plat::Answer::No);
  f3(0, "200");
  bool vu = false;
  for (const auto& m : t.dialogs.shown) vu = vu || m.text == a.texts[767] + "120\r\n\r\n" + a.texts[768];
  EXPECT_TRUE(vu);
  EXPECT_EQ(table(), avant);
  EXPECT_FALSE(a.song.Modifie);

  t.dialogs.answers.push_back(plat::Answer::OK);
  t.dialogs.answers.push_back(plat::Answer::Yes);
  selectionner(10, 13);
  f3(0, "200");
  EXPECT_EQ(a.velocites.etat.DureeCourteArpege, 120);
  EXPECT_EQ(longueur(), 1680);
}

// --- Older forms ------------------------------------------------------------------------

struct CasAncien {
  const char* nom;
  std::vector<std::string> marques;  // rows 1..6
  int32_t curseur;
  bool refuse;                       // message 878, nothing changed
  std::vector<std::string> durees;   // rows 1..6 afterwards
  std::vector<std::string> marquesApres;
};
class AncienTest : public ArpegesTest, public ::testing::WithParamInterface<CasAncien> {};

TEST_P(AncienTest, RemovesOrRefuses) {
  const CasAncien& c = GetParam();
  charger({barre(), note("FA", 48, 2, 20), note("FA", 52, 2, 20), note("FA", 55, 2, 20), note("FM", 72, 1, 420),
           fin(5, 72, 1, 240)});
  for (size_t i = 0; i < c.marques.size(); ++i) a.song.MarquesLigne[i + 1] = c.marques[i];
  const std::vector<Rangee> avant = table();
  shiftF3(c.curseur);
  EXPECT_EQ(messageMontre(878), c.refuse);
  if (c.refuse) {
    EXPECT_EQ(table(), avant);
    EXPECT_FALSE(a.song.Modifie);
  } else {
    EXPECT_TRUE(a.song.Modifie);
  }
  std::vector<std::string> durees;
  for (int32_t r = 1; r <= 6; ++r) durees.push_back(cell(r, 5));
  EXPECT_EQ(durees, c.durees);
  EXPECT_EQ(marques(), c.marquesApres);
}

INSTANTIATE_TEST_SUITE_P(
    Formes, AncienTest,
    ::testing::Values(
        CasAncien{"T", {"", "dt", "uht", "", "ft", ""}, 3, false,
                  {"0", "0", "0", "0", "420", "240"}, {"", "", "", "", "", ""}},
        CasAncien{"B", {"db", "uh", "", "fb", "fh", ""}, 2, false,
                  {"0", "0", "0", "60", "420", "240"}, {"", "", "", "", "fh", ""}},
        CasAncien{"H", {"dh", "uh", "", "fh", "", ""}, 2, true,
                  {"0", "20", "20", "20", "420", "240"}, {"dh", "uh", "", "fh", "", ""}},
        CasAncien{"Ha", {"", "ha", "", "", "", ""}, 2, true,
                  {"0", "20", "20", "20", "420", "240"}, {"", "ha", "", "", "", ""}}),
    [](const ::testing::TestParamInfo<CasAncien>& i) { return std::string(i.param.nom); });

// --- Row moves and the scratch rows -----------------------------------------------

TEST_F(ArpegesTest, RowMovedToTheSlicesLastRowKeepsTheSlicesTime) {
  charger({note("FA", 50, 2, 0), note("FA", 53, 2, 0), note("FM", 76, 1, 480), fin(1, 50, 2)});
  a.song.MarquesLigne[1] = "pg";
  a.velocites.arpeges.PlacerJJenKKSupprArpege(1, 3);
  EXPECT_EQ(table(), (std::vector<Rangee>{note("FA", 53, 2, 0), note("FM", 76, 1, 0), note("FA", 50, 2, 480),
                                          fin(1, 50, 2)}));
  EXPECT_EQ(marque(3), "pg");
  EXPECT_EQ(marque(1), "");
}

// A refused placement cleans only the rows past the song: a long song's
// rows where an older version kept a saved copy stay as they are.
TEST_F(ArpegesTest, RefusedPlacementLeavesTheRowsOfALongSong) {
  std::vector<Rangee> rows;
  for (int32_t r = 1; r <= 31850; ++r) rows.push_back(note("FM", 60 + r % 12, 1, 240));
  rows[31798] = {"12", "FM", "64", "0", "240", "64", "0"};  // row 31799
  rows.push_back(barre());             // 31851
  rows.push_back(fin(31850, 62, 1));   // 31852: a slice with no note
  rows.push_back(barre(240));          // 31853
  rows.push_back(note("FM", 60, 1, 240));
  charger(rows, 31852);
  const int32_t brouillon = a.song.PaliersCapacite * 15000 - 10;
  ASSERT_GT(brouillon, a.song.NbreLignes);
  ASSERT_LE(brouillon, a.song.table.upperRow());
  a.song.table.set(brouillon, 3, "scratch");
  const std::vector<Rangee> avant = table();
  f3(vk::CtrlMask, "20");
  EXPECT_EQ(a.velocites.etat.ValeurBlocNotes, "-1");
  EXPECT_EQ(table(), avant);
  EXPECT_EQ(cell(brouillon, 3), "");
  EXPECT_FALSE(a.song.Modifie);
}

// --- Duplicate pitches, through the grid's row deletion --------------------------

TEST_F(ArpegesTest, AccompanimentNoteMeetingTheSamePitchGoesWithItsNoteOff) {
  std::vector<Rangee> rows = chanson();
  rows[5] = note("FM", 74, 1, 460);  // row 6 now ends 20 before the chord
  rows.insert(rows.begin() + 6, note("FA", 57, 3, 20));  // row 7 at 940, track 3
  // Renumber the note-offs below the insertion.
  for (size_t i = 7; i < rows.size(); ++i) {
    const int32_t ref = tl::ValInt(rows[i][1]);
    if (ref >= 7) rows[i][1] = std::to_string(ref + 1);
  }
  rows.push_back(fin(7, 57, 3));  // its note-off, last of all
  charger(rows);
  selectionner(11, 14);
  const int32_t avant = a.song.NbreLignes;
  f3(0, "20");
  EXPECT_EQ(a.song.NbreLignes, avant - 2);
  int fa57 = 0;
  for (const Rangee& r : table()) fa57 += r[1] == "FA" && r[2] == "57";
  EXPECT_EQ(fa57, 1);
  EXPECT_EQ(longueur(), 1680);
}

}  // namespace
