// The duration keys as the durations grid receives them, on the App as it is
// wired: duration letters, sums, dots, staccato, the column-1 letters, the
// bar check after a move, the bar copy (Y), the rescaling (Ctrl+Z) and the
// bar totals (W, Ctrl+W).
#include <algorithm>
#include <fstream>

#include "durations/BarTotals.h"
#include "durations/DurationsFixture.h"
#include "grid/KeysFixture.h"
#include "midi/Voice.h"

namespace keys_test {

namespace vk = plat::vk;

namespace {

const std::string V = ",,,,,,,";

// A note waiting for its durations.
Ligne attend(int note = 60) { return {std::to_string(note) + " - C5", V, V}; }
Ligne noire(int note = 60) { return {std::to_string(note) + " - C5", "240", V}; }

// One track in 3/4, numbered: bar 1 (rows 4-6) and bar 2 (rows 8-10) wait
// for their durations; bar 3 opens at row 11.
std::vector<Ligne> deuxMesures() {
  return {
      {"P", "1", ""},       // 1
      {"M", "3/4", ""},     // 2
      {"!", "1 / 1", ""},   // 3
      attend(60),           // 4
      attend(62),           // 5
      attend(64),           // 6
      {"!", "2 / 2", ""},   // 7
      attend(65),           // 8
      attend(67),           // 9
      attend(69),           // 10
      {"!", "3 / 3", ""},   // 11
      attend(71),           // 12
  };
}

// grid_fixture::morceau() in the keys' row form.
std::vector<Ligne> morceau(int mesures, int pistes = 1) {
  std::vector<Ligne> l;
  for (const auto& g : grid_fixture::morceau(mesures, pistes)) l.push_back({g.c1, g.c2, g.c3});
  return l;
}

class DureesTest : public KeysTest {
 protected:
  // The table on a durations screen just set up: no entry pending, no
  // verdict shown, no message or beep yet.
  void charger(const std::vector<Ligne>& rows, int ecran, int32_t ligne, int colonne) {
    grid::WorkGrid& g = a.grid;
    g.retenirNoteDepart(0, 2);
    g.retenirLigneSuivante(0, 2);
    g.setSensSaisieDuree(0);
    g.setDureeAEnchainer(false);
    g.setCol3Attendue(false);
    g.setChiffreTape(false);
    g.setDerniereDuree(0);
    g.setDerniereValeur("");
    g.setTexteTotalMesure("");
    a.voice.EtatTotalMesure = 0;
    a.ModeBlocNotes = false;
    for (const char* n : {"lblMessage1", "lblMessage2"}) {
      a.form.ctl(n).caption.clear();
      a.form.ctl(n).visible = false;
    }
    a.form.ctl("lblLabel", 0).caption.clear();
    KeysTest::charger(rows, ecran, ligne, colonne);
    t.dialogs.shown.clear();
    t.dialogs.beeps = 0;
  }
  const plat::Control& verdict() { return a.form.ctl("lblLabel", 0); }
};

}  // namespace

TEST_F(DureesTest, DurationLettersAndDots) {
  struct Cas {
    const char* touches;
    std::string attendu;  // column 2 of the first note
  } cas[] = {
      {"C", "120"}, {"c", "120"}, {"X", "960"}, {"C*D", "180"}, {"CE", "180"}, {"CEE", "210"}, {"CEEEE", "232"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touches);
    charger(deuxMesures(), app::EcranDurees, 4, 2);
    taper(c.touches);
    EXPECT_EQ(cellule(4, 2), c.attendu);
    EXPECT_EQ(a.song.LigneCurseur, 5);  // on the next note
    EXPECT_EQ(a.song.ColonneCurseur, 2);
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_EQ(t.dialogs.beeps, 0);
  }
}

// A duration letter typed in column 3 of a note before F11 filled it: the
// column-3 signal, once while the cursor stays in column 3, and again each
// time the durations screen opens.
TEST_F(DureesTest, TheColumn3SignalComesAgainEachTimeTheScreenOpens) {
  std::ofstream(t.programDir() / "Zovivazi.wav") << "x";
  a.voice.ouvrir();
  const midi::Segment c3 = midi::segmentVoix(midi::ItemVoix::Colonne3, a.Langue);
  auto signaux = [&](const char* touches) {
    t.wave.played.clear();
    taper(touches);
    return std::count(t.wave.played.begin(), t.wave.played.end(), std::pair{c3.debut, c3.fin});
  };
  charger(deuxMesures(), app::EcranDurees, 4, 3);
  EXPECT_EQ(signaux("C"), 1);  // with the question, answered Yes
  EXPECT_EQ(a.song.ColonneCurseur, 3);
  EXPECT_EQ(signaux("C"), 0);  // still in column 3
  a.ports.durations->PreparerEcranDurees();
  charger(deuxMesures(), app::EcranDurees, 4, 3);
  EXPECT_EQ(signaux("C"), 1);
}

TEST_F(DureesTest, SumsAndDifferencesAfterPlusAndMinus) {
  struct Cas {
    const char* touches;
    std::string attendu;
    int beeps;
  } cas[] = {
      {"C+D", "180", 0}, {"C+DE", "210", 0}, {"X-X", "960", 1}, {"X*Z-X", "40", 0}, {"X-DE", "870", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touches);
    charger(deuxMesures(), app::EcranDurees, 4, 2);
    t.dialogs.beeps = 0;
    taper(c.touches);
    EXPECT_EQ(cellule(4, 2), c.attendu);
    EXPECT_EQ(a.song.LigneCurseur, 5);
    EXPECT_EQ(t.dialogs.beeps, c.beeps);
  }
}

TEST_F(DureesTest, AStarAfterAnEmptyCellAddsToTheLastDurationAbove) {
  // The cell of the last entry was emptied: the sum starts from the last
  // positive duration above it.
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  taper("R");
  a.song.table.set(4, 2, "");
  // Nothing above the first note: the last duration found stays (240).
  taper("*C");
  EXPECT_EQ(cellule(4, 2), "360");
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  taper("RC");
  a.song.table.set(5, 2, "");
  taper("*C");
  EXPECT_EQ(cellule(5, 2), "360");
}

TEST_F(DureesTest, NIsADurationLetterOnlyWithANotepadUnit) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  a.portDurees.touchesDurees.ValeurN = 45;
  taper("N");
  EXPECT_EQ(cellule(4, 2), "45");
  EXPECT_EQ(a.song.LigneCurseur, 5);
  // Without the unit "N" is the common character: the selected durations
  // become ",,,,,,,".
  auto lignes = deuxMesures();
  lignes[3] = noire(60);
  charger(lignes, app::EcranDurees, 4, 2);
  a.portDurees.touchesDurees.ValeurN = 0;
  taper("N");
  EXPECT_EQ(cellule(4, 2), V);
}

