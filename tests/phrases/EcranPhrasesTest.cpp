// The phrases screen on the App as it is wired: entered from the velocities
// screen with "P&hrases", its playing velocities and durations, track tags,
// settings, sound options, inserted rows, the way back to the table, and a
// phrase start typed while playing followed to the route, the MIDI file and
// the *.Qvx check.
#include <gtest/gtest.h>

#include <filesystem>

#include "phrases/EcranPhrasesFixture.h"
#include "common/NoteNames.h"
#include "common/Text.h"
#include "listening/EcritureMidiLecteurs.h"
#include "platform/Keys.h"

using namespace phrases_test;

namespace {

using EcranPhrases = EcranPhrasesFixture;

// Per row, what the player gets: velocity and duration at tempo 120.
struct CasJeu {
  const char* nom;
  std::vector<Rangee> rangees;
  // Entry r - 1 belongs to table row r, and both lists need one entry per row, because the test
  // counts rows with velocites and reads durees at the same index.
  std::vector<int32_t> velocites, durees;
};

// The expected numbers follow from a few sums. Velo% is added to the velocity in force: 55 + 10
// gives 65, and 120 - 130 gives -10. A ramp is linear in ticks: from 40 to 80 over 480 ticks, the
// row at tick 240 gets 60. A duration is ticks * 120 / tempo: halfway from 60 to 120 the tempo is
// 90, so 240 becomes 320. Row 1 is a bar line and expects 0 even where its cells set the velocity,
// and a note on the last row expects duration 0 whatever its cell says.
const std::vector<CasJeu>& casJeu() {
  static const std::vector<CasJeu> cas = {
      {"row 1 without velocity and tempo plays as 55 and 120",
       {barre(), note("FM", "240"), note("FA", "0"), note("FM", "240", "", "10"), barre()},
       {0, 55, 55, 65, 0},
       {0, 240, 0, 240, 0}},
      {"a velocity ramp by elapsed ticks",
       {{{"1", "F1E", "", "", "0", "40", "120"}, ""}, note("FM", "240", ">"), note("FM", "240", ">"),
        note("FM", "240", "80"), barre()},
       {0, 40, 60, 80, 0},
       {0, 240, 240, 240, 0}},
      {"a ramp whose durations add up to 0 leaves its rows at 0",
       {{{"1", "F1E", "", "", "0", "40", ""}, ""}, note("FM", "0", ">"), note("FM", "0", ">"),
        note("FM", "0", "80"), note("FM", "240"), barre()},
       {0, 0, 0, 80, 80, 0},
       {0, 0, 0, 0, 240, 0}},
      {"above 127 is stored as 127, below 1 unchanged",
       {{{"1", "F1E", "", "", "0", "120", ""}, ""}, note("FM", "240", "", "20"), note("FA", "240", "", "-130"),
        barre()},
       {0, 127, -10, 0},
       {0, 240, 240, 0}},
      {"tempo 60 doubles the ticks",
       {{{"1", "F1E", "", "", "0", "50", "60"}, ""}, note("FM", "240"), note("FM", "120"), barre()},
       {0, 50, 50, 0},
       {0, 480, 240, 0}},
      {"a tempo ramp from 60 to 120",
       {{{"1", "F1E", "", "", "0", "50", "60"}, ""}, note("FM", "240", "", "0", ">"),
        note("FM", "240", "", "0", ">"), note("FM", "240", "", "0", "120"), barre()},
       {0, 50, 50, 50, 0},
       {0, 480, 320, 240, 0}},
      {"the last row, a note, keeps the velocity of its span",
       {{{"1", "F1E", "", "", "0", "70", ""}, ""}, note("FM", "240"), note("FM", "240")},
       {0, 70, 70},
       {0, 240, 0}},
  };
  return cas;
}

// One App serves all the cases in turn, so each ends with quitter() to be back on the velocities
// screen before the next table is opened.
TEST_F(EcranPhrases, PlayingVelocitiesAndDurationsOfEachRow) {
  for (const CasJeu& c : casJeu()) {
    SCOPED_TRACE(c.nom);
    // A failed ASSERT inside ouvrir() or entrer() ends only that helper and the test body goes on,
    // so in a log the first failure is the one to read.
    ouvrir(c.rangees);
    entrer();
    for (size_t r = 1; r <= c.velocites.size(); ++r) {
      EXPECT_EQ(velocite(static_cast<int32_t>(r)), c.velocites[r - 1]) << "velocity of row " << r;
      EXPECT_EQ(duree(static_cast<int32_t>(r)), c.durees[r - 1]) << "duration of row " << r;
    }
    quitter();
  }
}

// The defaults 55 and 120 serve for playing only: columns 6 and 7 of row 1 are checked while the
// phrases screen is still open, and row 2 already plays at 55.
TEST_F(EcranPhrases, RowOneWithoutVelocityOrTempoIsEmptyAgainAfterTheEntry) {
  ouvrir({barre(), note("FM", "240"), barre()});
  entrer();
  EXPECT_EQ(s.table.get(1, 6), "");
  EXPECT_EQ(s.table.get(1, 7), "");
  EXPECT_EQ(velocite(2), 55);
}

// ouvrir() checks that the row count matches the rows given, so the table is opened with one row
// and the count is set to 0 afterwards.
TEST_F(EcranPhrases, EmptyTableOnlyBeeps) {
  ouvrir({barre()});
  s.NbreLignes = 0;
  // Counted from here, so that beeps made during start-up or opening do not matter.
  const int beeps = t.dialogs.beeps;
  a.menuClick("mnuPhrases");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(t.dialogs.beeps, beeps + 1);
}

TEST_F(EcranPhrases, EnteringShowsTheScreenAndLeavingGivesTheTableBack) {
  // Note cells as the velocities screen writes them.
  const std::string do5 = tl::libelleNote(60, a.grid.NomsLettres(), a.grid.NomsBemols());
  // Each row feeds a check below by its number, counted from 1: row 2 gives ParamLigne 3, row 3
  // turns "b2" into -2, rows 4 and 5 hold the ">" ramps, row 7 a pedal value, row 9 free text that
  // is joined to its code. The "4" of row 6 is the end of the note on row 4. Moving a row means
  // changing that reference and the indices below.
  const std::vector<Rangee> rangees = {
      {{"1", "F1E", "", "", "0", "50", "100"}, ""},
      {{"1", "FMes", "", "3", "4", "0", "0"}, ""},
      {{"1", "FArm", "", "b2", "0", "0", "0"}, ""},
      {{"1", "FM", do5, "5", "240", ">", "0"}, "dh"},
      {{"1", "FA", do5, ">", "0", "0", ">"}, "h"},
      {{"1", "4", do5, "0", "0", "70", "0"}, "fh"},
      {{"1", "Ped", "1", "", "240", "0", "90"}, ""},
      {{"1", "FR", "", "", "0", "0", "0"}, ""},
      {{"1", "FI", "texte libre", "", "0", "0", "0"}, ""},
      {{"1", "F1E", "", "", "0", "0", "0"}, "0"},
  };
  ouvrir(rangees);
  // Read from the open table rather than from rangees, so the comparison at the end covers only
  // the passage through the phrases screen and not what opening did to the cells.
  const auto avant = table();
  const bool modifie = s.Modifie;
  s.LigneCurseur = 1;
  entrer();
  plat::Form& f = a.form;
  EXPECT_FALSE(f.ctl("Fg2", 0).visible);
  for (const char* n : {"Frame1", "Frame5", "optK", "optM", "optPisteVierge", "optContinuerPiste", "cmdReset120"})
    EXPECT_TRUE(f.ctl(n).visible) << n;
  // Elements 1 and 2 of lstPiste exist only while the phrases screen is open: they are there after
  // the entry and gone again after quitter().
  ASSERT_TRUE(f.has("lstPiste", 1));
  ASSERT_TRUE(f.has("lstPiste", 2));
  // Tempos run down from 1200 to 10, which makes 1200 - 10 + 1 = 1191 entries; the entry for tempo
  // n is at index 1200 - n, so 120 is at 1080.
  EXPECT_EQ(f.ctl("lstPiste", 0).items.size(), 1191u);
  EXPECT_EQ(f.ctl("lstPiste", 0).items[static_cast<size_t>(f.ctl("lstPiste", 0).listIndex)], "120");
  // Volumes 0 to 60, where the index is the volume itself and 30 is the neutral middle.
  EXPECT_EQ(f.ctl("lstPiste", 2).items.size(), 61u);
  EXPECT_EQ(f.ctl("cmdBouton", 0).caption, a.texts[346]);
  EXPECT_EQ(f.focus, "lstPiste");
  EXPECT_EQ(s.Modifie, modifie) << "entering changes nothing";
  EXPECT_EQ(t.midiOut.opens, 1);
  // The per-row arrays.
  const phrases::EtatPhrases& e = etat();
  // Room for half as many rows again: 10 rows give 15 here, and 4 rows give 6 in the insertion
  // test.
  EXPECT_EQ(e.Capacite, 15);
  EXPECT_EQ(e.ParamLigne[2], 3);
  EXPECT_EQ(e.ParamLigne[3], -2);
  EXPECT_EQ(e.TypeEvenement[9], "FItexte libre");
  EXPECT_EQ(e.VeloLignes[4], phrases::kRampe);
  EXPECT_EQ(e.TempoLignes[5], phrases::kRampe);
  EXPECT_EQ(e.VeloPctLignes[5], ">");
  EXPECT_EQ(e.HauteurEvenement[7], 1);
  EXPECT_EQ(e.MarquesLignesPhrases[4], "dh");
  // A mark of "0" counts as no mark, which is also why the comparison below expects "" where the
  // table had "0".
  EXPECT_EQ(e.MarquesLignesPhrases[10], "");

  quitter();
  EXPECT_EQ(f.ctl("Fg2", 0).visible, true);
  EXPECT_FALSE(f.has("lstPiste", 1));
  EXPECT_FALSE(f.has("lstPiste", 2));
  EXPECT_FALSE(f.has("lblLabel", 3));
  EXPECT_FALSE(f.ctl("cmdReset120").visible);
  EXPECT_FALSE(f.ctl("Frame5").visible);
  EXPECT_EQ(t.midiOut.closes, 1);
  EXPECT_EQ(a.screen.EcranPrecedent, app::EcranPhrases);
  const auto apres = table();
  ASSERT_EQ(apres.size(), avant.size());
  for (size_t r = 0; r < avant.size(); ++r) {
    // c counts from 0, so 2 and 3 are the Note and Velo% columns, which are left out for every
    // row, and 7 is the mark.
    for (size_t c = 0; c < avant[r].size(); ++c) {
      // Notes and accents of rows without a note are written afresh.
      if (c == 2 || c == 3) continue;
      std::string attendu = avant[r][c];
      if (c == 7 && attendu == "0") attendu = "";
      EXPECT_EQ(apres[r][c], attendu) << "row " << r + 1 << " column " << c + 1;
    }
  }
}

// "#2=FM" opens the declaration for track 2 and "#2" closes it. In between, a row of that track
// with another code gets the declared part put in front, with its own code kept after the colon; a
// row that is already FM stays as it is. After leaving, the table must hold the plain codes again.
TEST_F(EcranPhrases, DeclaredTrackPlaysAsTheDeclaredPartAndGetsItsCodesBack) {
  ouvrir({barre(),
          {{"2", "#2=FM", "", "", "0", "", ""}, ""},
          note("FA", "240", "", "0", "", "2"),
          note("FA+", "240", "", "0", "", "2"),
          note("FA", "240", "", "0", "", "1"),
          note("FM", "240", "", "0", "", "2"),
          {{"2", "#2", "", "", "0", "", ""}, ""},
          note("FA", "240", "", "0", "", "2"),
          barre()});
  entrer();
  const phrases::EtatPhrases& e = etat();
  EXPECT_EQ(e.TypeEvenement[3], "FM     :FA");
  EXPECT_EQ(e.TypeEvenement[4], "FM     :FA+");
  EXPECT_EQ(e.TypeEvenement[5], "FA") << "another track";
  EXPECT_EQ(e.TypeEvenement[6], "FM");
  EXPECT_EQ(e.TypeEvenement[8], "FA") << "a declaration without = ends the tagging and tags nothing";
  quitter();
  EXPECT_EQ(s.table.get(2, 2), "#2=FM");
  EXPECT_EQ(s.table.get(3, 2), "FA");
  EXPECT_EQ(s.table.get(4, 2), "FA+");
  EXPECT_EQ(s.table.get(8, 2), "FA");
}

// Settings read on entry and written on leaving.
struct CasReglages {
  // The string reads by position: 1 or 2 for the melody's sound (2 is the accordion), d, m or a
  // for the part played, 1 or 2 for the accompaniment's sound, then two digits of volume. "2m107"
  // is thus melody on accordion, part m, accompaniment without accordion, volume 7.
  std::string reglages;
  bool melodieAccordeon, accompagnementAccordeon;
  int partie, volume;
  const char* partieJouee;
  // What leaving writes back: the same string, except that an empty one comes back as the full
  // defaults.
  std::string relus;
};

TEST_F(EcranPhrases, SettingsOpenTheScreenAndComeBackWhenLeaving) {
  const CasReglages cas[] = {
      {"", false, false, 0, 30, "Duo", "1d130"},
      {"2m107", true, false, 1, 7, "Mld", "2m107"},
      {"1d105", false, false, 0, 5, "Duo", "1d105"},
      {"1a260", false, true, 2, 60, "Accpt", "1a260"},
  };
  ouvrir({barre(), note("FM", "240"), barre()});
  for (const CasReglages& c : cas) {
    SCOPED_TRACE(c.reglages);
    a.ReglagesPhrases = c.reglages;
    // Emptied before the entry, so that only the messages sent by this entry are counted below.
    t.midiOut.sent.clear();
    entrer();
    plat::Form& f = a.form;
    EXPECT_EQ(f.ctl("optM").value, c.melodieAccordeon);
    EXPECT_EQ(f.ctl("optK").value, !c.melodieAccordeon);
    EXPECT_EQ(f.ctl("optContinuerPiste").value, c.accompagnementAccordeon);
    EXPECT_EQ(f.ctl("optPisteVierge").value, !c.accompagnementAccordeon);
    EXPECT_EQ(f.ctl("lstPiste", 1).listIndex, c.partie);
    EXPECT_EQ(f.ctl("lstPiste", 2).listIndex, c.volume);
    // The offset is the distance from the neutral 30: volume 7 gives -23 and volume 60 gives +30.
    EXPECT_EQ(etat().OffsetMelodie, c.volume - 30);
    EXPECT_EQ(etat().PartieJouee, c.partieJouee);
    // An accordion reaches the freshly opened output.
    const bool m21 = std::count(t.midiOut.sent.begin(), t.midiOut.sent.end(), 193u + 21u * 256u) > 0;
    // A MIDI message is packed with its status in the low byte and its data in the next one. 192
    // and 193 are program changes on the first and second channel, and program 21, counted from 0,
    // is the General MIDI accordion; the accompaniment uses the first channel and the melody the
    // second.
    const bool a21 = std::count(t.midiOut.sent.begin(), t.midiOut.sent.end(), 192u + 21u * 256u) > 0;
    EXPECT_EQ(m21, c.melodieAccordeon);
    EXPECT_EQ(a21, c.accompagnementAccordeon);
    EXPECT_EQ(etat().SonsDifferents, c.melodieAccordeon != c.accompagnementAccordeon);
    quitter();
    EXPECT_EQ(a.ReglagesPhrases, c.relus);
  }
}

TEST_F(EcranPhrases, SoundOptionsSendTheirProgramAndTellDifferentSounds) {
  ouvrir({barre(), note("FM", "240"), barre()});
  entrer();
  struct Clic {
    const char* option;
    uint32_t message;
    bool differents;
  };
  // The order matters, since each click builds on the one before. Both sounds start equal; the
  // melody goes to accordion (different), the accompaniment follows (equal), the melody goes back
  // to program 0 (different), then the accompaniment does too (equal).
  for (const Clic& c : {Clic{"optM", 193u + 21u * 256u, true}, Clic{"optContinuerPiste", 192u + 21u * 256u, false},
                        Clic{"optK", 193u, true}, Clic{"optPisteVierge", 192u, false}}) {
    SCOPED_TRACE(c.option);
    t.midiOut.sent.clear();
    // The focus is put elsewhere first, so that finding it on lstPiste afterwards shows that the
    // click moved it there.
    a.form.setFocus("Frame1");
    a.controlClicks.at(c.option)(-1);
    ASSERT_EQ(t.midiOut.sent.size(), 1u);
    EXPECT_EQ(t.midiOut.sent[0], c.message);
    EXPECT_TRUE(a.form.ctl(c.option).value);
    EXPECT_EQ(etat().SonsDifferents, c.differents);
    EXPECT_EQ(a.form.focus, "lstPiste");
  }
  // While the player plays, nothing is sent.
  a.phrases.etat.EnLecture = true;
  t.midiOut.sent.clear();
  a.controlClicks.at("optM")(-1);
  EXPECT_TRUE(t.midiOut.sent.empty());
  // Nor does button 0 leave.
  a.cmdBoutonClick(0);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranPhrases);
  a.phrases.etat.EnLecture = false;
}

