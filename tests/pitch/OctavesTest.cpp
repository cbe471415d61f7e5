// Octave entry on the octaves stage (Enter, Shift/Ctrl + Enter, X, W) and
// the semitone correction "+" / "-" of every stage, reached by the keys as
// the window hands them over.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SaisieFixture.h"

namespace {

using pitch_test::Saisie;
namespace vk = plat::vk;

constexpr int kOctaves = app::EcranKeyPCOctaves, kLettres = app::EcranKeyPCNotes, kAccords = app::EcranKeyPCAccords;

std::vector<int32_t> hauteurs(const Saisie& s, int32_t de, int32_t a) {
  std::vector<int32_t> h;
  for (int32_t r = de; r <= a; ++r) h.push_back(s.hauteur(r));
  return h;
}

struct CasOctave {
  const char* nom;
  std::vector<std::string> lignes;
  int32_t depart;      // cursor row when the stage is entered
  const char* touches;
  std::vector<int32_t> attendu;  // pitches of rows 3.. after the keys
  int32_t octaveFlash;
  int32_t curseur;
};
// Named by the case in test listings.
void PrintTo(const CasOctave& c, std::ostream* os) { *os << c.nom; }

class Octaves : public testing::TestWithParam<CasOctave> {};

TEST_P(Octaves, EnterPlacesEachNoteInTheOctaveOfTheNoteBefore) {
  const CasOctave& c = GetParam();
  Saisie s;
  s.poser(c.lignes, kOctaves, c.depart);
  s.jouer(c.touches);
  EXPECT_EQ(hauteurs(s, 3, static_cast<int32_t>(c.lignes.size())), c.attendu);
  EXPECT_EQ(s.a.etatKeyPC.OctaveFlash, c.octaveFlash);
  EXPECT_EQ(s.curseur(), c.curseur);
  EXPECT_EQ(s.t.dialogs.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Octaves,
    testing::Values(
        // The letters' octave kept: the first note has no reference.
        CasOctave{"PremiereNote", {"P", "K#0", "60", "64", "67"}, 1, "E", {60, 64, 67}, 5, 3},
        // W on C, then Enter moves E and G into the octave of C.
        CasOctave{"WPuisEntree", {"P", "K#0", "60", "64", "67"}, 1, "EWEE", {48, 52, 55}, 4, 5},
        // With Shift held each note is stacked above the one before.
        CasOctave{"Empilement", {"P", "K#0", "60", "64", "67", "60"}, 1, "E[eee]", {60, 64, 67, 72}, 5, 6},
        // After the chord is closed the next Enter takes its first note
        // (57, octave 4) as reference, not the last one (67, octave 5).
        CasOctave{"ApresAccord", {"P", "K#0", "57", "64", "67", "62"}, 3, "[ee]E", {57, 64, 67, 50}, 4, 6},
        // Bar lines and rests are passed by plain Enter.
        CasOctave{"PasseBarreEtSilence", {"P", "K#0", "48", "!", "S", "64"}, 3, "EE", {48, -22, -33, 52}, 4, 6}),
    [](const testing::TestParamInfo<CasOctave>& i) { return std::string(i.param.nom); });

TEST(Octaves, StackingRecordsTheClefAndTheMarkOfEachNote) {
  Saisie s;
  s.poser({"P", "K#0", "60", "64", "67"}, kOctaves, 1);
  s.jouer("E[ee");
  for (int32_t r : {3, 4, 5}) {
    EXPECT_EQ(s.codeTouche(r) % 1000, 1) << r;  // placed in the G clef
    EXPECT_EQ(s.marque(r), pitch::AccordEnCours) << r;
    EXPECT_EQ(s.col(r, 2), "=") << r;
  }
  EXPECT_EQ(s.a.etatKeyPC.OctaveKeyPC, 5);
  EXPECT_TRUE(s.a.song.Modifie);
}

TEST(Octaves, ATrackStartPassedAsksOnceToLookAtTheClef) {
  Saisie s;
  s.poser({"P", "K#0", "60", "P", "K#0", "S", "64"}, kOctaves, 3);
  s.jouer("E");
  EXPECT_EQ(s.t.dialogs.messages(), std::vector<std::string>{s.a.texts[512]});
  ASSERT_FALSE(s.t.dialogs.shown.empty());
  EXPECT_EQ(s.t.dialogs.shown.back().title, s.a.texts[511]);
  EXPECT_EQ(s.curseur(), 7);
  EXPECT_EQ(s.a.etatKeyPC.OctaveKeyPC, 7);
}

TEST(Octaves, EnterWithShiftHeldRefusesToStackAcrossARest) {
  Saisie s;
  s.poser({"P", "K#0", "60", "S", "64"}, kOctaves, 3);
  s.jouer("[e");
  EXPECT_EQ(s.t.dialogs.beeps, 1);
  EXPECT_EQ(s.hauteur(5), 64);
  EXPECT_EQ(s.marque(5), 0);
  EXPECT_EQ(s.col(5, 2), "");
  EXPECT_EQ(s.curseur(), 3);
  s.jouer("]");
  EXPECT_EQ(s.marque(3), 0);
  EXPECT_EQ(s.col(3, 2), "");
}

TEST(Octaves, StackingNeverLeavesTheMidiRange) {
  Saisie s;
  s.poser({"P", "K#0", "120", "60"}, kOctaves, 3);
  s.jouer("[e");  // C above 120 would be 132
  EXPECT_EQ(s.t.dialogs.beeps, 1);
  EXPECT_EQ(s.hauteur(4), 60);
  EXPECT_EQ(s.marque(4), 0);
}

struct CasOctaveXW {
  const char* nom;
  int32_t hauteur;
  char touche;
  int32_t attendu;  // the pitch kept when refused
  bool refuse;
  int32_t octaveFlash;  // 4 when the note left the G staff (the F clef's)
};
// Named by the case in test listings.
void PrintTo(const CasOctaveXW& c, std::ostream* os) { *os << c.nom; }

class OctaveXW : public testing::TestWithParam<CasOctaveXW> {};

TEST_P(OctaveXW, MovesTheNoteInHandAnOctaveWithinItsBounds) {
  const CasOctaveXW& c = GetParam();
  Saisie s;
  s.poserLignes({"P", "K#0", std::to_string(c.hauteur)});
  s.a.etatKeyPC.entrees.ArmaturesNotesPage[3] = 1;
  s.etape(kOctaves, 3);
  s.a.song.Modifie = false;
  s.jouer(std::string(1, c.touche));
  EXPECT_EQ(s.hauteur(3), c.attendu);
  EXPECT_EQ(s.a.song.Modifie, !c.refuse);
  if (!c.refuse) {
    EXPECT_EQ(s.alteration(3), 0);
    EXPECT_EQ(s.a.etatKeyPC.OctaveFlash, c.octaveFlash);
    EXPECT_EQ(s.a.etatKeyPC.HauteurKeyPC, c.attendu);
    EXPECT_EQ(tl::ValInt(s.col(3, 1)), c.attendu);
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, OctaveXW,
                         testing::Values(CasOctaveXW{"X96", 96, 'X', 108, false, 9}, CasOctaveXW{"X97", 97, 'X', 97, true, 5},
                                         CasOctaveXW{"W23", 23, 'W', 11, false, 4}, CasOctaveXW{"W22", 22, 'W', 22, true, 5},
                                         CasOctaveXW{"W60", 60, 'W', 48, false, 4}, CasOctaveXW{"X60", 60, 'X', 72, false, 6}),
                         [](const testing::TestParamInfo<CasOctaveXW>& i) { return std::string(i.param.nom); });

TEST(OctaveXW, RefusedOnTheLettersStageAndOnARowThatIsNoNote) {
  Saisie s;
  s.poser({"P", "K#0", "60", "S"}, kLettres, 3);
  s.jouer("XW");
  EXPECT_EQ(s.hauteur(3), 60);
  s.etape(kOctaves, 4);
  s.jouer("XW");
  EXPECT_EQ(s.hauteur(4), pitch::CodeSilence);
  EXPECT_EQ(s.col(4, 1), "S");
}

TEST(OctaveXW, DownTakesTheAccidentalTheSameNoteCarriesInTheBar) {
  Saisie s;
  // F sharp (66, accidental +1 by F6), then the same F an octave up.
  s.poserLignes({"P", "K#0", "66", "78"});
  s.a.etatKeyPC.entrees.ArmaturesNotesPage[3] = 1;
  s.a.etatKeyPC.entrees.ArmaturesNotesPage[4] = 1;
  s.etape(kOctaves, 4);
  s.jouer("W");
  // 78 - 12 = 66 is not the F of row 3 before its accidental (65): none carried.
  EXPECT_EQ(s.hauteur(4), 66);
  EXPECT_EQ(s.alteration(4), 0);
  s.poserLignes({"P", "K#0", "66", "77"});
  s.a.etatKeyPC.entrees.ArmaturesNotesPage[3] = 1;
  s.etape(kOctaves, 4);
  s.jouer("W");
  // 77 - 12 = 65, the F that row 3 raised: it is raised too.
  EXPECT_EQ(s.hauteur(4), 66);
  EXPECT_EQ(s.alteration(4), 1);
}

TEST(OctaveXW, TheClefFollowsANoteThatLeavesTheGOrTheFStaff) {
  Saisie s;
  s.poser({"P", "K#0", "60"}, kOctaves, 3);
  s.jouer("W");  // 48: below the G staff
  EXPECT_EQ(s.a.etatKeyPC.ClefKeyPC, 2);
  EXPECT_EQ(s.a.etatKeyPC.OctaveFlash, 4);
  EXPECT_EQ(s.codeTouche(3) % 1000, 2);
  s.jouer("X");  // 60: above the F staff
  EXPECT_EQ(s.a.etatKeyPC.ClefKeyPC, 1);
  EXPECT_EQ(s.a.etatKeyPC.OctaveFlash, 5);
  EXPECT_EQ(s.codeTouche(3) % 1000, 1);
  s.jouer("X");  // 72 in the G clef: no change
  EXPECT_EQ(s.a.etatKeyPC.ClefKeyPC, 1);
  EXPECT_EQ(s.a.etatKeyPC.OctaveFlash, 6);
}

struct CasDemiTon {
  const char* nom;
  int ecran;
  int32_t hauteur, alteration;
  int clef;  // placed in: 1 G, 2 F (the octaves stage shows the row's clef)
  char touche;
  int32_t attendu;
  bool refuse;
};
// Named by the case in test listings.
void PrintTo(const CasDemiTon& c, std::ostream* os) { *os << c.nom; }

class DemiTon : public testing::TestWithParam<CasDemiTon> {};

TEST_P(DemiTon, CorrectsTheNoteBySemitoneWithinTheClefBounds) {
  const CasDemiTon& c = GetParam();
  Saisie s;
  s.poserLignes({"P", "K#0", std::to_string(c.hauteur)});
  s.a.etatKeyPC.entrees.ArmaturesNotesPage[3] = c.alteration;
  s.a.etatKeyPC.entrees.AlterationsNotesPage[3] = c.alteration ? 2000 + c.clef : c.clef;
  s.etape(c.ecran, 3);
  s.jouer(std::string(1, c.touche));
  EXPECT_EQ(s.hauteur(3), c.attendu);
  EXPECT_EQ(tl::ValInt(s.col(3, 1)), c.attendu);
  if (!c.refuse) {
    EXPECT_EQ(s.alteration(3), 0);
    EXPECT_EQ(s.a.etatKeyPC.OctaveFlash, c.attendu / 12);
  } else {
    EXPECT_EQ(s.alteration(3), c.alteration);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, DemiTon,
    testing::Values(
        // F sharp typed as F with F6: on the letters and chords stages the
        // pitch in hand is the F itself, on the octaves stage the F sharp.
        CasDemiTon{"PlusLettres", kLettres, 66, 1, 1, '+', 66, false},
        CasDemiTon{"PlusAccords", kAccords, 66, 1, 1, '+', 66, false},
        CasDemiTon{"PlusOctaves", kOctaves, 66, 1, 1, '+', 67, false},
        CasDemiTon{"MoinsLettres", kLettres, 66, 1, 1, '-', 64, false},
        CasDemiTon{"MoinsOctaves", kOctaves, 66, 1, 1, '-', 65, false},
        // The bounds of the G clef (31, 108) and of the F clef (11, 88).
        CasDemiTon{"PlusHautSol", kOctaves, 108, 0, 1, '+', 108, true},
        CasDemiTon{"PlusSousHautSol", kOctaves, 107, 0, 1, '+', 108, false},
        CasDemiTon{"MoinsBasSol", kOctaves, 31, 0, 1, '-', 31, true},
        CasDemiTon{"MoinsSurBasFa", kOctaves, 12, 0, 2, '-', 11, false},
        CasDemiTon{"PlusHautFa", kOctaves, 88, 0, 2, '+', 88, true},
        CasDemiTon{"MoinsBasFa", kOctaves, 11, 0, 2, '-', 11, true}),
    [](const testing::TestParamInfo<CasDemiTon>& i) { return std::string(i.param.nom); });

TEST(DemiTon, NothingWithCtrlAndAltHeldNorOnARowThatIsNoNote) {
  Saisie s;
  s.poser({"P", "K#0", "60", "S"}, kOctaves, 3);
  s.touche(vk::Add, vk::CtrlMask | vk::AltMask);
  s.touche(vk::Subtract, vk::CtrlMask | vk::AltMask);
  EXPECT_EQ(s.hauteur(3), 60);
  s.etape(kOctaves, 4);
  s.jouer("+-");
  EXPECT_EQ(s.hauteur(4), pitch::CodeSilence);
  EXPECT_EQ(s.col(4, 1), "S");
  EXPECT_EQ(s.t.dialogs.beeps, 0);
}

TEST(DemiTon, MinusPastTheLastRowBeeps) {
  Saisie s;
  s.poser({"P", "K#0", "60"}, kLettres, 4);
  s.jouer("+");
  EXPECT_EQ(s.t.dialogs.beeps, 0);
  s.jouer("-");
  EXPECT_EQ(s.t.dialogs.beeps, 1);
  EXPECT_EQ(s.hauteur(3), 60);
}

}  // namespace