TEST_F(DureesTest, TheArpeggioScreenTakesOnlyEnter) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  a.screen.set(app::EcranArpegeLiaisons);
  // The grid passes only Enter there; a procedure's made-up key is refused.
  int code = 'C';
  a.grid.ports().durations->TraiterToucheDurees("C", code);
  EXPECT_EQ(cellule(4, 2), V);
  EXPECT_EQ(a.screen.EcranPrecedent, app::EcranArpegeLiaisons);
}

TEST_F(DureesTest, StaccatoKeys) {
  struct Cas {
    const char* touches;
    std::string propre, suivante;  // columns 2 and 3 of the first note
  } cas[] = {
      {"R.", "120", "240"},  {"C;", "90", "120"}, {"T;", "22", "30"}, {"Q;", "12", "15"},
      {"C*D.", "90", "180"},  // not a note value: half of it, the value kept as the next duration
      {"X*B.", "120", "1440"},
      {"D*Z.", "50", "100"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touches);
    charger(deuxMesures(), app::EcranDurees, 4, 2);
    taper(c.touches);
    EXPECT_EQ(cellule(4, 2), c.propre);
    EXPECT_EQ(cellule(4, 3), c.suivante);
    EXPECT_TRUE(a.grid.DureeAEnchainer());
  }
}