TEST_F(EcranPhrases, ResetTempoSelects120) {
  ouvrir({barre(), note("FM", "240"), barre()});
  entrer();
  plat::Control& tempo = a.form.ctl("lstPiste", 0);
  // The list and the song's tempo are both moved to 66, because the button has to bring back both.
  tempo.listIndex = 1200 - 66;
  a.song.TempoGeneral = 66;
  a.form.setFocus("cmdReset120");
  a.controlClicks.at("cmdReset120")(-1);
  EXPECT_EQ(a.song.TempoGeneral, 120);
  EXPECT_EQ(tempo.items[static_cast<size_t>(tempo.listIndex)], "120");
  EXPECT_EQ(a.form.focus, "lstPiste");
}

// The song's tempo is the one the performance file reads: entering the
// screen never changes it, even outside the list (a MIDI import's 5).
TEST_F(EcranPhrases, EnteringKeepsTheSongsTempo) {
  // Tempos outside the list select its nearest end, 5 showing "10" and 1500 showing "1200", while
  // TempoGeneral keeps the real value.
  for (auto [tempoSong, ligne] : {std::pair{240, "240"}, {5, "10"}, {1500, "1200"}}) {
    SCOPED_TRACE(tempoSong);
    ouvrir({barre(), note("FM", "240"), barre()});
    a.song.TempoGeneral = tempoSong;
    entrer();
    const plat::Control& tempo = a.form.ctl("lstPiste", 0);
    EXPECT_EQ(a.song.TempoGeneral, tempoSong);
    EXPECT_EQ(tempo.items.at(static_cast<size_t>(tempo.listIndex)), ligne);
    a.cmdBoutonClick(0);
  }
}

