// Key signatures and accidentals of the letters screen, typed as the
// window hands the keys over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "pitch/SaisieLettres.h"

namespace {

using pitch_test::Lettres;
namespace vk = plat::vk;

struct CasHauteurs {
  const char* nom;
  std::string frappe;  // after the first "P"
  std::vector<int32_t> hauteurs;  // of the last rows, in order
};

class HauteursSousArmature : public Lettres, public testing::WithParamInterface<CasHauteurs> {};

// Rows are counted back from the end: with "K+FCG" the table has 5 rows and 3 pitches are
// expected, so rows 3, 4 and 5 are compared.
TEST_P(HauteursSousArmature, LettersTakeTheKeySignature) {
  const CasHauteurs& c = GetParam();
  taper(c.frappe);
  const int32_t n = a.song.NbreLignes;
  const auto k = static_cast<int32_t>(c.hauteurs.size());
  for (int32_t i = 0; i < k; ++i) EXPECT_EQ(hauteur(n - k + 1 + i), c.hauteurs[static_cast<size_t>(i)]) << "row " << n - k + 1 + i;
}

// Two flats lower B from 71 to 70 and E from 64 to 63 but leave A at 69. Seven sharps raise B to
// 72, across the octave. The final V gives 71 again, like the B before it.
INSTANTIATE_TEST_SUITE_P(
    Lettres, HauteursSousArmature,
    testing::Values(CasHauteurs{"DeuxBemols", "K--BEA", {70, 63, 69}},
                    CasHauteurs{"SeptDieses", "K+++++++CB", {61, 72}},
                    CasHauteurs{"UnDiese", "K+FCG", {66, 60, 67}},
                    CasHauteurs{"DoMajeur", "KCDEFGABV", {60, 62, 64, 65, 67, 69, 71, 71}}),
    [](const auto& i) { return std::string(i.param.nom); });

// The label must come from the sounding pitch, 71 + 1 = 72, and not from the letter that was
// typed.
TEST_F(Lettres, SevenSharpsLabelBSharpAsCOfTheNextOctave) {
  taper("K+++++++B");
  EXPECT_EQ(col(a.song.NbreLignes, 1), tl::libelleNote(72, a.grid.NomsLettres(), a.grid.NomsBemols()));
}

struct CasAlteration {
  const char* nom;
  std::string frappe;
  int touche;
  int32_t hauteur, alteration, code;
};

class Alterations : public Lettres, public testing::WithParamInterface<CasAlteration> {};

TEST_P(Alterations, AnAccidentalKeyOnTheNoteInHand) {
  const CasAlteration& c = GetParam();
  taper(c.frappe);
  const int32_t r = a.song.NbreLignes;
  touche(c.touche);
  EXPECT_EQ(hauteur(r), c.hauteur);
  EXPECT_EQ(alteration(r), c.alteration);
  // The accidental is the thousands part of the stored key code; the division drops the rest.
  EXPECT_EQ(codeTouche(r) / 1000, c.code);
  EXPECT_EQ(tl::ValInt(col(r, 1)), c.hauteur);
}

// An accidental replaces what the key signature did to the letter and is not added to it. Under
// one sharp F sounds 66; the flat key gives 65 - 1 = 64. `alteration` is the distance from the
// pitch under the signature, here 64 - 66 = -2.
INSTANTIATE_TEST_SUITE_P(
    Lettres, Alterations,
    testing::Values(CasAlteration{"DieseEnDoMajeur", "KF", vk::F6, 66, 1, 2},
                    CasAlteration{"BecarreSousUnDiese", "K+F", vk::F9, 65, -1, 5},
                    CasAlteration{"BemolSousUnDiese", "K+F", vk::F5, 64, -2, 1},
                    CasAlteration{"DieseSousUnBemol", "K-B", vk::F6, 72, 2, 2},
                    CasAlteration{"BecarreSousUnBemol", "K-B", vk::F9, 71, 1, 5},
                    CasAlteration{"DoubleDiese", "KC", vk::F7, 62, 2, 3},
                    CasAlteration{"DoubleBemol", "KE", vk::F8, 62, -2, 4}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Lettres, AnAccidentalOutsideTheClefIsRefused) {
  // G clef: 31..108 excluded; B under 7 sharps at 72, then raised 3 octaves
  // is beyond the letters; use the bound directly on a low note instead.
  taper("KC");
  const int32_t r = a.song.NbreLignes;
  a.etatKeyPC.entrees.HauteurEvenement[static_cast<size_t>(r)] = 107;
  touche(vk::F6);  // 108: the upper bound itself
  EXPECT_EQ(hauteur(r), 107);
  // A refused accidental leaves no trace: neither the pitch nor the key code changes.
  EXPECT_EQ(codeTouche(r), 0);
}

TEST_F(Lettres, AnAccidentalIsCarriedThroughTheBarAndDroppedAfterTheBarLine) {
  taper("KF");
  touche(vk::F6);
  taper("F!F");
  // The last four rows are F sharp, F, the bar line and F. The second F takes over the sharp
  // without a key of its own, and the one after the bar line is back at 65.
  const int32_t n = a.song.NbreLignes;
  EXPECT_EQ(hauteur(n - 3), 66);
  EXPECT_EQ(hauteur(n - 2), 66);
  EXPECT_EQ(alteration(n - 2), 1);
  EXPECT_EQ(hauteur(n - 1), pitch::CodeBarreMesure);
  EXPECT_EQ(hauteur(n), 65);
}

TEST_F(Lettres, ANaturalOnTheFirstFIsCarriedToTheNext) {
  taper("K+F");
  touche(vk::F9);
  taper("F");
  EXPECT_EQ(hauteur(a.song.NbreLignes), 65);
}

// A refused key adds no row, so the table still holds just its first row and the next key can be
// tried on the same fixture.
TEST_F(Lettres, RowsBeforeTheKeySignatureAreRefusedWithAMessage) {
  for (const std::string k : {"S", "C", "!"}) {
    t.dialogs.shown.clear();
    taper(k);
    EXPECT_EQ(a.song.NbreLignes, 1) << k;
    ASSERT_EQ(t.dialogs.shown.size(), 1u) << k;
    EXPECT_EQ(t.dialogs.shown[0].text, a.texts[504]);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[505]);
  }
  taper("KS");
  EXPECT_EQ(hauteur(3), pitch::CodeSilence);
}

TEST_F(Lettres, DuringANotepadImportAMissingKeySignatureIsMarkedNotShown) {
  a.ModeBlocNotes = true;
  taper("C");
  a.ModeBlocNotes = false;
  EXPECT_EQ(a.song.NbreLignes, 1);
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(a.grid.DerniereValeur(), "SansK");
}

TEST_F(Lettres, DuringANotepadImportLettersAndAccidentalsAreSilent) {
  t.midiOut.open_ = true;
  taper("KF");
  const size_t avant = t.midiOut.sent.size();
  // Shows that typing does reach the open MIDI output, without which the unchanged count at the
  // end would prove nothing.
  EXPECT_GT(avant, 0u);
  a.ModeBlocNotes = true;
  for (int code : {int{'G'}, vk::F6}) {
    int k = code;  // as the import calls the handler
    a.FormKeyDown(k, 0);
  }
  a.ModeBlocNotes = false;
  EXPECT_EQ(hauteur(4), 68);
  EXPECT_EQ(alteration(4), 1);
  EXPECT_EQ(t.midiOut.sent.size(), avant);
}

TEST_F(Lettres, PlusAndMinusChangeTheKeySignatureWithinSevenEitherWay) {
  taper("K-");
  EXPECT_EQ(col(2, 1), "Kb1");
  EXPECT_EQ(marque(2), -1);
  EXPECT_TRUE(a.grid.NomsBemols());
  taper("++");
  EXPECT_EQ(col(2, 1), "K#1");
  EXPECT_FALSE(a.grid.NomsBemols());
  // Eight steps up from one sharp would make nine; the signature stops at seven.
  taper("++++++++");
  EXPECT_EQ(col(2, 1), "K#7");
  EXPECT_EQ(a.etatKeyPC.ArmatureCourante, 7);
  a.song.Modifie = false;
  taper("+");
  EXPECT_EQ(col(2, 1), "K#7");
  EXPECT_EQ(marque(2), 7);
  EXPECT_TRUE(a.etatKeyPC.ArmatureAppliquee);
  touche(vk::Subtract);  // the numeric pad's
  EXPECT_EQ(col(2, 1), "K#6");
}

TEST_F(Lettres, AKeySignatureInsertedAtTheCursorRelabelsTheNotesWhenTheCursorLeavesIt) {
  taper("KFGF");  // rows 3 F, 4 G, 5 F
  touche(vk::F9);  // row 5: a natural, kept through the re-labelling
  a.grid.Positionner(3);
  taper("K");  // inserted at row 3, pending
  // The inserted row holds a waiting code until the cursor leaves it. Until then the notes below
  // keep their old pitches, so several + or - keys can be typed before they are worked out again.
  EXPECT_EQ(hauteur(3), pitch::CodeArmatureEnAttente);
  EXPECT_EQ(a.song.NbreLignes, 6);
  a.grid.Positionner(3);
  taper("+");
  EXPECT_EQ(hauteur(4), 65);  // not yet
  // Moving the grid's row is what triggers the re-labelling.
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);  // the cursor leaves the K row
  EXPECT_EQ(hauteur(3), pitch::CodeArmature);
  EXPECT_EQ(hauteur(4), 66);
  EXPECT_EQ(hauteur(5), 67);
  // The notes moved down one row, so this is the F that was row 5. Its natural was typed where F
  // was 65 anyway; under the new sharp it has to hold the pitch one below 66, hence the alteration
  // of -1.
  EXPECT_EQ(hauteur(6), 65);  // its natural replayed
  EXPECT_EQ(alteration(6), -1);
  EXPECT_EQ(tl::ValInt(col(4, 1)), 66);
  EXPECT_FALSE(a.etatKeyPC.ArmatureAppliquee);
}