TEST_F(DureesTest, StaccatoAwayFromTheLastEntryExplainsItself) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  taper("R");
  aller(9, 2);
  taper(".");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].title, a.texts[691]);
  EXPECT_EQ(cellule(4, 2), "240");
  // During a Notepad import it only goes on.
  t.dialogs.shown.clear();
  a.ModeBlocNotes = true;
  taper(".");
  EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST_F(DureesTest, RowGuards) {
  struct Cas {
    const char* nom;
    Ligne ligne;
    int colonne;
    std::string touche;
    int beeps;
    std::string colonne2;  // the row's cell in `colonne` afterwards
  } cas[] = {
      {"a duration letter on a bar line beeps", {"!", "1 / 1", ""}, 2, "C", 1, "1 / 1"},
      {"a dot on a bar line beeps", {"!", "1 / 1", ""}, 2, "E", 1, "1 / 1"},
      {"a duration letter on a warning beeps", {"@", "", ""}, 2, "C", 1, ""},
      {"a rest in column 2 takes nothing", {"S", "", V}, 2, "C", 0, ""},
      {"a track start takes nothing", {"P", "1", ""}, 2, "C", 0, "1"},
      {"a time signature keeps its value", {"M", "3/4", ""}, 2, "C", 0, "3/4"},
      {"a key signature keeps its value", {"K#2", "", ""}, 2, "C", 0, ""},
      {"a duration letter in column 1 beeps", {"60 - C5", "", ""}, 1, "X", 1, "60 - C5"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger({{"P", "1", ""}, {"M", "3/4", ""}, c.ligne, attend()}, app::EcranDurees, 3, c.colonne);
    t.dialogs.beeps = 0;
    taper(c.touche);
    EXPECT_EQ(t.dialogs.beeps, c.beeps);
    EXPECT_EQ(cellule(3, c.colonne), c.colonne2);
    EXPECT_EQ(a.song.LigneCurseur, 3);
  }
  // A rest takes its duration in column 3.
  charger({{"P", "1", ""}, {"M", "3/4", ""}, {"S", "", V}, attend()}, app::EcranDurees, 3, 3);
  taper("R");
  EXPECT_EQ(cellule(3, 3), "240");
}

TEST_F(DureesTest, ColumnThreeWithoutF11AsksOnceARun) {
  charger(deuxMesures(), app::EcranDurees, 4, 3);
  t.dialogs.answers = {plat::Answer::No};
  taper("C");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].title, a.texts[529]);
  EXPECT_EQ(cellule(4, 3), V);  // No: nothing written, back to column 2
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  aller(4, 3);
  taper("C");
  EXPECT_EQ(t.dialogs.shown.size(), 1u);  // asked once: now only the signal
  EXPECT_EQ(cellule(4, 3), "120");
}

TEST_F(DureesTest, BackspaceGoesToTheNextDurationOfTheNoteJustTimed) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  taper("C\b");
  EXPECT_EQ(a.song.LigneCurseur, 4);
  EXPECT_EQ(a.song.ColonneCurseur, 3);
  EXPECT_EQ(a.grid.DerniereValeur(), "0");
  // A duration typed there is taken without the column-3 question, and the
  // cursor comes back to column 2 of the next note.
  taper("R");
  EXPECT_EQ(cellule(4, 3), "240");
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(a.song.LigneCurseur, 5);
  EXPECT_EQ(a.song.ColonneCurseur, 2);
  // Away from the last entry it beeps.
  aller(9, 2);
  t.dialogs.beeps = 0;
  taper("\b");
  EXPECT_EQ(t.dialogs.beeps, 1);
}

TEST_F(DureesTest, JGoesToTheLastRowWithADuration) {
  auto lignes = deuxMesures();
  lignes[8] = noire(67);  // row 9
  charger(lignes, app::EcranDurees, 1, 2);
  taper("J");
  EXPECT_EQ(a.song.LigneCurseur, 9);
}