TEST_F(EcranPhrases, OpensAtTheBarShownOrAtTheLastRow) {
  ouvrir({barre(), note("FM", "240"), barre(), note("FM", "240"), {{"1", "Ped", "1", "", "240", "", ""}, ""},
          note("FM", "240"), {{"1", "FR", "", "", "0", "", ""}, ""}, note("FM", "240")});
  // The bar of the velocities screen's position label.
  const std::string deuxieme = std::string(tl::trim(s.table.get(3, 3)));
  ASSERT_FALSE(deuxieme.empty());
  // The entry finds its row through this caption, so the bar number after "! =" must be the text
  // held in the Note cell of a bar line, here row 3.
  a.form.ctl("lblEndroit").caption = a.texts[128] + "1     ! =  " + deuxieme;
  entrer();
  EXPECT_EQ(s.LigneCourante, 3);
  EXPECT_EQ(a.form.ctl("lblEndroit").caption, a.texts[129] + deuxieme);
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[128] + "1");
  quitter();
  EXPECT_EQ(s.LigneCurseur, 3) << "back on the row in hand";

  // No bar line carries 99, so the screen opens on the last row. The FR on row 7 makes that phrase
  // 2, while the bar is still the one begun on row 3, the last bar line before it.
  a.form.ctl("lblEndroit").caption = a.texts[128] + "1     ! =  99";
  entrer();
  EXPECT_EQ(s.LigneCourante, s.NbreLignes);
  EXPECT_EQ(a.form.ctl("lblMessage2").caption, a.texts[128] + "2");
  EXPECT_EQ(a.form.ctl("lblEndroit").caption, a.texts[129] + deuxieme);
}

