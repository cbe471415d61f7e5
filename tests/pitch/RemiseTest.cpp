// The computer-keyboard entry as rows: shown on the entry screens after a
// *.Key was read, converted for the durations screen, and the error list
// kept in *.blo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "common/TextItems.h"
#include "pitch/EtatKeyPC.h"
#include "pitch/Remise.h"

namespace {

using Lignes = std::vector<std::vector<std::string>>;
// The cell the conversion writes for a duration still to be filled in, seven commas and no values.
// In the cases below it stands in column 2 on a note with its own duration and in column 3 on the
// last row of an event. So a homogeneous chord D-E has it in column 2 on D only and in column 3 on
// E only.
const std::string V = ",,,,,,,";

// An entry row: the code or pitch and the mark or key signature.
struct E {
  // The mark defaults to 0, so a note outside a chord, a rest or a bar line is written with one
  // value, as in {60}.
  int32_t h, v = 0;
};

// Lays the rows out from index 1, since entry rows are numbered from 1 and index 0 stands for no
// row. The call to assurer has to come first because the loop writes by plain indexing, which does
// not make the vectors grow.
pitch::EntreesKeyPC entrees(const std::vector<E>& rows) {
  pitch::EntreesKeyPC e;
  e.assurer(static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    e.HauteurEvenement[i + 1] = rows[i].h;
    e.VelociteEvenement[i + 1] = rows[i].v;
  }
  return e;
}

// Expected labels use letter names and sharps, matching the true and false the cases pass to the
// conversion.
std::string note(int n) { return tl::libelleNote(n, true, false); }

// Columns 0 to `dernière` of rows 1..n.
Lignes lignes(const tl::Song& s, int32_t n, int derniere) {
  Lignes v;
  for (int32_t r = 1; r <= n; ++r) {
    std::vector<std::string> l;
    // The last column is included: 3 gives four cells, 2 leaves column 3 out of the comparison.
    for (int c = 0; c <= derniere; ++c) l.push_back(s.table.get(r, c));
    v.push_back(l);
  }
  return v;
}

// A table holding something in rows 1..n, as the screen left it.
void salir(tl::Song& s, int32_t n) {
  // Columns 0 to 3 are all filled, so a cell the code under test leaves alone still reads "vieux"
  // and one it clears reads empty.
  for (int32_t r = 1; r <= n; ++r)
    for (int c = 0; c <= 3; ++c) s.table.set(r, c, "vieux");
}

constexpr int32_t P = pitch::CodeNouvellePiste, B = pitch::CodeBarreMesure, S = pitch::CodeSilence,
                  K = pitch::CodeArmature, KA = pitch::CodeArmatureEnAttente;

}  // namespace

