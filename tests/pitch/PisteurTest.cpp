// The track dialog in its five questions, answered through scripted showings
// that act as the user does (ticks, clicks, typing, OK, Cancel).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/App.h"
#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "support/TestApp.h"

namespace {

using Session = plat::TrackDialogSession;

// Drives the track dialog without a window. A test fills the song table, queues a script that
// plays the user, then calls one dialog method of `p`, which runs the script against the session
// while the dialog is showing. After the call it checks the returned value, the table, the grid
// selection, the current screen and the last model shown. With no script queued, the showing ends
// as if closed by its close box. The references `a` and `p` are bound from `t`, so `t` must stay
// declared before them.
struct Pisteur : ::testing::Test {
  testing_support::TestApp t;
  app::App& a = *t;
  pitch::Pisteur& p = a.pisteur;

  // Runs before the constructors of the derived fixtures, so their rows and screen are set on an
  // application that has already started.
  Pisteur() { t.startUp(); }

  // The song table from rows of columns 1 and 2.
  void lignes(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Rows count from 1, and column 0 receives the row number as text. Column 3 is emptied so that
    // a test can tell what the dialog writes there.
    tl::Song& s = a.song;
    for (size_t i = 0; i < rows.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      s.table.set(r, 0, std::to_string(r));
      s.table.set(r, 1, rows[i].first);
      s.table.set(r, 2, rows[i].second);
      s.table.set(r, 3, "");
    }
    s.NbreLignes = static_cast<int>(rows.size());
    // Cleared last, after the table is filled, so that a true value seen later comes from the call
    // under test.
    s.Modifie = false;
  }
  // Reads the number at the head of the cell, so it works on a bare "74" as well as on a full
  // label that starts with the key.
  int note(int r) const { return static_cast<int>(tl::ValInt(a.song.table.cell(r, 1))); }
  // A script that captures locals by reference must be consumed by a call made while those locals
  // still exist.
  void script(std::function<void(Session&)> f) { t.dialogs.trackScripts.push_back(std::move(f)); }
  const plat::TrackDialogModel& montre() const { return t.dialogs.trackModels.back(); }
};

// --- Extreme notes of a MIDI file -----------------------------------------------

TEST_F(Pisteur, ExtremeNotesOfAFileWithThreeKeysOfferThreeInEachFrame) {
  a.screen.set(app::EcranImportMidiPiano);
  // Three real keys in each array, the rest being fillers: 25000 for the low notes and -1 for the
  // high ones. Fillers must not become options, hence the three options expected in each frame.
  const std::array<int, 6> basses{40, 45, 50, 25000, 25000, 25000}, hautes{50, 45, 40, -1, -1, -1};
  struct Cas {
    int basse, haute;  // options chosen, -1 none
    bool annuler;
    int borneBasse, borneHaute;
    bool choisi;
  };
  // The options are positions in the arrays: low 1 and high 0 give 45 and 50. A bound left
  // unchosen comes back as 0, and the result is true only when both were picked.
  const Cas cas[] = {
      {1, 0, false, 45, 50, true},   // both chosen
      {2, -1, false, 50, 0, false},  // no high bound: the caller refuses the file
      {-1, -1, false, 0, 0, false},
      {0, 0, true, 0, 0, false},     // Cancel keeps nothing
  };
  for (const Cas& c : cas) {
    script([c](Session& s) {
      EXPECT_EQ(s.model.frame1.options.size(), 3u);
      EXPECT_EQ(s.model.frame2.options.size(), 3u);
      if (c.basse >= 0) s.option(1, c.basse);
      if (c.haute >= 0) s.option(2, c.haute);
      if (c.annuler) s.cancel();
      else s.ok();
      EXPECT_TRUE(s.closed());
    });
    // -7 is neither a key of the arrays nor 0, so the checks below prove that both outputs are
    // written in every case, including Cancel.
    int bb = -7, bh = -7;
    EXPECT_EQ(p.choisirBornes(basses, hautes, bb, bh), c.choisi);
    EXPECT_EQ(bb, c.borneBasse);
    EXPECT_EQ(bh, c.borneHaute);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranImportMidiPiano);
  }
  const plat::TrackDialogModel& m = montre();
  EXPECT_EQ(m.caption, "Notes extrêmes du fichier importé");
  EXPECT_EQ(m.frame1.caption, "Notes les plus basses du MidiFile");
  EXPECT_EQ(m.frame1.options[0], tl::libelleNote(40, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_EQ(m.frame2.options[0], tl::libelleNote(50, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_EQ(m.frame2.optionRects[2].top, 1400);
  EXPECT_FALSE(m.label.empty());
  EXPECT_TRUE(m.iconPath.ends_with("Trelludio.ico"));
}

// No script is queued: the dialog closes unanswered, but its model is still recorded and the
// caption can be read from it.
TEST_F(Pisteur, CaptionsFollowTheLanguage) {
  const std::array<int, 6> basses{40, 25000, 25000, 25000, 25000, 25000}, hautes{50, -1, -1, -1, -1, -1};
  const std::pair<int, std::string> cas[] = {{0, "Notes extrêmes du fichier importé"},
                                             {1, "Extreme noten van het geïmporteerde bestand"},
                                             {2, "Extreme notes of the imported file"}};
  for (const auto& [langue, legende] : cas) {
    a.Langue = langue;
    int bb = 0, bh = 0;
    p.choisirBornes(basses, hautes, bb, bh);
    EXPECT_EQ(montre().caption, legende);
  }
}

// --- Time signatures ------------------------------------------------------------

struct MesuresDifferentes : Pisteur {
  pitch::MesuresPisteur m;
  MesuresDifferentes() {
    // Tracks start on rows 1, 3, 5 and 7, and each has its time signature on the next row. Those
    // rows 2, 4, 6 and 8 are the ones passed to `ajouter` below, row 6 with a minus sign.
    lignes({{"P", "1"}, {"M", "3/4"}, {"P", "2"}, {"M", "6/8"}, {"P", "3"}, {"M", "2/4"}, {"P", "4"}, {"M", "3/8"}});
    m.ajouter(2, 3, 4);   // track 1, entry 2
    m.ajouter(4, 6, 8);   // track 2
    m.ajouter(-6, 2, 4);  // track 3: before the bar, left alone
    m.ajouter(8, 3, 8);   // track 4
    m.PisteCurseurMesures = 1;
    a.screen.set(app::EcranMesuresDifferentes);
  }
};

TEST_F(MesuresDifferentes, ASecondBoxClearsTheFirstAndOkRewritesTheRowsAsWorkToSave) {
  script([](Session& s) {
    // Four tracks give six entries: the box of track n is at n + 1, and box 1 is hidden. An ASSERT
    // that fails here leaves only the lambda, so the test body still carries on after the showing.
    ASSERT_EQ(s.model.checks.size(), 6u);
    EXPECT_FALSE(s.model.checks[1].visible);
    EXPECT_TRUE(s.model.checks[2].checked);  // the cursor's track
    EXPECT_EQ(s.model.checks[3].caption, "4  6/8");
    EXPECT_EQ(s.model.checks[4].caption, "-6  2/4");
    EXPECT_EQ(s.model.checks[4].r.top, 2000 + 500 * 3);
    s.check(3);
    EXPECT_FALSE(s.model.checks[2].checked);
    EXPECT_TRUE(s.model.checks[3].checked);
    s.check(3);  // a click on the ticked box keeps it ticked
    EXPECT_TRUE(s.model.checks[3].checked);
    s.ok();
  });
  EXPECT_TRUE(p.mesuresDifferentes(m));
  const tl::TableGrille& g = a.song.table;
  // Box 3 is track 2, so its 6/8 goes to the rows of tracks 1, 2 and 4. Where the signature
  // changed, the old one moves to column 3: row 2 ends with 6/8 and 3/4. Row 6, entered as -6,
  // keeps 2/4 and an empty column 3.
  for (int r : {2, 4, 8}) EXPECT_EQ(g.cell(r, 2), "6/8") << r;
  EXPECT_EQ(g.cell(2, 3), "3/4");
  EXPECT_EQ(g.cell(8, 3), "3/8");
  EXPECT_EQ(g.cell(6, 2), "2/4");
  EXPECT_EQ(g.cell(6, 3), "");
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranMesuresDifferentes);
  EXPECT_EQ(montre().caption, "M différents dans pistes différentes");
}

TEST_F(MesuresDifferentes, CancelOrNoTickChangesNothing) {
  script([](Session& s) { s.cancel(); });
  EXPECT_FALSE(p.mesuresDifferentes(m));
  // With the cursor's track at 1 the ticked box was 2. With 0 none of the offered boxes is ticked,
  // so OK has no signature to apply and returns false, as Cancel does.
  m.PisteCurseurMesures = 0;  // no visible box ticked
  script([](Session& s) { s.ok(); });
  EXPECT_FALSE(p.mesuresDifferentes(m));
  EXPECT_EQ(a.song.table.cell(2, 2), "3/4");
  EXPECT_EQ(a.song.table.cell(2, 3), "");
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(MesuresDifferentes, RowsOutsideTheTableAreNotWritten) {
  // The fifth entry gets box 6 and points at row 500 of an eight-row table. Its 5/4 must still
  // reach the rows that exist, while the table must not grow to hold row 500.
  m.ajouter(500, 5, 4);
  script([](Session& s) {
    s.check(6);
    s.ok();
  });
  EXPECT_TRUE(p.mesuresDifferentes(m));
  EXPECT_EQ(a.song.table.cell(4, 2), "5/4");
  EXPECT_EQ(a.song.NbreLignes, 8);
}

// --- Melody tracks ---------------------------------------------------------------

TEST_F(Pisteur, MelodyTrackWindowWidthByTrackCount) {
  a.screen.set(app::EcranDurees);
  // Past 90 tracks the window widens to hold every column of ten boxes.
  const std::pair<int, int> cas[] = {{13, 4000},  {5, 5000},   {1, 5000},    {25, 5000},  {37, 6000},
                                     {90, 10000}, {91, 10200}, {128, 13200}, {200, 13200}};
  for (const auto& [pistes, largeur] : cas) {
    p.pistesMelodie(pistes);
    const plat::TrackDialogModel& m = montre();
    EXPECT_EQ(m.window.width, largeur) << pistes;
    EXPECT_EQ(m.window.height, 6500);
    EXPECT_EQ(m.ok.r.left, largeur - 1400);
    // One entry more than the tracks, because boxes are indexed by track number from 1.
    EXPECT_EQ(static_cast<int>(m.checks.size()), std::min(pistes, 128) + 1);
    EXPECT_TRUE(m.checks[1].checked);
    EXPECT_FALSE(m.cancel.visible);
  }
}

TEST_F(Pisteur, MelodyTracksChosenOnOk) {
  a.screen.set(app::EcranImportMidi);
  script([](Session& s) {
    EXPECT_EQ(s.model.checks[11].r.top, 900);  // second column
    EXPECT_EQ(s.model.checks[11].r.left, 1100);
    s.check(3);
    s.check(11);
    s.cancel();  // there is no Cancel
    EXPECT_FALSE(s.closed());
    s.ok();
  });
  ASSERT_TRUE(p.pistesMelodie(13));
  // Indexed by track number, so 13 tracks need 14 places with place 0 unused. Track 1 is there
  // because it is ticked on opening; unlike the time signature boxes, ticking another box does not
  // clear it.
  std::vector<int> attendu(14, 0);
  attendu[1] = attendu[3] = attendu[11] = 1;
  EXPECT_EQ(p.PistesChoisies, attendu);
  EXPECT_EQ(a.grid.FocusBlocNotes(), "Bon");
  EXPECT_EQ(montre().caption, "Pistes FM et FA");
  EXPECT_EQ(a.screen.EcranCourant, app::EcranImportMidi);

  // Closed by its close box: no choice, nothing to go on with.
  EXPECT_FALSE(p.pistesMelodie(13));
  EXPECT_EQ(a.grid.FocusBlocNotes(), "");
}

// --- Whole bars ---------------------------------------------------------------------

struct MesuresEntieres : Pisteur {
  MesuresEntieres() {
    lignes({{"P", "1"},    {"M", "4/4"}, {"!", "1"}, {"60", ""}, {"!", "2"}, {"62", ""}, {"!", "3"}, {"64", ""},
            {"!", "4"},    {"65", ""},   {"!", "5"}, {"67", ""}, {"!", "6"}, {"69", ""}, {"P", "2"}, {"!", "1"},
            {"48", ""}});
    a.screen.set(app::EcranDurees);
  }
  bool choisir(const std::string& premiere, const std::string& derniere) {
    script([premiere, derniere](Session& s) {
      s.type(1, premiere);
      s.type(2, derniere);
      s.ok();
    });
    return p.selectionMesures();
  }
};

TEST_F(MesuresEntieres, TypedBarsSelectRowsOfTheCursorsTrack) {
  struct Cas {
    int curseur;
    std::string premiere, derniere;
    bool choisi;
    int ancre, bout;
    int bips;
  };
  // Bars 3 to 5 run from row 7, the line of bar 3, to row 12, just before the line of bar 6 on row
  // 13. Bar 1 begins right after the "P" row, so it takes in the time signature on row 2.
  const Cas cas[] = {
      {8, "3", "5", true, 7, 12, 0},   // bar line of bar 3 to the row before that of bar 6
      {8, "3", "9", true, 7, 14, 0},   // beyond the track: to its end
      {8, "1", "1", true, 2, 4, 0},    // bar 1 starts after the track's first row
      {8, "", "x", true, 2, 4, 0},     // empty or not a number: 1
      {8, "5", "3", false, 8, 8, 1},   // wrong order
      {8, "9", "10", false, 8, 8, 0},  // not in the track
      {17, "1", "4", true, 16, 17, 0}, // the second track, to the end of the table
  };
  for (const Cas& c : cas) {
    a.song.LigneCurseur = c.curseur;
    // Sets a selection that matches none of the expected results. A refused choice must collapse
    // it onto the cursor's row, here 8 to 8, rather than leave 3 to 9 in place.
    a.grid.selectionner(3, 9);
    // The beep counter runs on through all the cases, so only the difference counts.
    const int bips = t.dialogs.beeps;
    EXPECT_EQ(choisir(c.premiere, c.derniere), c.choisi) << c.premiere << "-" << c.derniere;
    EXPECT_EQ(a.grid.AncreSelection(), c.ancre) << c.premiere << "-" << c.derniere;
    EXPECT_EQ(a.grid.BoutSelection(), c.bout) << c.premiere << "-" << c.derniere;
    EXPECT_EQ(t.dialogs.beeps - bips, c.bips);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  }
  const plat::TrackDialogModel& m = montre();
  EXPECT_EQ(m.caption, "Sélectionner des mesures entières");
  EXPECT_EQ(m.ok.caption, "ok");
  EXPECT_EQ(m.debut.label, "# mesure début de la sélection");
  EXPECT_FALSE(m.frame1.visible || m.clefs.visible || m.notes.visible);
}

TEST_F(MesuresEntieres, AnOfferedRangeShowsTheBarsOfItsRows) {
  // Row 8 lies in bar 3 and row 12 in bar 5. Row 2 comes before the first bar line, so the start
  // stays blank while row 4 gives bar 1. A start of 0 means that no range is offered, and both
  // fields stay blank.
  const std::vector<std::tuple<int, int, std::string, std::string>> cas = {
      {8, 12, "3", "5"}, {2, 4, "", "1"}, {0, 12, "", ""}};
  for (const auto& [debut, fin, texteDebut, texteFin] : cas) {
    a.gridKeys.choisirMesures(debut, fin);
    p.selectionMesures();
    EXPECT_EQ(montre().debut.text, texteDebut);
    EXPECT_EQ(montre().fin.text, texteFin);
  }
}

TEST_F(Pisteur, WholeBarsOnTheVelocitiesScreenFollowItsBarEvents) {
  lignes({{"", "FR"}, {"", "F1E"}, {"60", "FM"}, {"", "F1E"}, {"62", "FM"}, {"", "F1E"}, {"64", "FM"}});
  // On this screen the bar number is read from column 3 of the "F1E" rows: rows 2, 4 and 6 become
  // bars 1, 2 and 3. Bar 2 is therefore rows 4 and 5.
  for (int r : {2, 4, 6}) a.song.table.set(r, 3, std::to_string(r / 2));
  a.screen.set(app::EcranVelocites);
  script([](Session& s) {
    s.type(1, "2");
    s.type(2, "2");
    s.ok();
  });
  EXPECT_TRUE(p.selectionMesures());
  EXPECT_EQ(a.grid.AncreSelection(), 4);
  EXPECT_EQ(a.grid.BoutSelection(), 5);
  script([](Session& s) {
    s.type(1, "7");
    s.ok();
  });
  EXPECT_FALSE(p.selectionMesures());
  // The count covers both showings, so the accepted selection made no beep and the refused one
  // made exactly one.
  EXPECT_EQ(t.dialogs.beeps, 1);
}

// --- Clef transposition -----------------------------------------------------------

struct Transposition : Pisteur {
  Transposition() {
    // Bar lines stand on rows 3, 7 and 11. The two flats come before bar 1 and the sharp comes
    // inside bar 2, so one range covers notes under both key signatures.
    lignes({{"P", "1"},  {"Kb2", ""}, {"!", "1"}, {"74", "240"}, {"75", "240"}, {"92", "240"},
            {"!", "2"},  {"K#1", ""}, {"96", "240"}, {"86", "240"}, {"!", "3"}, {"80", "240"}});
    a.song.LigneCurseur = 4;
    a.screen.set(app::EcranDurees);
  }
  // Unfamiliar clef and note (list positions), familiar clef, bars typed.
  void etapes(int clefInconnue, int noteInconnue, int clefConnue, int noteConnue, const std::string& mesures) {
    // A note of -1 keeps the one the clef preselects. The script stops as soon as an OK closes the
    // dialog, since later steps would act on a closed session. The last bar typed is 2 unless
    // `mesures` is empty, which leaves both fields blank.
    script([=](Session& s) {
      s.clef(clefInconnue);
      if (noteInconnue >= 0) s.note(noteInconnue);
      s.ok();
      if (s.closed()) return;
      EXPECT_EQ(s.model.clefs.selected, 0);  // "Sol" selected on the familiar step
      s.clef(clefConnue);
      if (noteConnue >= 0) s.note(noteConnue);
      s.ok();
      if (s.closed()) return;
      s.type(1, mesures);
      s.type(2, mesures == "" ? "" : "2");
      s.ok();
    });
  }
};

TEST_F(Transposition, FClefReadAsGClefTransposesAndAppliesTheKeySignatures) {
  std::vector<std::string> notes;
  int selectionNote = -1, premiere = -1;
  // The list and its selection exist only during the showing, so they are copied out through
  // references and checked after the call.
  script([&](Session& s) {
    notes = s.model.notes.items;
    s.clef(1);  // Fa: key 74
    selectionNote = s.model.notes.selected;
    premiere = s.model.notes.topIndex;
    s.ok();
    ASSERT_EQ(a.screen.EcranCourant, app::EcranClefConnue);
    EXPECT_EQ(s.model.label, a.texts[681]);
    // List position p stands for key 43 + p: 24 is key 67, as 31 was key 74 on the first step. The
    // list is scrolled so that four entries show above the selected one.
    EXPECT_EQ(s.model.notes.selected, 24);  // Sol preselects key 67
    EXPECT_EQ(s.model.notes.topIndex, 20);
    s.ok();
    ASSERT_EQ(a.screen.EcranCourant, app::EcranMesuresTransposition);
    EXPECT_TRUE(s.model.debut.visible);
    EXPECT_EQ(s.model.focus, "txtNMesDebut");
    s.type(1, "1");
    s.type(2, "2");
    s.ok();
  });
  p.transpositionClef();
  ASSERT_EQ(notes.size(), 37u);
  EXPECT_EQ(notes.front(), tl::libelleNote(43, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_EQ(notes.back(), tl::libelleNote(79, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_EQ(selectionNote, 31);
  EXPECT_EQ(premiere, 27);
  EXPECT_EQ(p.NotePeuConnue, 74);
  EXPECT_EQ(p.ClefPeuConnue, "fa");
  EXPECT_EQ(p.ClefConnue, "sol");
  EXPECT_EQ(p.NoteConnue, 53);
  // 74 - 53 = 21 semitones down. Taking out one octave leaves -9, and `Armat` gives -3 for
  // signature 0 moved by -9.
  EXPECT_EQ(p.EcartTransposition, 21);
  EXPECT_EQ(p.TranspositionReduite, -9);
  EXPECT_EQ(p.ArmatureAtteinte, -3);  // E-flat major: black keys move up
  // Rows 3 to 10 (bars 1 and 2): 74 -> 53; 75 -> 54, black, up to 55; 92 ->
  // 71, lowered by the two flats to 70; after "K#1": 96 -> 75 -> 76; 86 -> 65,
  // raised by the sharp to 66. Bar 3 stays.
  const std::pair<int, int> attendu[] = {{4, 53}, {5, 55}, {6, 70}, {9, 76}, {10, 66}, {12, 80}};
  for (const auto& [r, n] : attendu) EXPECT_EQ(note(r), n) << r;
  EXPECT_EQ(a.song.table.cell(4, 1), tl::libelleNote(53, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_EQ(a.song.table.cell(4, 2), "240");
  EXPECT_TRUE(a.song.Modifie);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
  EXPECT_EQ(a.gridKeys.DebutSelectionMesures(), 3);
  EXPECT_EQ(a.grid.SelectionDollar(), "$");
}

TEST_F(Transposition, SameClefAndNoteClosesWithoutChange) {
  etapes(0, 24, 0, 24, "1");  // G clef, key 67, twice
  p.transpositionClef();
  // The familiar clef's own note was confirmed first.
  ASSERT_FALSE(t.dialogs.messages().empty());
  EXPECT_EQ(t.dialogs.shown.back().title, "Exprimer en clef connue");
  EXPECT_EQ(t.dialogs.shown.back().buttons, plat::Buttons::YesNo);
  // The rows were filled with bare numbers, whereas a transposition writes full labels. Comparing
  // the text therefore catches a needless rewrite even when the key is unchanged.
  for (int r : {4, 5, 6}) EXPECT_EQ(a.song.table.cell(r, 1), std::to_string(note(r)));
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);
}

// No, or the question's box closed without a click, stays on the unfamiliar step.
TEST_F(Transposition, NoToTheQuestionStaysOnTheUnfamiliarStep) {
  for (const plat::Answer pasOui : {plat::Answer::No, plat::Answer::Cancel}) {
    SCOPED_TRACE(pasOui == plat::Answer::No ? "No" : "closed unanswered");
    t.dialogs.answers.push_back(pasOui);
    int ecran = 0;
    script([&](Session& s) {
      s.clef(1);
      s.note(10);  // F clef, key 53
      s.ok();
      EXPECT_FALSE(s.closed());
      // Read inside the script, because the starting screen is back by the time the call returns.
      ecran = a.screen.EcranCourant;
    });
    p.transpositionClef();
    EXPECT_EQ(ecran, app::EcranClefInconnue);
    EXPECT_EQ(a.screen.EcranCourant, app::EcranDurees);  // then closed by its close box
    EXPECT_FALSE(a.song.Modifie);
  }
}

TEST_F(Transposition, CancelAtEachStepRestoresTheScreen) {
  // The count is the number of steps confirmed before Cancel. Adding it to `EcranClefInconnue`
  // relies on the three step screens having consecutive numbers in the order they are shown.
  for (int etapesFaites = 0; etapesFaites <= 2; ++etapesFaites) {
    for (int ecran : {app::EcranDurees, app::EcranTranspositionZone}) {
      a.screen.set(ecran);
      int vu = 0;
      script([&](Session& s) {
        s.clef(1);
        for (int i = 0; i < etapesFaites; ++i) s.ok();
        vu = a.screen.EcranCourant;
        s.cancel();
        EXPECT_TRUE(s.closed());
      });
      p.transpositionClef();
      EXPECT_EQ(vu, app::EcranClefInconnue + etapesFaites);
      EXPECT_EQ(a.screen.EcranCourant, ecran);
      EXPECT_EQ(a.screen.EcranRetourAide, ecran);
    }
  }
  EXPECT_FALSE(a.song.Modifie);
}

TEST_F(Transposition, EarlierChoicesAreOfferedAgain) {
  // First opening: nothing chosen before, "Ut" and key 71 preselected.
  script([](Session& s) {
    EXPECT_EQ(s.model.clefs.selected, 2);
    EXPECT_EQ(s.model.notes.selected, 28);
    EXPECT_EQ(s.model.notes.topIndex, 24);
    s.clef(1);
    s.ok();
    s.clef(2);  // Ut: key 60 on the familiar step
    EXPECT_EQ(s.model.notes.selected, 17);
    s.ok();
    // Cancelling at the bars step does not discard the clefs and notes already confirmed: the
    // second opening offers them again.
    s.cancel();
  });
  p.transpositionClef();
  script([](Session& s) {
    EXPECT_EQ(s.model.clefs.selected, 1);
    EXPECT_EQ(s.model.notes.selected, 31);
    EXPECT_EQ(s.model.notes.topIndex, 27);
    s.ok();
    // The familiar step brings back Ut and key 60 once, then clicks preselect
    // as on the unfamiliar step.
    EXPECT_EQ(s.model.clefs.selected, 2);
    EXPECT_EQ(s.model.notes.selected, 17);
    EXPECT_EQ(s.model.notes.topIndex, 13);
    // The same clef leads to different notes: "Sol" was preselected with position 24 on a first
    // familiar step, but clicking it here gives position 4, key 47.
    s.clef(0);
    EXPECT_EQ(s.model.notes.selected, 4);
    s.cancel();
  });
  p.transpositionClef();
}

TEST_F(Transposition, ARangeNotFoundBeepsAndChangesNothing) {
  // `etapes` fills in 2 as the last bar, so the range typed is 7 to 2 in a song of three bars.
  etapes(1, -1, 0, -1, "7");
  p.transpositionClef();
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_FALSE(a.song.Modifie);
  EXPECT_EQ(note(4), 74);
}

TEST_F(Transposition, AnOfferedRangeIsTransposedToItsLastRow) {
  // The offered range ends on row 5, in the middle of bar 1. Row 6 belongs to the same bar but
  // must keep 92, so the offered rows decide here and not whole bars. Afterwards the end is back
  // to 0 while the start remains 4.
  a.gridKeys.choisirMesures(4, 5);
  etapes(1, -1, 0, -1, "");
  p.transpositionClef();
  EXPECT_EQ(note(4), 53);
  EXPECT_EQ(note(5), 55);
  EXPECT_EQ(note(6), 92);
  EXPECT_EQ(a.gridKeys.DebutSelectionMesures(), 4);
  EXPECT_EQ(a.gridKeys.FinSelectionMesures(), 0);
}

TEST(Armat, KeySignatureReachedByATransposition) {
  testing_support::TestApp t;
  struct Cas {
    int armature, transposition, attendu;
  };
  // The results equal the signature plus 7 per semitone, brought back by multiples of 12: 0 and -9
  // give -63 + 60 = -3, and 7 and 1 give 14 - 12 = 2. A signature of 9, beyond seven accidentals,
  // comes back unchanged whatever the transposition of 3 would give.
  const Cas cas[] = {{0, 0, 0}, {0, -9, -3}, {0, 7, 1}, {0, 2, 2}, {-6, 1, 1}, {7, 0, 7}, {7, 1, 2},
                     {-7, -1, -2}, {2, -12, 2}, {9, 3, 9}};
  for (const Cas& c : cas) EXPECT_EQ(t->pisteur.Armat(c.armature, c.transposition), c.attendu) << c.armature << " " << c.transposition;
}

}  // namespace
