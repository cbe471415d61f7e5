// Note labels (letter or solfège names, sharps or flats) and the note count.
#include "common/NoteNames.h"
#include "grid/GridFixture.h"

namespace {

using grid_fixture::GrilleTest;

// Checks how a note number becomes a label, first through `tl::libelleNote` alone and then through
// `NoteString`, which also writes the label into column 1 of the song table. Where `NoteString`
// writes depends on the screen, the working row, the cursor row and the text already in its
// `label` argument, so the tests set these before each call. The last tests check which rows
// `NbreNote` counts.
struct CasNom {
  int note;
  bool lettres, bemols;
  const char* label;
};

class NomNoteTest : public ::testing::TestWithParam<CasNom> {};

TEST_P(NomNoteTest, BuildsTheLabel) {
  const CasNom& c = GetParam();
  EXPECT_EQ(tl::libelleNote(c.note, c.lettres, c.bemols), c.label);
}

// The octave is the number divided by 12 and the remainder picks the name: 61 = 5 * 12 + 1 gives
// C#5 or Db5. Solfège labels pad the number to four characters, so 5, 60 and 100 line up; letter
// labels use " - " instead. A negative number gets no name, only octave 0.
INSTANTIATE_TEST_SUITE_P(Noms, NomNoteTest,
                         ::testing::Values(CasNom{60, true, false, "60 - C5"}, CasNom{60, false, false, "60  Do5"},
                                           CasNom{61, true, true, "61 - Db5"}, CasNom{61, false, false, "61  Do#5"},
                                           CasNom{5, false, false, "5   Fa0"}, CasNom{70, true, true, "70 - Bb5"},
                                           CasNom{70, true, false, "70 - A#5"}, CasNom{66, false, true, "66  Solb5"},
                                           CasNom{127, true, false, "127 - G10"}, CasNom{0, true, false, "0 - C0"},
                                           CasNom{-5, true, false, "-5 - 0"}, CasNom{100, false, false, "100 Mi8"}));

TEST_F(GrilleTest, NoteStringWritesTheWorkingRowOrTheCursorRow) {
  durees(grid_fixture::notes(10));
  app.song.LigneCourante = 3;
  app.song.LigneCurseur = 7;
  int32_t note = 61;
  std::string label;
  g.NoteString(note, label);
  EXPECT_EQ(label, "61 - C#5");
  EXPECT_EQ(g.NomNoteCourante(), "61 - C#5");
  EXPECT_EQ(app.song.table.get(3, 1), "61 - C#5");

  // `label` is an input too: this word sends the result to the cursor row, 7, instead of the
  // working row, 3.
  label = "incrementer";
  note = 62;
  g.NoteString(note, label);
  EXPECT_EQ(app.song.table.get(7, 1), "62 - D5");
  EXPECT_EQ(app.song.table.get(3, 1), "61 - C#5");

  label.clear();
  note = 64;
  g.NoteString(note, label);
  EXPECT_EQ(app.song.table.get(3, 1), "64 - E5");  // back to the working row
}

TEST_F(GrilleTest, NoteStringIgnoresNotesAbove127) {
  durees(grid_fixture::notes(10));
  // Known values are planted in the name and in `label`, so any write made for note 128 would
  // show.
  g.setNomNoteCourante("before");
  const std::string avant = app.song.table.get(1, 1);
  int32_t note = 128;
  std::string label = "x";
  g.NoteString(note, label);
  EXPECT_EQ(label, "x");
  EXPECT_EQ(g.NomNoteCourante(), "before");
  EXPECT_EQ(app.song.table.get(1, 1), avant);
}

TEST_F(GrilleTest, TheBoundMarkerIsNamedOnTheDurationsScreenOnly) {
  durees(grid_fixture::notes(10));
  app.texts.at(152) = "Borne";
  app.song.LigneCourante = 2;
  int32_t note = 127;
  std::string label;
  g.NoteString(note, label);
  EXPECT_EQ(app.song.table.get(2, 1), "127 Borne");
  // 127 is special only on the durations screen; here the same call gives the ordinary label.
  app.screen.set(app::EcranVelocites);
  g.NoteString(note, label);
  EXPECT_EQ(label, "127 - G10");
}

TEST_F(GrilleTest, NoteStringOnTheTranspositionZoneScreenFillsItsList) {
  durees(grid_fixture::notes(3));
  app.screen.set(app::EcranTranspositionZone);
  g.setNomsLettres(false);
  int32_t note = 60;
  std::string label;
  g.NoteString(note, label);
  // The label is added at the end of the list, in solfège form because letter names were switched
  // off above.
  EXPECT_EQ(app.form.ctl("lstPiste", 0).items.back(), "60  Do5");
}

TEST_F(GrilleTest, NoteCountSkipsMarkersAndTheBound) {
  durees({{"P"}, {"60 - C5", "240", "240"}, {"!", "1"}, {"62", "240", "240"}, {"127 Borne"}});
  // The rows for 60 and 62 count, even though 62 has no name after its number; the track, the bar
  // line and the bound do not.
  EXPECT_EQ(g.NbreNote(), 2);
  durees({{"1", "FM", "60"}, {"1", "FA-", "60"}, {"1", " FA+ ", "60"}, {"1", "F1E", "1"}}, app::EcranVelocites);
  EXPECT_EQ(g.NbreNote(), 2);
  // The table is unchanged, so the zero comes from the screen alone.
  app.screen.set(app::EcranDepart);
  EXPECT_EQ(g.NbreNote(), 0);
}

TEST_F(GrilleTest, NoteCountGoesPast32767) {
  durees(grid_fixture::notes(40000));
  // 40000 does not fit in a signed 16-bit integer, so both the row index and the count need a
  // wider type.
  EXPECT_EQ(g.NbreNote(), 40000);
}

}  // namespace