TEST_F(DureesTest, ColumnOneLettersAndOctaves) {
  struct Cas {
    const char* nom;
    Ligne ligne;
    std::string touche;
    std::string colonne1;
    int beeps;
  } cas[] = {
      {"H raises a note an octave", {"48 - C4", "", ""}, "H", "60 - C5", 0},
      {"H on 114 gives 126", {"114", "", ""}, "H", "126 - F#10", 0},
      {"H on 115 beeps", {"115", "", ""}, "H", "115", 1},
      {"L on 24 gives 12", {"24", "", ""}, "L", "12 - C1", 0},
      {"L on 23 beeps", {"23", "", ""}, "L", "23", 1},
      {"H on a rest beeps", {"S", "", "240"}, "H", "S", 1},
      {"L on a bar line beeps", {"!", "1 / 1", ""}, "L", "!", 1},
      {"H on an empty row beeps", {"", "", ""}, "H", "", 1},
      // Then the letter goes on as a duration letter in column 1: a second beep.
      {"a note letter on a note beeps", {"48 - C4", "", ""}, "D", "48 - C4", 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger({{"P", "1", ""}, c.ligne, attend()}, app::EcranDurees, 2, 1);
    t.dialogs.beeps = 0;
    taper(c.touche);
    EXPECT_EQ(cellule(2, 1), c.colonne1);
    EXPECT_EQ(t.dialogs.beeps, c.beeps);
  }
}

TEST_F(DureesTest, ANoteLetterAfterTheLastRowAddsANote) {
  charger({{"P", "1", ""}, {"M", "3/4", ""}}, app::EcranDurees, 2, 1);
  a.song.LigneCurseur = 3;  // the grid's empty row after the last
  taper("C");
  EXPECT_EQ(a.song.NbreLignes, 3);
  EXPECT_EQ(cellule(3, 1), "60 - C5");
  EXPECT_EQ(cellule(3, 2), V);
  EXPECT_EQ(cellule(3, 3), V);
  EXPECT_EQ(a.song.LigneCurseur, 4);
  taper("A");
  EXPECT_EQ(cellule(4, 1), "69 - A5");
  EXPECT_EQ(a.song.NbreLignes, 4);
}

TEST_F(DureesTest, ShiftHTogglesAHomogeneousChord) {
  // A chord of three notes: its first note has its own duration.
  charger({{"P", "1", ""}, {"60 - C5", "240", ""}, {"64 - E5", V, ""}, {"67 - G5", V, V}, attend()}, app::EcranDurees, 3,
          2);
  a.grid.setEtatMaj(1);
  taper("H");
  EXPECT_EQ(cellule(3, 2), "");
  EXPECT_EQ(cellule(4, 2), "");
  a.grid.setEtatMaj(1);
  taper("H");
  EXPECT_EQ(cellule(3, 2), V);
  EXPECT_EQ(cellule(4, 2), V);
  EXPECT_EQ(cellule(2, 2), "240");
}

// --- The bar check after a move past a bar line ---------------------------------

TEST_F(DureesTest, TheBarCheckAfterTheLastDurationOfABar) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> deuxieme;  // rows 8-10 (bar 2 of deuxMesures), before the keys
    const char* touches;          // typed from row 8
    std::string total;
    int etat;            // EtatTotalMesure
    std::string texte;   // the verdict label
    std::string marque;  // column 3 of the bar's opening line (row 7)
  } cas[] = {
      {"three quarters", {attend(60), attend(62), attend(64)}, "RRR", "720", 1, "Durees OK", ""},
      {"the times given in column 3", {{"60", "240", "240"}, {"62", "240", "240"}, attend(64)}, "\r\rR", "720", 1,
       "Durees OK", ""},
      {"a short last note", {attend(60), attend(62), attend(64)}, "RRC", "600", 2, "Durees PAS correct", "Mes?"},
      {"a chord of 480 and a quarter", {{"60", "480", ""}, {"64", V, V}, attend(67)}, "\r\rR", "720", 1, "Durees OK",
       ""},
      {"a chord of 480 and 240, and a quarter", {{"60", "480", ""}, {"64", "240", V}, attend(67)}, "\r\rR", "480", 2,
       "Durees PAS correct", "Mes?"},
  };
  // The bar under test follows a right first bar (a track's first bar is
  // never marked).
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto lignes = deuxMesures();
    for (int r = 3; r <= 5; ++r) lignes[static_cast<size_t>(r)] = noire(60 + r);
    std::copy(c.deuxieme.begin(), c.deuxieme.end(), lignes.begin() + 7);
    lignes[6][2] = c.marque == "Mes?" ? "" : "Mes?";  // a mark the check must change
    charger(lignes, app::EcranDurees, 8, 2);
    taper(c.touches);
    EXPECT_EQ(a.voice.EtatTotalMesure, c.etat);
    EXPECT_EQ(verdict().caption, c.texte);
    EXPECT_EQ(cellule(7, 3), c.marque);
    EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[758] + "2 / 2  =   " + c.total);
    EXPECT_EQ(a.song.LigneCurseur, 12);
  }
}