TEST_F(EcranPhrases, PedalIndicatorFollowsTheTablesPedalMarks) {
  ouvrir({barre(), note("FM", "240"), {{"1", "Ped", "1", "", "0", "", ""}, ""}, note("FM", "240"),
          {{"1", "Ped*", "1", "", "0", "", ""}, ""}, note("FM", "240"), barre()});
  entrer();
  struct Cas {
    int32_t ligne;
    bool enfoncee;
  };
  // Ped counts from its own row, but Ped* only from the row after it: row 5 still shows the pedal
  // down and row 6 is the first with it up.
  for (const Cas& c : {Cas{2, false}, Cas{3, true}, Cas{4, true}, Cas{5, true}, Cas{6, false}}) {
    SCOPED_TRACE(c.ligne);
    s.LigneCourante = c.ligne;
    a.phrases.ecran.afficherPosition();
    EXPECT_EQ(etat().PedaleOuverte, c.enfoncee);
    const plat::Control& l = a.form.ctl("lblLabel", 2);
    EXPECT_EQ(l.caption, c.enfoncee ? a.texts[130] : "");
    EXPECT_EQ(l.backColor, c.enfoncee ? plat::kRed : plat::kWindowColour);
  }
  // Asked to change colour: the next pedal passage shows in blue.
  a.phrases.etat.ChangerCouleurPedale = true;
  s.LigneCourante = 4;
  a.phrases.ecran.afficherPosition();
  EXPECT_EQ(a.form.ctl("lblLabel", 2).backColor, plat::kBlue);
  // The request holds for one change of colour and is cleared once it has been used.
  EXPECT_FALSE(etat().ChangerCouleurPedale);
}

