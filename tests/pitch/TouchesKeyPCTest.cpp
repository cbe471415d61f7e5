// The key interpreter of the computer-keyboard screens: the letters
// screen's rows, Backspace, the copy with F12, the keys of every stage and
// the key-up moves, as the window hands the keys over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/NoteNames.h"
#include "common/Numbers.h"
#include "pitch/SaisieLettres.h"

namespace {

using pitch_test::Lettres;
namespace vk = plat::vk;

// The position label, holding the track number after P and the bar number after the exclamation
// mark.
std::string place(app::App& a) { return a.form.ctl("lblEndroit").caption; }

// The fixture already holds a P in row 1, so the one typed becomes row 2. A P row keeps its track
// number in MesuresKeyPC, and the bar count starts again at 1.
TEST_F(Lettres, ASecondPStartsTrackTwo) {
  taper("P");
  EXPECT_EQ(a.song.NbreLignes, 2);
  EXPECT_EQ(col(2, 1), "P");
  EXPECT_EQ(hauteur(2), pitch::CodeNouvellePiste);
  EXPECT_EQ(a.song.NbrePistes, 2);
  EXPECT_EQ(a.etatKeyPC.entrees.MesuresKeyPC[2], 2);
  EXPECT_EQ(place(a), "P = 2    ! = 1");
}

TEST_F(Lettres, ALetterIsWrittenShownAndHeard) {
  // The output is marked open before typing so that the note sent can be read back from the
  // recorder.
  t.midiOut.open_ = true;
  taper("KE");
  EXPECT_EQ(col(3, 0), "3");
  EXPECT_EQ(col(3, 1), tl::libelleNote(64, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_EQ(a.song.LigneCurseur, 3);
  EXPECT_EQ(a.grid.AncreSelection(), 3);
  EXPECT_TRUE(a.song.Modifie);
  const auto sent = t.midiOut.messages();
  ASSERT_FALSE(sent.empty());
  // 144 is a note-on on MIDI channel 1, followed by note 64 and velocity 64.
  EXPECT_EQ(sent.back(), (plat::RecordingMidiOut::Msg{144, 64, 64}));
  // The count is still 1 after the key-up that ends the typing, so releasing the letter does not
  // take the note off.
  EXPECT_EQ(a.midiOut.NotesEnCours[64], 1);
}

// The bar lines land in rows 4 and 6. Each stores the number of the bar it opens, so the first one
// holds 2.
TEST_F(Lettres, BarLinesCountTheBars) {
  taper("KC!D!");
  EXPECT_EQ(hauteur(4), pitch::CodeBarreMesure);
  EXPECT_EQ(a.etatKeyPC.entrees.LignesKeyPC[4], 2);
  EXPECT_EQ(a.etatKeyPC.entrees.LignesKeyPC[6], 3);
  EXPECT_EQ(a.song.NumeroMesure, 3);
  EXPECT_EQ(place(a), "P = 1    ! = 3");
}

// Row 1 must survive because it is the P that starts the first track. Elsewhere a deletion also
// empties the row's cells and takes the track, bar and octave from the rows that remain.
TEST_F(Lettres, BackspaceLeavesRowOneAndGivesTheBarNumberBack) {
  touche(vk::Back);
  EXPECT_EQ(a.song.NbreLignes, 1);
  EXPECT_EQ(col(1, 1), "P");
  taper("KC!D");
  touche(vk::Back);  // D
  EXPECT_EQ(a.song.NbreLignes, 4);
  EXPECT_EQ(hauteur(5), 0);
  EXPECT_EQ(col(5, 1), "");
  touche(vk::Back);  // the bar line
  EXPECT_EQ(a.song.NbreLignes, 3);
  EXPECT_EQ(a.song.NumeroMesure, 1);
  EXPECT_EQ(place(a), "P = 1    ! = 1");
  // The last note left is the C in row 3, and 60 / 12 gives 5.
  EXPECT_EQ(a.etatKeyPC.OctaveFlash, 5);
}

// The P in row 6 had put the bar number back to 1. Deleting it must bring back 2, the number of
// the bar line in row 4, and not merely lower the track count.
TEST_F(Lettres, BackspaceOnTrackTwoGivesTrackOneBack) {
  taper("KC!DP");
  touche(vk::Back);
  EXPECT_EQ(a.song.NbrePistes, 1);
  EXPECT_EQ(a.song.NumeroMesure, 2);
  EXPECT_EQ(place(a), "P = 1    ! = 2");
}

TEST_F(Lettres, F11GoesToTheLastKeySignature) {
  taper("KCD");
  touche(vk::F11);
  EXPECT_EQ(a.song.LigneCurseur, 2);
}

// --- F12: a range copied to the end -------------------------------------------

struct CasF12 {
  // Used as the suffix of the test name, so it may hold only letters, digits and underscores.
  const char* nom;
  // The anchor is the row where the selection began and bout its other end; an anchor greater than
  // bout is a selection made upwards.
  int32_t ancre, bout;
};
class CopieF12 : public Lettres, public testing::WithParamInterface<CasF12> {};

// Rows 3 to 5 are appended as rows 6 to 8 in their original order, even when selected from 5 to 3.
// The row number in column 0 is new while the label is copied.
TEST_P(CopieF12, TheRangeIsCopiedWhicheverWayItWasSelected) {
  taper("KCDE");  // rows 3..5
  a.grid.selectionner(GetParam().ancre, GetParam().bout);
  touche(vk::F12);
  ASSERT_EQ(a.song.NbreLignes, 8);
  const std::vector<int32_t> attendu{60, 62, 64};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(hauteur(6 + i), attendu[static_cast<size_t>(i)]);
    EXPECT_EQ(col(6 + i, 1), col(3 + i, 1));
    EXPECT_EQ(col(6 + i, 0), std::to_string(6 + i));
  }
  // The selection shrinks to the last row copied, which is what lets the next F12 repeat the copy.
  EXPECT_EQ(a.grid.AncreSelection(), 8);
  EXPECT_EQ(a.song.LigneCurseur, 8);
  // One row selected: the same range again.
  touche(vk::F12);
  // A single selected row does not replace the remembered range, so three more rows are added and
  // not just one: 8 becomes 11.
  EXPECT_EQ(a.song.NbreLignes, 11);
  EXPECT_EQ(hauteur(9), 60);
  EXPECT_TRUE(t.dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Lettres, CopieF12,
                         testing::Values(CasF12{"VersLeBas", 3, 5}, CasF12{"VersLeHaut", 5, 3}),
                         [](const auto& i) { return std::string(i.param.nom); });

// A range is refused if it would cut a chord or take in a K row, and a single row is refused when
// no earlier range is there to repeat. A refusal shows one message and adds no row.
TEST_F(Lettres, F12Refusals) {
  taper("KCDEG");  // rows 3..6
  auto& m = a.etatKeyPC.entrees.VelociteEvenement;
  // D and E in rows 4 and 5 become one chord, so a range may neither start at 5 nor end at 4.
  m[4] = m[5] = pitch::AccordHomogeneA;
  struct Cas {
    int32_t ancre, bout;
    std::string message;
  };
  const std::vector<Cas> cas{
      {6, 6, a.texts[516]},                       // one row, nothing copied before
      {5, 6, a.texts[517] + "5" + a.texts[518]},  // starts inside the chord
      {4, 3, a.texts[517] + "4" + a.texts[518]},  // ends inside it (selected upwards)
      {2, 5, a.texts[519]},                       // holds the K row
  };
  for (const Cas& c : cas) {
    t.dialogs.shown.clear();
    a.grid.selectionner(c.ancre, c.bout);
    touche(vk::F12);
    EXPECT_EQ(a.song.NbreLignes, 6) << c.ancre << "-" << c.bout;
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, c.message);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[515]);
    // The remembered range is cleared so that no case can lean on the one before it.
    a.etatKeyPC.PlageF12Debut = a.etatKeyPC.PlageF12Fin = 0;
  }
}

// Chords have no separator row: neighbours with the same mark would read as one chord of four
// notes. The copy lands in rows 5 and 6, right after the original, and so must change from mark A
// to mark B.
TEST_F(Lettres, F12CopyOfAChordNextToItTakesTheOtherPair) {
  taper("KCE");
  auto& m = a.etatKeyPC.entrees.VelociteEvenement;
  m[3] = m[4] = pitch::AccordHomogeneA;
  a.grid.selectionner(3, 4);
  touche(vk::F12);
  EXPECT_EQ(marque(5), pitch::AccordHomogeneB);
  EXPECT_EQ(marque(6), pitch::AccordHomogeneB);
  // Mark B shows the same sign as mark A, since both stand for a homogeneous chord.
  EXPECT_EQ(col(5, 2), "=");
}

// The copies in rows 7 and 9 do not keep numbers 2 and 3 but carry on from the last bar, as 4 and
// 5.
TEST_F(Lettres, F12NumbersTheCopiedBarLinesOn) {
  taper("KC!D!");  // bars 2 and 3 at rows 4 and 6
  a.grid.selectionner(4, 6);
  touche(vk::F12);
  EXPECT_EQ(a.etatKeyPC.entrees.LignesKeyPC[7], 4);
  EXPECT_EQ(a.etatKeyPC.entrees.LignesKeyPC[9], 5);
  EXPECT_EQ(a.song.NumeroMesure, 5);
}

// --- Keys of every stage --------------------------------------------------------

TEST_F(Lettres, NAsksABarNumber) {
  taper("KC!D!E");  // bar lines 2 at row 4, 3 at row 6; last row 7
  struct Cas {
    std::string reponse;
    int32_t ligne;
  };
  // Zero, a word or an empty reply leaves the cursor on row 3. A number past the last bar goes to
  // the last row, 7. Bar 1 has no bar line, so it leads to row 2, just after the P.
  for (const Cas& c : std::vector<Cas>{{"0", 3}, {"mot", 3}, {"", 3}, {"2", 4}, {"3", 6}, {"9", 7}, {"1", 2}}) {
    a.grid.Positionner(3);
    // The reply is queued before the key because the question is asked while the key is being
    // handled.
    t.dialogs.inputs.push_back(c.reponse);
    touche('N');
    EXPECT_EQ(a.song.LigneCurseur, c.ligne) << "\"" << c.reponse << "\"";
    EXPECT_EQ(t.dialogs.shown.back().text, a.texts[78]);
    EXPECT_EQ(t.dialogs.shown.back().title, a.texts[79]);
  }
}

TEST_F(Lettres, HAndLRenumberTheBarAndTheRowsAfterIt) {
  taper("KC!D!E");
  auto& lignes = a.etatKeyPC.entrees.LignesKeyPC;
  // 32000 is the top of the range: raising it starts again at 1.
  lignes[4] = 32000;
  a.grid.Positionner(5);
  touche('H');
  EXPECT_EQ(lignes[4], 1);
  EXPECT_EQ(lignes[5], 1);
  EXPECT_EQ(lignes[6], 2);
  EXPECT_EQ(a.song.NumeroMesure, 2);
  EXPECT_EQ(a.song.LigneCurseur, 5);  // H does not move the grid
  // The bar is already at 1, so L leaves it there and does not go to 0.
  touche('L');
  EXPECT_EQ(lignes[4], 1);
  EXPECT_EQ(place(a), "P = 1    ! = 1");
  touche('H');
  touche('H');
  EXPECT_EQ(lignes[4], 3);
  EXPECT_EQ(lignes[7], 4);
}

// The key signature with one flat turns the typed B into note 70. Expected labels are built from
// the grid's settings after each key, so they follow whichever names are in use.
TEST_F(Lettres, UAndF4RewriteTheLabels) {
  taper("K-B");  // B flat, flat names
  const bool lettres = a.grid.NomsLettres();
  touche('U');
  EXPECT_NE(a.grid.NomsLettres(), lettres);
  EXPECT_EQ(col(3, 1), tl::libelleNote(70, a.grid.NomsLettres(), a.grid.NomsBemols()));
  const bool bemols = a.grid.NomsBemols();
  touche(vk::F4);
  EXPECT_NE(a.grid.NomsBemols(), bemols);
  EXPECT_EQ(col(3, 1), tl::libelleNote(70, a.grid.NomsLettres(), a.grid.NomsBemols()));
  // A key signature is not a note label, so neither switch may rewrite it.
  EXPECT_EQ(col(2, 1), "Kb1");
}

// The search goes down from the cursor and, at the end of the track, starts again from its first K
// row. From row 4 it therefore returns to 2 and never reaches row 7, which is in track 2.
TEST_F(Lettres, QGoesToTheNextKeySignatureOfTheTrack) {
  taper("KCKDPKE");  // K rows 2, 4 (track 1), 7 (track 2)
  a.grid.Positionner(3);
  touche('Q');
  EXPECT_EQ(a.song.LigneCurseur, 4);
  touche('Q');
  EXPECT_EQ(a.song.LigneCurseur, 2);  // back to the first of the track
  a.grid.Positionner(8);
  touche('Q');
  EXPECT_EQ(a.song.LigneCurseur, 7);
}

// F1 and F2 stay within the track: with no bar line left they stop at its last row, 7, or at row 2
// just after its P. Only the key with code 51 crosses over, to the P in row 8.
TEST_F(Lettres, F1F2AndHashMoveByBarAndTrack) {
  taper("KC!D!EPKF");  // bar lines 4, 6; P at 8; last row 10
  a.grid.Positionner(3);
  touche(vk::F1);
  EXPECT_EQ(a.song.LigneCurseur, 4);
  touche(vk::F1);
  EXPECT_EQ(a.song.LigneCurseur, 6);
  touche(vk::F1);
  EXPECT_EQ(a.song.LigneCurseur, 7);  // the row before the next track
  touche(vk::F2);
  EXPECT_EQ(a.song.LigneCurseur, 6);
  touche(vk::F2);
  touche(vk::F2);
  EXPECT_EQ(a.song.LigneCurseur, 2);  // the row after the track's P
  touche(51);
  EXPECT_EQ(a.song.LigneCurseur, 8);
}

// An entry holds rows 1 to 33000, the most a *.Key keeps: at the last row
// every key that would write one more is refused and says so, and nothing
// changes; a row deleted makes room again.
TEST_F(Lettres, TheEntryHoldsNoRowPast33000) {
  constexpr int32_t kRangeesMax = 33000;
  auto& en = a.etatKeyPC.entrees;
  // One row short of the limit, so the C typed below still fits and takes row 33000.
  const int32_t n = kRangeesMax - 1;
  en.assurer(n);
  tl::AssurerCapacite(a.song.table, a.song.PaliersCapacite, n);
  en.HauteurEvenement[2] = pitch::CodeArmature;
  a.song.table.set(2, 1, "K#0");
  for (int32_t r = 3; r <= n; ++r) {
    en.HauteurEvenement[static_cast<size_t>(r)] = pitch::CodeSilence;
    a.song.table.set(r, 1, "S");
  }
  // The song and the entry each hold a row count; both are set to match the rows written directly
  // above.
  a.song.NbreLignes = a.song.LigneCourante = a.song.LigneCurseur = n;
  a.etatKeyPC.NbreEntreesKeyPC = n;
  taper("C");
  ASSERT_EQ(a.song.NbreLignes, kRangeesMax);
  EXPECT_EQ(hauteur(kRangeesMax), 60);
  EXPECT_EQ(col(kRangeesMax, 1), tl::libelleNote(60, a.grid.NomsLettres(), a.grid.NomsBemols()));
  EXPECT_TRUE(t.dialogs.shown.empty());

  const std::string plein = a.texts[506] + "33000" + a.texts[507] + "\r\n" + a.texts[508];
  struct Cas {
    const char* nom;
    std::function<void()> touches;
  };
  const std::vector<Cas> cas = {
      {"a letter", [&] { taper("D"); }},
      {"a rest", [&] { taper("S"); }},
      {"a bar line", [&] { taper("!"); }},
      {"a track", [&] { taper("P"); }},
      {"a key signature at the end", [&] { taper("K"); }},
      {"a key signature at the cursor", [&] {
         a.song.LigneCurseur = 3;
         a.grid.Positionner(3);
         taper("K");
       }},
      {"a copy of two rows", [&] {
         // Two rows would need 33001 and 33002; the copy is refused whole.
         a.grid.selectionner(3, 4);
         touche(vk::F12);
       }},
  };
  const std::vector<int32_t> avant = en.HauteurEvenement;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t.dialogs.shown.clear();
    c.touches();
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, plein);
    EXPECT_EQ(t.dialogs.shown[0].title, a.texts[494]);
    EXPECT_EQ(a.song.NbreLignes, kRangeesMax);
    EXPECT_EQ(a.etatKeyPC.NbreEntreesKeyPC, kRangeesMax);
    // Only indexes 0 to 33000 are compared, because the vectors may have room beyond the rows
    // held.
    EXPECT_EQ(std::vector<int32_t>(en.HauteurEvenement.begin(), en.HauteurEvenement.begin() + kRangeesMax + 1),
              std::vector<int32_t>(avant.begin(), avant.begin() + kRangeesMax + 1));
    EXPECT_EQ(col(kRangeesMax + 1, 1), "");
  }

  // Backspace deletes the last row: a letter goes in again.
  t.dialogs.shown.clear();
  // The cases with a cursor or a range left the selection near row 3, so the cursor is put back on
  // the last row before deleting.
  a.song.LigneCurseur = a.song.NbreLignes;
  touche(vk::Back, 0, '\b');
  taper("E");
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(a.song.NbreLignes, kRangeesMax);
  EXPECT_EQ(hauteur(kRangeesMax), 64);
}