TEST_F(Lettres, AChangedKeySignatureRelabelsFromTheOneTheNotesWereTypedWith) {
  taper("K++FC");  // typed under two sharps: 66, 61
  ASSERT_EQ(hauteur(4), 61);
  a.grid.Positionner(2);
  taper("-");  // one sharp
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  // F is sharp under both one and two sharps and stays 66, while C loses its sharp and falls from
  // 61 to 60. Under one flat, F falls to 65 as well.
  EXPECT_EQ(hauteur(3), 66);
  EXPECT_EQ(hauteur(4), 60);
  a.grid.Positionner(2);
  taper("--");  // one flat
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  EXPECT_EQ(hauteur(3), 65);
  EXPECT_EQ(hauteur(4), 60);
}

TEST_F(Lettres, ACarriedAccidentalSurvivesTheRelabelling) {
  taper("KF");
  touche(vk::F6);  // row 3: F sharp
  taper("F");      // row 4: the sharp carried
  ASSERT_EQ(hauteur(4), 66);
  a.grid.Positionner(2);
  // The signature ends where it began, yet the notes are worked out again. Row 4 has no accidental
  // key of its own, so its sharp must be carried over from row 3 once more.
  taper("+-");  // K#0 again: the notes are labelled again
  a.grid.Fg2(0).setRow(a.grid.Fg2(0).Row() + 1);
  EXPECT_EQ(hauteur(3), 66);
  EXPECT_EQ(hauteur(4), 66);
  EXPECT_EQ(alteration(4), 1);
}

TEST_F(Lettres, KInsideAChordRemovesTheChordMarks) {
  taper("KCEG");
  auto& m = a.etatKeyPC.entrees.VelociteEvenement;
  // The marks are written straight into the stored state, indexed by row, to make rows 3 to 5 a
  // chord without going through the chord stage.
  m[3] = m[4] = m[5] = pitch::AccordHomogeneA;
  a.grid.Positionner(4);
  taper("K");
  EXPECT_EQ(hauteur(4), pitch::CodeArmatureEnAttente);
  // The new K row splits the chord into C above and E, G below. The marks go on both sides, while
  // the pitches of the notes that moved down are kept.
  for (int32_t r : {3, 5, 6}) EXPECT_EQ(marque(r), 0) << r;
  EXPECT_EQ(hauteur(5), 64);
  EXPECT_EQ(hauteur(6), 67);
  // Column 0 holds the row number, which must be right again after the insertion.
  EXPECT_EQ(col(6, 0), "6");
}

}  // namespace