TEST_F(EcranPhrases, InsertedRowsShiftEveryArrayUpToTheCapacity) {
  // The "2" on row 3 ends the note on row 2. A note's end names the row of its start, so an
  // insertion has to renumber these references as well as shift the rows.
  ouvrir({barre(), note("FM", "240", "50"), {{"1", "2", "60", "0", "0", "", ""}, ""}, barre()});
  entrer();
  const phrases::EtatPhrases& e = etat();
  ASSERT_EQ(e.Capacite, 6);
  ASSERT_TRUE(a.phrases.ecran.InsereDansPhrases(2));
  EXPECT_EQ(s.NbreLignes, 5);
  EXPECT_EQ(e.TypeEvenement[2], "");
  EXPECT_EQ(e.PisteEvenement[2], 1);
  EXPECT_EQ(e.VeloPctLignes[2], "0");
  EXPECT_EQ(e.TypeEvenement[3], "FM");
  EXPECT_EQ(e.VelociteEvenement[3], 50);
  EXPECT_EQ(e.TypeEvenement[4], "3") << "the note-off follows its note-on";
  EXPECT_EQ(e.TypeEvenement[5], "F1E");
  // Row 6 is one past the 5 rows now in use, so this insertion adds at the end and fills the last
  // free place.
  ASSERT_TRUE(a.phrases.ecran.InsereDansPhrases(6));
  EXPECT_EQ(s.NbreLignes, 6);
  // Full: refused with a message, nothing moved.
  t.dialogs.shown.clear();
  EXPECT_FALSE(a.phrases.ecran.InsereDansPhrases(1));
  EXPECT_EQ(s.NbreLignes, 6);
  ASSERT_EQ(t.dialogs.messages().size(), 1u);
  EXPECT_EQ(t.dialogs.messages()[0], a.texts[134]);
  EXPECT_EQ(e.TypeEvenement[1], "F1E");
  // The rows inserted reach the table on the way back.
  quitter();
  EXPECT_EQ(s.table.get(4, 2), "3");
  EXPECT_EQ(s.table.get(5, 2), "F1E");
}