// Holding Shift on a chord row beeps and stores that row, here 3, in ShiftRefuse; the key-up sets
// it back to 0. The two halves of the key are sent apart so that the state between them can be
// seen.
TEST_F(Lettres, ShiftOnAChordRowOfTheOctaveStageIsRefusedUntilReleased) {
  taper("KCE");
  auto& m = a.etatKeyPC.entrees.VelociteEvenement;
  m[3] = m[4] = pitch::AccordHomogeneA;
  a.screen.set(app::EcranKeyPCOctaves);
  a.song.LigneCurseur = 3;
  bas(vk::Shift, vk::ShiftMask);
  EXPECT_EQ(t.dialogs.beeps, 1);
  EXPECT_EQ(a.etatKeyPC.ShiftRefuse, 3);
  haut(vk::Shift, 0);
  EXPECT_EQ(a.etatKeyPC.ShiftRefuse, 0);
}

TEST_F(Lettres, KeysOfOtherScreensAreLeftAlone) {
  a.screen.set(app::EcranDurees);
  // The handler takes the key by reference and a handled key comes back as 0. A code still equal
  // to C shows that it was left for others.
  int k = 'C';
  a.FormKeyDown(k, 0);
  EXPECT_EQ(k, 'C');
  EXPECT_EQ(a.song.NbreLignes, 1);
}

}  // namespace