TEST_F(DureesTest, ATimeSignatureWrittenBetweenTwoChecksGivesTheNextBarItsLength) {
  charger(deuxMesures(), app::EcranDurees, 4, 2);
  taper("RRR");
  EXPECT_EQ(verdict().caption, "Durees OK");
  // Bar 2 becomes a bar of 2/4 with two notes.
  a.song.table.set(8, 1, "M");
  a.song.table.set(8, 2, "2/4");
  a.song.table.set(8, 3, "");
  aller(9, 2);
  taper("RR");
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[758] + "2 / 2  =   480");
  EXPECT_EQ(verdict().caption, "Durees OK");
  EXPECT_EQ(cellule(7, 3), "");
}

TEST_F(DureesTest, TheAverageOfTwoBarsSinceTheFirstBarsLabel) {
  auto lignes = deuxMesures();
  lignes[3] = noire(60);
  lignes[4] = noire(62);
  lignes[5] = noire(64);
  lignes[7] = noire(65);
  lignes[8] = noire(67);
  charger(lignes, app::EcranDurees, 10, 2);
  // 120 + 60 + 40 = 220: the second bar sums to 700.
  taper("C*D*Z");
  EXPECT_EQ(cellule(10, 2), "220");
  EXPECT_EQ(a.form.ctl("lblMessage1").caption, a.texts[862] + "1 / 1 =      710");
  EXPECT_TRUE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(verdict().caption, "Durees PAS correct");
  EXPECT_EQ(cellule(7, 3), "Mes?");
}

TEST_F(DureesTest, AnUpbeatIsShownNotMarked) {
  // A track as the numbering lays it: its first bar line right after the
  // "P" and "M" rows. A quarter typed into that first bar leaves it short:
  // its total is shown, the bar is not marked and no warning waits.
  charger({{"P", "1", ""}, {"M", "3/4", ""}, {"!", "1 / 1", ""}, attend(60), {"!", "2 / 2", ""}, attend(62),
           {"!", "3 / 3", ""}},
          app::EcranDurees, 4, 2);
  taper("R");
  EXPECT_EQ(cellule(4, 2), "240");
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[758] + "1 / 1  =   240");
  EXPECT_TRUE(a.form.ctl("lblMessage2").visible);
  EXPECT_FALSE(a.form.ctl("lblMessage1").visible);
  EXPECT_EQ(cellule(3, 3), "");
  EXPECT_NE(verdict().caption, a.texts[913]);
  EXPECT_NE(a.voice.EtatTotalMesure, 2) << "no warning before the next name";
  EXPECT_EQ(a.grid.TexteTotalMesure(), "OK");
  EXPECT_EQ(a.song.LigneCurseur, 6);

  // The second bar, short as well, is marked.
  taper("R");
  EXPECT_EQ(cellule(5, 3), "Mes?");
  EXPECT_EQ(verdict().caption, a.texts[913]);
  EXPECT_EQ(a.voice.EtatTotalMesure, 2);
}

TEST_F(DureesTest, ABarWithoutTimeSignatureStopsTheMove) {
  charger({{"P", "1", ""}, {"!", "1 / 1", ""}, attend(60), {"!", "2 / 2", ""}, attend(62)}, app::EcranDurees, 3, 2);
  taper("R");
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_EQ(t.dialogs.shown.back().text, a.texts[148]);
  EXPECT_EQ(a.song.LigneCurseur, 1);
}

TEST_F(DureesTest, AnUnnumberedTableExplainsOnce) {
  auto lignes = deuxMesures();
  lignes[2][1] = lignes[6][1] = lignes[10][1] = "";
  charger(lignes, app::EcranDurees, 4, 2);
  taper("RRR");
  taper("RRR");
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].title, a.texts[782]);
  EXPECT_EQ(a.voice.EtatTotalMesure, 15);
}

// --- Bar copy ----------------------------------------------------------------