TEST_F(EcranPhrases, TraiterMenuFromTheScreenWritesTheArraysBackFirst) {
  ouvrir({barre(), note("FM", "240"), barre()});
  entrer();
  ASSERT_TRUE(a.phrases.ecran.InsereDansPhrases(2));
  a.phrases.etat.TypeEvenement[2] = "FR";
  // Besides copying the arrays into the table, this call returns to the velocities screen,
  // inserted row included.
  a.phrases.ecran.ecrireTableDepuisPhrases();
  EXPECT_EQ(a.screen.EcranCourant, app::EcranVelocites);
  EXPECT_EQ(s.NbreLignes, 4);
  EXPECT_EQ(s.table.get(2, 2), "FR");
  // "P&hrases" again from the phrases screen.
  entrer();
  // The change is made in the array only. Entering again rebuilds the arrays from the table, so
  // "fs" survives only if the arrays are written back before that.
  a.phrases.etat.TypeEvenement[2] = "fs";
  entrer();
  EXPECT_EQ(s.table.get(2, 2), "fs");
  EXPECT_EQ(etat().TypeEvenement[2], "fs");
}

TEST_F(EcranPhrases, OptionKOnTheVelocitiesScreenGivesTheGridItsFocusBack) {
  // The phrases screen is not entered here: optK has a single key handler, and this checks what it
  // does on the velocities screen.
  ouvrir({barre(), note("FM", "240"), barre()});
  a.form.setFocus("optK");
  a.controlKeyPress.at("optK")(-1, 'a');
  EXPECT_EQ(a.form.focus, "Fg2");
  EXPECT_TRUE(a.gridKeys.ChoixAuClavier());
}

