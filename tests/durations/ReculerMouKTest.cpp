// Time- and key-signature rows moved back by a number of bars after bars
// were repeated: directly, and after a zone copy that holds bar lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "durations/ReculerMouK.h"
#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

// Four bars; a time and a key signature open bar 3; a second track follows.
std::vector<Ligne> deuxPistes() {
  return {{"P", "1", ""},       {"M", "3/4", ""}, {"!", "", ""},       {"60", "240", "240"}, {"!", "", ""},
          {"62", "240", "240"}, {"!", "", ""},    {"M", "2/4", "Mes?"}, {"K#1", "", ""},     {"64", "240", "240"},
          {"!", "", ""},        {"65", "240", "240"}, {"P", "2", ""},   {"M", "4/4", ""},    {"!", "", ""}};
}

class ReculerMouKTest : public keys_test::KeysTest {
 protected:
  std::vector<std::string> col1() const {
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) v.push_back(cellule(r, 1));
    return v;
  }
};

TEST_F(ReculerMouKTest, SignaturesAfterTheCursorMoveBackInTheirTrack) {
  struct Cas {
    int32_t curseur, mesures;
    std::vector<std::string> attendu;  // column 1 of rows 1 to 12 (the first track)
    bool deplace;
  };
  const Cas cas[] = {
      {6, 1, {"P", "M", "!", "60", "!", "M", "K#1", "62", "!", "64", "!", "65"}, true},
      {6, 2, {"P", "M", "!", "M", "K#1", "60", "!", "62", "!", "64", "!", "65"}, true},
      // Fewer bar lines than asked: after the signatures that open the track.
      {6, 9, {"P", "M", "M", "K#1", "!", "60", "!", "62", "!", "64", "!", "65"}, true},
      {6, 0, {"P", "M", "!", "60", "!", "62", "!", "M", "K#1", "64", "!", "65"}, false},
      // Rows above the cursor stay.
      {10, 1, {"P", "M", "!", "60", "!", "62", "!", "M", "K#1", "64", "!", "65"}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.curseur) + " " + std::to_string(c.mesures));
    charger(deuxPistes(), app::EcranDurees, c.curseur, 2);
    a.song.LigneCurseur = c.curseur;
    int32_t n = c.mesures;
    durations::ReculerMouK(a, a.grid, n);
    const std::vector<std::string> v = col1();
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 12), c.attendu);
    // The moved rows keep their signature; their column 3 is emptied.
    for (int32_t r = 3; r <= 12; ++r)
      if (cellule(r, 1) == "M") {
        EXPECT_EQ(cellule(r, 2), "2/4");
        EXPECT_EQ(cellule(r, 3), c.deplace ? "" : "Mes?");
      }
    // The second track is not reached.
    EXPECT_EQ(cellule(14, 2), "4/4");
    EXPECT_EQ(a.song.NbreLignes, 15);
    EXPECT_EQ(a.song.Modifie, c.deplace);
  }
}

// Bar 1 (its bar line and note) copied twice before bar 2: the signatures
// that opened bar 3 move back two bars, to the bar that is third again.
TEST_F(ReculerMouKTest, APastedZoneHoldingBarLinesMovesTheSignaturesBackByAsManyBars) {
  const std::vector<Ligne> avant = {{"P", "1", ""},       {"M", "3/4", ""}, {"!", "", ""},  {"60", "720", "720"},
                                    {"!", "", ""},        {"62", "720", "720"}, {"!", "", ""}, {"M", "2/4", ""},
                                    {"K#1", "", ""},      {"64", "480", "480"}, {"!", "", ""}};
  charger(avant, app::EcranDurees, 3, 2);
  toucheBas(vk::F6);
  a.grid.selectionner(3, 4);
  taper("\r");
  aller(5, 2);
  t.dialogs.inputs.push_back("2");
  taper("\r");
  EXPECT_EQ(col1(), (std::vector<std::string>{"P", "M", "!", "60", "!", "60", "!", "M", "K#1", "60", "!", "62", "!",
                                              "64", "!"}));
  EXPECT_TRUE(a.song.Modifie);
  // One step back: as before the paste.
  a.grid.mnuArriere_Click();
  EXPECT_EQ(col1(), (std::vector<std::string>{"P", "M", "!", "60", "!", "62", "!", "M", "K#1", "64", "!"}));
}

}  // namespace