TEST_F(DureesTest, YCopiesTheDurationsOfABar) {
  struct Cas {
    const char* nom;
    int mesureSource;  // 0: the bar before (Y); else the bar chosen with Ctrl+Y
    std::vector<Ligne> source;
    bool copie;
  } cas[] = {
      {"Y: the bar before", 0, {{"60", "120", "360"}, {"62", "240", "240"}, {"64", "60", "120"}}, true},
      {"Ctrl+Y then Shift+Y: a bar further up", 1, {{"60", "480", "480"}, {"62", "120", "120"}, {"64", "120", "120"}},
       true},
      {"a chord against single notes", 0, {{"60", "480", ""}, {"62", V, ""}, {"64", V, V}}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Ligne> l = morceau(3);
    const int32_t debut = grid_fixture::barre(c.mesureSource ? c.mesureSource : 2);
    std::copy(c.source.begin(), c.source.end(), l.begin() + debut);
    const int32_t cible = grid_fixture::barre(3);
    if (c.mesureSource) {
      charger(l, app::EcranDurees, debut + 1, 2);
      toucheHaut('Y', vk::CtrlMask);
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].title, a.texts[753]);
      t.dialogs.shown.clear();
      aller(cible + 2, 2);
      toucheHaut('Y', vk::ShiftMask);
    } else {
      charger(l, app::EcranDurees, cible + 2, 2);
      toucheHaut('Y');
    }
    for (size_t k = 0; k < 3; ++k) {
      const int32_t r = cible + 1 + static_cast<int32_t>(k);
      EXPECT_EQ(cellule(r, 2), c.copie ? c.source[k][1] : "240");
      EXPECT_EQ(cellule(r, 3), c.copie ? c.source[k][2] : "240");
    }
    if (c.copie) {
      EXPECT_TRUE(t.dialogs.shown.empty());
      EXPECT_TRUE(a.song.Modifie);
    } else {
      ASSERT_EQ(t.dialogs.shown.size(), 1u);
      EXPECT_EQ(t.dialogs.shown[0].text, a.texts[638]);
      EXPECT_EQ(t.dialogs.shown[0].title, "Copie des durées de la mesure précédente");
    }
  }
}

TEST_F(DureesTest, YInTheFirstBarOfATrackBeeps) {
  charger(morceau(2), app::EcranDurees, grid_fixture::barre(1) + 1, 2);
  toucheHaut('Y');
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_FALSE(a.song.Modifie);
}

// --- Rescaling ----------------------------------------------------------------