// A phrase start typed by ear while a note sounds that a silence follows:
// the start goes after the note's release. With a route that plays the
// first phrase twice, the *.Qvx check finds every note switched off, and
// the MIDI file switches off every note it switches on.
TEST_F(EcranPhrases, AStartTypedAtTheEndOfANoteKeepsTheNoteWhole) {
  ASSERT_TRUE(midi_test::lecteursPresents()) << "python3-mido or midicsv is not installed (make test-deps)";
  ouvrir({{{"1", "F1E", "1", "", "0", "", ""}, ""},
          {{"1", "FM", "60", "0", "240", "64", "120"}, ""},
          {{"1", "2", "60", "0", "240", "", ""}, ""},  // its end, then a silence
          {{"1", "FM", "62", "0", "240", "", ""}, ""},
          {{"1", "4", "62", "0", "0", "", ""}, ""}});
  entrer();
  // Keys go through the same handlers as on the form, in the order down, press, up.
  auto bas = [&](int code, int shift = 0) { a.controlKeyDown.at("lstPiste")(0, code, shift); };
  auto haut = [&](int code, int shift = 0) { a.controlKeyUp.at("lstPiste")(0, code, shift); };
  auto tape = [&](int c) { a.controlKeyPress.at("lstPiste")(0, c); };
  // The loop ends only because each F2 moves back towards row 1; playing has to start there for
  // row 2 to be the note that sounds.
  while (s.LigneCourante > 1) {  // F2 to the first bar line
    bas(plat::vk::F2);
    haut(plat::vk::F2);
  }
  bas(plat::vk::Space), tape(' '), haut(plat::vk::Space);
  ASSERT_TRUE(etat().EnLecture);
  ASSERT_EQ(a.phrases.lecteur.ligneEntendue(), 3) << "note 60 sounds, its end is the next onset";
  bas('A'), tape('a'), haut('A');
  // The second Space stops the player, which is needed before quitter(), since button 0 does not
  // leave the screen during playback.
  bas(plat::vk::Space), tape(' '), haut(plat::vk::Space);
  quitter();
  std::vector<std::string> codes;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) codes.push_back(s.table.get(r, 2) + "|" + s.table.get(r, 5));
  // Two rows have been added. The release on row 3 gives up its 240 ticks of silence, FR takes row
  // 4 and an empty row 5 carries the 240, so the total length is unchanged. The second note moves
  // from row 4 to row 6, and its end now reads "6".
  EXPECT_EQ(codes, (std::vector<std::string>{"F1E|0", "FM|240", "2|0", "FR|0", "|240", "FM|240", "6|0"}));

  // The route 1, 1, 2 on the route screen.
  a.menuClick("mnuParcours");
  ASSERT_EQ(a.screen.EcranCourant, app::EcranParcours);
  for (int phrase : {1, 1, 2}) {
    // Phrases are picked with Ctrl held, so the key goes down before the click and is released
    // after it, once per phrase; phrase n is entry n - 1 of the list.
    bas(plat::vk::Control, plat::vk::CtrlMask);
    a.form.ctl("lstPiste", 0).listIndex = phrase - 1;
    a.controlClicks.at("lstPiste")(0);
    haut(plat::vk::Control, 0);
  }
  a.cmdBoutonClick(0);
  ASSERT_EQ(s.NbreParcours, 3);

  // Every track (No), the song's name, the file.
  t.dialogs.answers.push_back(plat::Answer::No);
  t.dialogs.inputs.push_back("Deux fois");
  const std::filesystem::path mid = t.dir.path() / "home" / "deux.Mid";
  t.dialogs.openSaveAnswers.push_back(mid.string());
  // The answers are queued before the click because the dialogs are run from inside the menu
  // command.
  a.menuClick("mnuMidiFile");
  ASSERT_TRUE(std::filesystem::exists(mid)) << ::testing::PrintToString(t.dialogs.messages());
  // An empty string means that the reader found nothing to report about the pairs of note-on and
  // note-off.
  EXPECT_EQ(midi_test::notesAppariees(mid), "");

  // "Fai&re *.Qvx", unsaved work kept in hand (No): the check finds nothing.
  t.dialogs.answers.push_back(plat::Answer::No);
  a.menuClick("mnuFichierSortie");
  // The error screen opens when the check finds something, so staying off it is the pass; on a
  // failure the label's text is printed to show what was found.
  EXPECT_NE(a.screen.EcranCourant, app::EcranErreursQvx)
      << (a.form.has("lblLabel", 2) ? a.form.ctl("lblLabel", 2).caption : std::string());
}

}  // namespace