// Table rows need not match entry rows one to one: rests in a row are merged and unknown codes
// dropped. Each case therefore gives the whole expected table and the last note's place in it.
TEST(Remise, TheEntryBecomesRowsOfTheDurationsScreen) {
  struct Cas {
    const char* nom;
    std::vector<E> entree;
    Lignes attendu;  // columns 0 to 3
    // Counted in table rows, not entry rows: in the case of three rests the note is entry 6 but
    // table row 4.
    int32_t derniereNote;
  } cas[] = {
      {"a track start, a K row, C, a homogeneous chord D-E and a bar line",
       {{P}, {K, 1}, {60}, {62, -66}, {64, -66}, {B}},
       {{"1", "P", "", ""},
        {"2", "K#1", "", ""},
        {"3", note(60), V, V},
        {"4", note(62), V, ""},
        {"5", note(64), "", V},
        {"6", "!", "", V}},
       5},
      {"three rests become one S",
       {{P}, {K, -2}, {S}, {S}, {S}, {60}},
       {{"1", "P", "", ""}, {"2", "Kb2", "", ""}, {"3", "S", "", V}, {"4", note(60), V, V}},
       4},
      {"rests apart stay apart; a rest closes an open chord",
       {{P}, {K, 0}, {S}, {60, -55}, {64, -55}, {S}, {S}},
       {{"1", "P", "", ""},
        {"2", "K#0", "", ""},
        {"3", "S", "", V},
        {"4", note(60), V, ""},
        {"5", note(64), V, V},
        {"6", "S", "", V}},
       5},
      {"every member of a non-homogeneous chord has its own duration; a note closes it",
       {{P}, {K, 0}, {60, -77}, {64, -77}, {67, -77}, {72}},
       {{"1", "P", "", ""},
        {"2", "K#0", "", ""},
        {"3", note(60), V, ""},
        {"4", note(64), V, ""},
        {"5", note(67), V, V},
        {"6", note(72), V, V}},
       6},
      {"neighbouring chords stay apart by their marks",
       {{P}, {K, 0}, {60, -66}, {64, -66}, {62, -88}, {65, -88}, {67, -55}, {71, -55}},
       {{"1", "P", "", ""},
        {"2", "K#0", "", ""},
        {"3", note(60), V, ""},
        {"4", note(64), "", V},
        {"5", note(62), V, ""},
        {"6", note(65), "", V},
        {"7", note(67), V, ""},
        {"8", note(71), V, V}},
       8},
      {"a second track closes the chord before it",
       {{P}, {K, 0}, {60, -66}, {64, -66}, {P}, {K, 0}, {48}},
       {{"1", "P", "", ""},
        {"2", "K#0", "", ""},
        {"3", note(60), V, ""},
        {"4", note(64), "", V},
        {"5", "P", "", ""},
        {"6", "K#0", "", ""},
        {"7", note(48), V, V}},
       7},
      {"a row of no known code is skipped",
       {{P}, {K, 0}, {0}, {60}, {-7}},
       {{"1", "P", "", ""}, {"2", "K#0", "", ""}, {"3", note(60), V, V}},
       3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::Song s;
    // The longest case yields 8 rows, so at least 4 old rows remain below the result each time.
    // The 12 passed to the conversion is the number of old rows it has to clear.
    salir(s, 12);
    const pitch::EntreesKeyPC e = entrees(c.entree);
    const pitch::ResultatRemise r =
        pitch::remettreAuxDurees(e, static_cast<int32_t>(c.entree.size()), true, false, s, 12);
    // This count also bounds the comparison of the rows and the search for leftovers below.
    EXPECT_EQ(r.NbreLignes, static_cast<int32_t>(c.attendu.size()));
    EXPECT_EQ(r.derniereNote, c.derniereNote);
    EXPECT_EQ(lignes(s, r.NbreLignes, 3), c.attendu);
    // Nothing of the rows the table held before is left after them.
    for (int32_t l = r.NbreLignes + 1; l <= 12; ++l)
      for (int col = 0; col <= 3; ++col) EXPECT_EQ(s.table.get(l, col), "") << l << "," << col;
  }
}

// The same table serves the three calls. Zero is passed as its former row count, and only the
// number of rows returned is compared.
TEST(Remise, OnlyTheEntriesCountedAreConverted) {
  tl::Song s;
  const pitch::EntreesKeyPC e = entrees({{P}, {K, 1}, {60}, {62}});
  // The count of 3 covers P, K and 60 and leaves out the 62 in row 4.
  EXPECT_EQ(pitch::remettreAuxDurees(e, 3, true, false, s, 0).NbreLignes, 3);
  // A count past the rows held stops at them.
  EXPECT_EQ(pitch::remettreAuxDurees(e, 99, true, false, s, 0).NbreLignes, 4);
  EXPECT_EQ(pitch::remettreAuxDurees(e, 0, true, false, s, 0).NbreLignes, 0);
}

// Each note is named with the sharps or the flats of the key signature in
// force in its track, whatever names were in use; those before the first
// key signature keep them. The names of the last note are handed back.
TEST(Remise, NotesAreNamedByTheirKeySignature) {
  // Three tracks: rows 1 to 4 under two sharps, rows 5 to 7 under one flat, rows 8 to 10 under a
  // signature without accidentals.
  const pitch::EntreesKeyPC e = entrees({{P}, {K, 2}, {66}, {61}, {P}, {K, -1}, {70}, {P}, {K, 0}, {66}});
  // Both settings must give the same labels, which shows that a K row overrides the names in use.
  for (bool enUsage : {false, true}) {
    SCOPED_TRACE(enUsage ? "flats in use" : "sharps in use");
    tl::Song s;
    const pitch::ResultatRemise r = pitch::remettreAuxDurees(e, 10, true, enUsage, s, 0);
    ASSERT_EQ(r.NbreLignes, 10);
    EXPECT_EQ(s.table.get(3, 1), "66 - F#5");
    EXPECT_EQ(s.table.get(4, 1), "61 - C#5");
    EXPECT_EQ(s.table.get(7, 1), "70 - Bb5");
    EXPECT_EQ(s.table.get(10, 1), "66 - F#5") << "no accidental in the key: sharps";
    // The last note is row 10 under K 0, so sharps come back even when flats were passed in.
    EXPECT_FALSE(r.NomsBemols);
  }
  tl::Song s;
  // Stopping at 7 makes the 70 under one flat the last note, so flats come back although sharps
  // were passed in.
  EXPECT_TRUE(pitch::remettreAuxDurees(e, 7, true, false, s, 0).NomsBemols) << "the last note under one flat";
  // Without a K row nothing replaces the names in use: note 61 is labelled with them and they are
  // returned unchanged.
  const pitch::EntreesKeyPC sansArmature = entrees({{P}, {61}});
  for (bool enUsage : {false, true}) {
    const pitch::ResultatRemise r = pitch::remettreAuxDurees(sansArmature, 2, true, enUsage, s, 0);
    EXPECT_EQ(s.table.get(2, 1), tl::libelleNote(61, true, enUsage));
    EXPECT_EQ(r.NomsBemols, enUsage);
  }
}

// One pass writes columns 0 to 2 for all ten rows and gathers what the interpreter needs as seen
// from row 8, the note 66. Unlike the conversion, this display keeps a row for an unknown code, so
// table and entry rows stay aligned.
TEST(Remise, TheRowsOfAnEntryReadAsTheScreensShowThem) {
  tl::Song s;
  salir(s, 10);
  const pitch::EntreesKeyPC e =
      entrees({{P}, {K, -3}, {70, -66}, {75, -66}, {B}, {S}, {KA, 2}, {66}, {0}, {P}});
  pitch::EtatLu avant;
  // 7 differs from the octave of row 8, so the 5 expected below can only come from the note.
  avant.OctaveFlash = 7;
  const pitch::EtatLu lu = pitch::afficherEntrees(e, 10, 8, true, avant, s, 10);
  const Lignes attendu = {{"1", "P", ""},
                          {"2", "Kb3", ""},
                          {"3", tl::libelleNote(70, true, true), "="},
                          {"4", tl::libelleNote(75, true, true), "="},
                          {"5", "!", ""},
                          {"6", "S", ""},
                          // A key signature not yet applied shows as the K row it becomes.
                          {"7", "K#2", ""},
                          {"8", tl::libelleNote(66, true, false), ""},
                          // No known code: only its number.
                          {"9", "", ""},
                          {"10", "P", ""}};
  EXPECT_EQ(lignes(s, 10, 2), attendu);
  EXPECT_EQ(s.table.get(1, 3), "vieux") << "column 3 is not the screens'";
  EXPECT_EQ(lu.derniereNote, 8);
  EXPECT_EQ(lu.OctaveFlash, 66 / 12);
  // The pending signature in row 7 counts as the one in force, ahead of the K row with three flats
  // in row 2.
  EXPECT_EQ(lu.ArmatureCourante, 2);
  EXPECT_FALSE(lu.NomsBemols) << "the last K row has sharps";
  EXPECT_TRUE(lu.AlternanceAccords) << "the last chord took the first pair";
}

// The search runs from the row in hand back to the start of its track. What it does not find is
// reported as row 0 for the note and ArmatureInconnue for the key, while the octave keeps its
// earlier value.
TEST(Remise, WhatTheInterpreterTakesFromTheRowInHand) {
  struct Cas {
    const char* nom;
    std::vector<E> entree;
    int32_t ligneCourante;
    int32_t derniereNote, octave, armature;
    bool alternance;
  } cas[] = {
      {"the last note and K row of the track", {{P}, {K, 1}, {50}, {B}, {S}}, 5, 3, 50 / 12, 1, false},
      {"not past the track start", {{P}, {K, 1}, {50}, {P}, {B}}, 5, 0, 7, pitch::ArmatureInconnue, false},
      {"not after the row in hand", {{P}, {K, 1}, {50}, {K, -2}, {80}}, 3, 3, 50 / 12, 1, false},
      {"the second pair last: the next chord takes the first",
       {{P}, {K, 0}, {60, -55}, {64, -55}, {62, -88}, {65, -88}},
       6, 6, 65 / 12, 0, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    tl::Song s;
    pitch::EtatLu avant;
    // No note in the cases lies in octave 7, so a 7 in the result means the earlier value was
    // kept, as in the second case, where the P in row 4 stops the search before the 50.
    avant.OctaveFlash = 7;
    const pitch::EtatLu lu = pitch::afficherEntrees(entrees(c.entree), static_cast<int32_t>(c.entree.size()),
                                                    c.ligneCourante, true, avant, s, 0);
    EXPECT_EQ(lu.derniereNote, c.derniereNote);
    EXPECT_EQ(lu.OctaveFlash, c.octave);
    EXPECT_EQ(lu.ArmatureCourante, c.armature);
    EXPECT_EQ(lu.AlternanceAccords, c.alternance);
  }
}

// The first three lines are dropped only when they are both help texts followed by an empty line;
// otherwise the list is kept whole, empty lines included.
TEST(Remise, TheErrorListKeptInItsFile) {
  const std::string a1 = "aide 1", a2 = "aide 2";
  struct Cas {
    const char* nom;
    std::vector<std::string> liste, attendu;
  } cas[] = {
      {"the durations screen's own three lines are left out", {a1, a2, "", "E1 : C?", "E2"}, {"E1 : C?", "E2"}},
      {"a list of an import has no such lines: all of it", {"E1 : C?", "E2", ""}, {"E1 : C?", "E2", ""}},
      {"the help lines without their empty line: all of it", {a1, a2, "E1"}, {a1, a2, "E1"}},
      {"empty", {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(pitch::lignesBlo(c.liste, a1, a2), c.attendu);
  }
  // Each line is put in quotes and ended by CR LF, with é as the single byte E9. Reading the bytes
  // back must return the original text.
  const std::string octets = pitch::contenuBlo({"E1 : C?", "é"});
  EXPECT_EQ(octets, "\"E1 : C?\"\r\n\"\xE9\"\r\n");
  tl::TextItemReader r(octets);
  EXPECT_EQ(r.next(), "E1 : C?");
  EXPECT_EQ(r.next(), "é");
}
