// Chord marks of the octaves and chords stages: stacking with Shift or Ctrl
// held, closing and marking with alternating pairs, F11, Backspace, and the
// moves from chord to chord, reached by the keys as the window hands them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SaisieFixture.h"

namespace {

using pitch_test::Saisie;
namespace vk = plat::vk;

constexpr int kOctaves = app::EcranKeyPCOctaves, kAccords = app::EcranKeyPCAccords;

// Marks and column 2 of rows 3.. as "mark:text" items.
std::vector<std::string> marques(const Saisie& s) {
  std::vector<std::string> m;
  for (int32_t r = 3; r <= s.a.song.NbreLignes; ++r) m.push_back(std::to_string(s.marque(r)) + ":" + s.col(r, 2));
  return m;
}

struct CasAccord {
  const char* nom;
  std::vector<std::string> lignes;
  int ecran;
  int32_t depart;
  const char* touches;
  std::vector<std::string> attendu;  // marks of rows 3..
  int beeps;
};
// Named by the case in test listings.
void PrintTo(const CasAccord& c, std::ostream* os) { *os << c.nom; }

class Accords : public testing::TestWithParam<CasAccord> {};

TEST_P(Accords, MarksFollowTheKeys) {
  const CasAccord& c = GetParam();
  Saisie s;
  s.poser(c.lignes, c.ecran, c.depart);
  s.jouer(c.touches);
  EXPECT_EQ(marques(s), c.attendu);
  EXPECT_EQ(s.t.dialogs.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Accords,
    testing::Values(
        // A modifier tapped without Enter leaves the row as it was.
        CasAccord{"ShiftTape", {"P", "K#0", "60", "64"}, kOctaves, 3, "[]", {"0:", "0:"}, 0},
        CasAccord{"CtrlTape", {"P", "K#0", "60", "64"}, kOctaves, 3, "{}", {"0:", "0:"}, 0},
        // Three notes stacked: one homogeneous chord, in the pair the chord
        // before does not use (none before: pair A).
        CasAccord{"TroisNotes", {"P", "K#0", "60", "64", "67"}, kOctaves, 3, "[ee]", {"-66:=", "-66:=", "-66:="}, 0},
        CasAccord{"ApresPaireB",
                  {"P", "K#0", "60 -77", "64 -77", "S", "60", "64", "67"},
                  kOctaves, 6, "[ee]",
                  {"-77:<>", "-77:<>", "0:", "-66:=", "-66:=", "-66:="}, 0},
        CasAccord{"ApresPaireA",
                  {"P", "K#0", "60 -66", "64 -66", "S", "60", "64", "67"},
                  kOctaves, 6, "[ee]",
                  {"-66:=", "-66:=", "0:", "-88:=", "-88:=", "-88:="}, 0},
        CasAccord{"AvecCtrl", {"P", "K#0", "60", "64"}, kOctaves, 3, "{c}", {"-66:=", "-66:="}, 0},
        // Two chords that touch differ.
        CasAccord{"AccordsContigus", {"P", "K#0", "60", "64", "67", "72"}, kOctaves, 3, "[e]E[e]",
                  {"-66:=", "-66:=", "-88:=", "-88:="}, 0},
        // A chord closed just before a chord of the same pair: the chords
        // after it take the other pair in turn, so that they stay apart.
        CasAccord{"ChordsApresRemarques",
                  {"P", "K#0", "60", "64", "67 -66", "72 -66", "74 -88", "77 -88"},
                  kOctaves, 3, "[e]",
                  {"-66:=", "-66:=", "-88:=", "-88:=", "-66:=", "-66:="}, 0},
        // A non-homogeneous chord after keeps its kind in the other pair.
        CasAccord{"GardeLeGenre", {"P", "K#0", "60", "64", "67 -55", "72 -55"}, kOctaves, 3, "[e]",
                  {"-66:=", "-66:=", "-77:<>", "-77:<>"}, 0},
        // A lone marked note after the chord is no chord.
        CasAccord{"MembreSeul", {"P", "K#0", "60", "64", "S", "67 -66"}, kOctaves, 3, "[e]",
                  {"-66:=", "-66:=", "0:", "0:"}, 0},
        // Ctrl tapped on a finished chord leaves it whole.
        CasAccord{"CtrlSurAccord", {"P", "K#0", "60 -66", "64 -66", "67 -66"}, kOctaves, 4, "{}",
                  {"-66:=", "-66:=", "-66:="}, 0},
        // Shift on a row already in a chord is refused.
        CasAccord{"ShiftSurAccord", {"P", "K#0", "60 -66", "64 -66", "67"}, kOctaves, 3, "[e]",
                  {"-66:=", "-66:=", "0:"}, 1},
        // Enter with Shift held that meets a rest beeps and places nothing.
        CasAccord{"EmpilerSurSilence", {"P", "K#0", "60", "64", "S", "67"}, kOctaves, 3, "[ee]",
                  {"-66:=", "-66:=", "0:", "0:"}, 1},
        // F11 on the octaves stage: the chord goes, its notes stay.
        CasAccord{"F11Octaves", {"P", "K#0", "60 -66", "64 -66", "67 -88", "72 -88"}, kOctaves, 4, "F",
                  {"0:", "0:", "-88:=", "-88:="}, 0},
        CasAccord{"F11OctavesHorsAccord", {"P", "K#0", "60", "64 -66", "67 -66"}, kOctaves, 3, "F",
                  {"0:", "-66:=", "-66:="}, 0},
        // F11 on the chords stage: "=" <-> "<>", twice back to the first.
        CasAccord{"F11Accords", {"P", "K#0", "60 -66", "64 -66", "67 -88", "72 -88"}, kAccords, 3, "F",
                  {"-55:<>", "-55:<>", "-88:=", "-88:="}, 0},
        CasAccord{"F11AccordsB", {"P", "K#0", "60 -66", "64 -66", "67 -88", "72 -88"}, kAccords, 6, "F",
                  {"-66:=", "-66:=", "-77:<>", "-77:<>"}, 0},
        CasAccord{"F11DeuxFois", {"P", "K#0", "60 -66", "64 -66"}, kAccords, 4, "FF", {"-66:=", "-66:="}, 0},
        CasAccord{"F11HorsAccord", {"P", "K#0", "60", "64 -66", "67 -66"}, kAccords, 3, "F",
                  {"0:", "-66:=", "-66:="}, 1},
        // Backspace: the note and the rest of the chord below it leave it; a
        // lone member left above goes too.
        CasAccord{"RetourDeuxieme", {"P", "K#0", "60 -66", "64 -66", "67"}, kAccords, 4, "B", {"0:", "0:", "0:"}, 0},
        CasAccord{"RetourTroisieme", {"P", "K#0", "60 -66", "64 -66", "67 -66"}, kAccords, 5, "B",
                  {"-66:=", "-66:=", "0:"}, 0},
        CasAccord{"RetourMilieuOctaves", {"P", "K#0", "60 -88", "64 -88", "67 -88", "72 -88"}, kOctaves, 5, "B",
                  {"-88:=", "-88:=", "0:", "0:"}, 0},
        CasAccord{"RetourHorsAccord", {"P", "K#0", "60", "64 -66", "67 -66"}, kAccords, 3, "B",
                  {"0:", "-66:=", "-66:="}, 0}),
    [](const testing::TestParamInfo<CasAccord>& i) { return std::string(i.param.nom); });

TEST(Accords, ClosingSetsTheAlternationForTheNextChord) {
  Saisie s;
  s.poser({"P", "K#0", "60", "64", "S", "67", "72"}, kOctaves, 3);
  s.jouer("[e]");
  EXPECT_TRUE(s.a.etatKeyPC.AlternanceAccords);  // pair A taken: the next takes pair B
  EXPECT_FALSE(s.a.etatKeyPC.ToucheTxtPalm);
  EXPECT_FALSE(s.a.etatKeyPC.ToucheKeyEnCours);
  EXPECT_EQ(s.a.song.ColonneCurseur, 1);
  EXPECT_TRUE(s.a.song.Modifie);
}

TEST(Accords, BackspaceFlipsTheAlternationWhenTheChordGoes) {
  Saisie s;
  s.poser({"P", "K#0", "60 -66", "64 -66", "67"}, kAccords, 4);
  const bool avant = s.a.etatKeyPC.AlternanceAccords;
  s.jouer("B");
  EXPECT_NE(s.a.etatKeyPC.AlternanceAccords, avant);
  EXPECT_EQ(s.curseur(), 3);
}

TEST(Accords, AChordTakenApartCanBeStackedAgainFromTheSameRow) {
  Saisie s;
  s.poser({"P", "K#0", "60", "64", "67"}, kOctaves, 3);
  s.jouer("[e]");
  s.etape(kOctaves, 3);
  s.jouer("B");
  EXPECT_EQ(marques(s), (std::vector<std::string>{"0:", "0:", "0:"}));
  s.etape(kOctaves, 3);
  s.jouer("[e]");
  EXPECT_EQ(s.marque(3), s.marque(4));
  EXPECT_TRUE(pitch::membreAccord(s.marque(3)));
  EXPECT_EQ(s.col(3, 2), "=");
}

struct CasDeplacement {
  const char* nom;
  std::vector<std::string> lignes;
  int ecran;
  int32_t depart;
  char touche;
  int32_t arrivee;
};
// Named by the case in test listings.
void PrintTo(const CasDeplacement& c, std::ostream* os) { *os << c.nom; }

class Deplacements : public testing::TestWithParam<CasDeplacement> {};

TEST_P(Deplacements, CursorGoesToTheNextOrLastChord) {
  const CasDeplacement& c = GetParam();
  Saisie s;
  s.poser(c.lignes, c.ecran, c.depart);
  s.jouer(std::string(1, c.touche));
  EXPECT_EQ(s.curseur(), c.arrivee);
  EXPECT_LE(s.curseur(), s.a.song.NbreLignes);
  EXPECT_EQ(marques(s).size(), c.lignes.size() - 2);  // nothing added
}

const std::vector<std::string> kChanson = {"P",      "K#0", "60 -66", "64 -66", "67",     "69 -88", "72 -88",
                                           "74 -66", "77 -66", "!",   "P",      "K#0",    "60 -88", "64 -88", "S"};

INSTANTIATE_TEST_SUITE_P(
    Cas, Deplacements,
    testing::Values(
        // Enter on the chords stage: the next chord, a touching one too.
        CasDeplacement{"EntreeVersAccord", kChanson, kAccords, 1, 'E', 3},
        CasDeplacement{"EntreeSautePasse", kChanson, kAccords, 3, 'E', 6},
        CasDeplacement{"EntreeContigu", kChanson, kAccords, 6, 'E', 8},
        CasDeplacement{"EntreeAutrePiste", kChanson, kAccords, 8, 'E', 13},
        // On the last chord Enter stays within the rows.
        CasDeplacement{"EntreeDernier", kChanson, kAccords, 13, 'E', 15},
        // A key signature in flats (a negative value) is no chord.
        CasDeplacement{"EntreeSauteArmature", {"P", "Kb2", "60 -66", "64 -66", "Kb1", "67 -88", "69 -88"}, kAccords, 3,
                       'E', 6},
        CasDeplacement{"EntreeDernierDerniereLigne",
                       {"P", "K#0", "60 -66", "64 -66"}, kAccords, 3, 'E', 4},
        // F12: the next chord, or the next track start.
        CasDeplacement{"F12Accord", kChanson, kOctaves, 3, 'N', 6},
        CasDeplacement{"F12Contigu", kChanson, kAccords, 7, 'N', 8},
        CasDeplacement{"F12Piste", kChanson, kOctaves, 8, 'N', 11},
        CasDeplacement{"F12Fin", kChanson, kOctaves, 13, 'N', 15},
        // Same pair twice in a row (a chord between was dissolved): still
        // the next chord.
        CasDeplacement{"F12MemePaire", {"P", "K#0", "60 -66", "64 -66", "S", "67 -66", "69 -66"}, kOctaves, 3, 'N', 6},
        // F3: the last row of the track's last chord.
        CasDeplacement{"F3", kChanson, kOctaves, 4, 'D', 9},
        CasDeplacement{"F3DeuxiemePiste", kChanson, kOctaves, 11, 'D', 14},
        CasDeplacement{"F3SansAccord", {"P", "K#0", "60", "64"}, kOctaves, 3, 'D', 3}),
    [](const testing::TestParamInfo<CasDeplacement>& i) { return std::string(i.param.nom); });

}  // namespace

// Shift released while Ctrl is still held: the stacking goes on until the
// last modifier is released (the release may still report its own key).
TEST(Accords, StackingGoesOnWhileTheOtherModifierIsHeld) {
  Saisie s;
  s.poser({"P", "K#0", "60", "64", "67"}, kOctaves, 3);
  s.bas(vk::Shift, vk::ShiftMask);
  s.bas(vk::Control, vk::ShiftMask | vk::CtrlMask);
  s.touche(vk::Return, vk::ShiftMask | vk::CtrlMask, '\r');
  ASSERT_TRUE(s.a.etatKeyPC.ToucheTxtPalm);
  s.haut(vk::Shift, vk::ShiftMask | vk::CtrlMask);
  EXPECT_TRUE(s.a.etatKeyPC.ToucheTxtPalm) << "Ctrl is still held";
  s.haut(vk::Control, vk::CtrlMask);
  EXPECT_FALSE(s.a.etatKeyPC.ToucheTxtPalm);
}