TEST_F(DureesTest, CtrlZRescalesToTwoHundredFortyTicksAQuarter) {
  struct Cas {
    std::string noire;
    std::vector<std::string> avant, apres;  // columns 2 and 3 of the note and of the rest
  } cas[] = {
      {"120", {"240", "120", "", "60"}, {"480", "240", "", "120"}},
      {"480", {"480", "45", "", "960"}, {"240", "22", "", "480"}},
      {"96", {"100", "96", "", "48"}, {"250", "240", "", "120"}},
      // A quarter of 1000 stays exactly a quarter.
      {"1000", {"1000", "3000", "", "500"}, {"240", "720", "", "120"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.noire);
    charger({{"P", "1", ""},
             {"M", "3/4", ""},
             {"!", "1 / 1", ""},
             {"60 - C5", c.avant[0], c.avant[1]},
             {"64 - E5", V, V},
             {"S", c.avant[2], c.avant[3]},
             {"!", "2 / 2", ""}},
            app::EcranDurees, 4, 2);
    t.dialogs.answers = {plat::Answer::OK};
    t.dialogs.inputs = {c.noire};
    a.grid.setEtatDurees(0);
    toucheHaut('Z', vk::CtrlMask);
    EXPECT_EQ(cellule(4, 2), c.apres[0]);
    EXPECT_EQ(cellule(4, 3), c.apres[1]);
    EXPECT_EQ(cellule(6, 2), c.apres[2]);
    EXPECT_EQ(cellule(6, 3), c.apres[3]);
    EXPECT_EQ(cellule(5, 2), V);
    EXPECT_EQ(cellule(3, 2), "1 / 1");
    EXPECT_EQ(cellule(2, 2), "3/4");
    EXPECT_EQ(a.grid.EtatDurees(), 0);
  }
}

// --- Bar totals ---------------------------------------------------------------

TEST_F(DureesTest, WShowsTheTotalsOfAWrongBar) {
  struct Cas {
    const char* nom;
    int mesureFausse;
    std::string totaux;
  } cas[] = {
      {"followed by two bars", 1, "720   ( 660 )   ( 680 )"},
      {"followed by the last bar", 2, "600     ( 660 )"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<Ligne> l = morceau(3);
    l[static_cast<size_t>(grid_fixture::barre(2))][2] = "120";  // bar 2 sums to 600
    l[static_cast<size_t>(grid_fixture::barre(c.mesureFausse)) - 1][2] = "Mes?";
    charger(l, app::EcranDurees, 1, 2);
    toucheHaut('W');
    EXPECT_EQ(a.song.LigneCurseur, grid_fixture::barre(c.mesureFausse) + 1);
    EXPECT_EQ(a.form.ctl("lblMessage1").caption, a.texts[712]);
    EXPECT_EQ(a.form.ctl("lblMessage2").caption, c.totaux);
    // Shift+W from the bar after comes back to it.
    a.form.ctl("lblMessage2").caption.clear();
    aller(grid_fixture::barre(c.mesureFausse + 1) + 2, 2);
    toucheHaut('W', vk::ShiftMask);
    EXPECT_EQ(a.song.LigneCurseur, grid_fixture::barre(c.mesureFausse) + 1);
    EXPECT_EQ(a.form.ctl("lblMessage2").caption, c.totaux);
  }
  // A pianist's warning inside the wrong bar: a beep, the cursor on it.
  {
    std::vector<Ligne> l = morceau(3);
    l[static_cast<size_t>(grid_fixture::barre(2)) - 1][2] = "Mes?";
    l[static_cast<size_t>(grid_fixture::barre(2)) + 1] = {"@", "", ""};
    charger(l, app::EcranDurees, 1, 2);
    toucheHaut('W');
    EXPECT_EQ(t.dialogs.beeps, 1);
    EXPECT_EQ(a.song.LigneCurseur, grid_fixture::barre(2) + 2);
  }
  // No wrong bar below: towards the row after the last (the grid stops at
  // the last), no totals.
  charger(morceau(2), app::EcranDurees, 1, 2);
  a.form.ctl("lblMessage2").caption.clear();
  toucheHaut('W');
  EXPECT_EQ(a.song.LigneCurseur, a.song.NbreLignes);
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, "");
}

TEST_F(DureesTest, CtrlWListsTheTotalsOfEveryTrackEvenOneWithoutBarLines) {
  std::vector<Ligne> l = morceau(2, 2);
  l[5][2] = "120";  // track 1, bar 1: 600
  // A third track without a bar line after the last track that has some.
  l.push_back({"P", "3", ""});
  l.push_back({"M", "3/4", ""});
  l.push_back({"60 - C5", "240", "240"});
  charger(l, app::EcranDurees, 1, 2);
  toucheHaut('W', vk::CtrlMask);
  const plat::Control& lst = a.form.ctl("lstBloc");
  ASSERT_TRUE(lst.visible);
  EXPECT_EQ(lst.items, (std::vector<std::string>{a.texts[1106], a.texts[1107], a.texts[1108],
                                                 "   1   600     720       0  ",
                                                 "   2   720     720     240  "}));
  toucheHaut('W', vk::CtrlMask);
  EXPECT_FALSE(lst.visible);
  EXPECT_TRUE(lst.items.empty());
}

TEST(TotauxMesures, ABarLineNumberedOneRestartsWithoutStoringTheBarBefore) {
  tl::Song s;
  dur_test::remplir(s, {{"P", "1", ""},
                        {"!", "1", ""},
                        {"60", "", "240"},
                        {"!", "2", ""},
                        {"60", "", "300"},
                        {"!", "1", ""},  // a restart: the 300 is dropped
                        {"60", "", "100"},
                        {"!", "2", ""},
                        {"60", "", "50"}});
  const auto totaux = durations::TotauxMesures(s);
  ASSERT_EQ(totaux.size(), 2u);
  EXPECT_EQ(totaux[1], (std::vector<int64_t>{0, 100, 50}));
}

}  // namespace keys_test
