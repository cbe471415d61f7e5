// Ctrl+T on the durations grid: the main note and the auxiliary note of a
// trill become the alternating sequence, pasted through the zone copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "durations/Trille.h"
#include "grid/KeysFixture.h"

namespace {

using keys_test::Ligne;
namespace vk = plat::vk;

const std::string kPrincipale = "72 - C6", kAuxiliaire = "74 - D6";

// A bar holding the trill's two rows (4 and 5), then a bar of one note.
std::vector<Ligne> trille(const std::string& N, const std::string& d) {
  return {{"P", "1", ""},
          {"M", "3/4", ""},
          {"!", "", ""},
          {kPrincipale, N, ",,,,,,,"},
          {kAuxiliaire, d, ",,,,,,,"},
          {"!", "", ""},
          {"60 - C5", "720", "720"},
          {"!", "", ""}};
}

class TrilleTest : public keys_test::KeysTest {
 protected:
  TrilleTest() {
    for (int n : {702, 703, 704, 706, 707, 711, 737, 935, 936}) a.texts.at(static_cast<size_t>(n)) = "t" + std::to_string(n) + " ";
  }

  // Rows premiere..derniere selected on the grid, then Ctrl+T.
  void placer(int32_t premiere, int32_t derniere) {
    aller(premiere, 2);
    a.grid.placerRowSel(a.grid.Fg2(0).Row() + (derniere - premiere));
    t.dialogs.shown.clear();
    toucheHaut('T', vk::CtrlMask);
  }

  // Column 1 and 2 of the rows from 4 to the next bar line.
  std::vector<std::pair<std::string, std::string>> notesDeLaTrille() const {
    std::vector<std::pair<std::string, std::string>> v;
    for (int32_t r = 4; r <= a.song.NbreLignes && cellule(r, 1) != "!"; ++r) v.push_back({cellule(r, 1), cellule(r, 2)});
    return v;
  }
  // The trill's messages (titled "Placer une trille").
  std::vector<std::string> messages() const {
    std::vector<std::string> v;
    for (const auto& m : t.dialogs.shown)
      if (m.kind == "message" && m.title == "t703 ") v.push_back(m.text);
    return v;
  }
  static std::vector<std::pair<std::string, std::string>> alternees(int n, const std::string& d) {
    std::vector<std::pair<std::string, std::string>> v;
    for (int i = 0; i < n; ++i) v.push_back({i % 2 ? kAuxiliaire : kPrincipale, d});
    return v;
  }
};

TEST_F(TrilleTest, ThePairIsRepeatedAsOftenAsTheFullLengthAllows) {
  struct Cas {
    std::string N, d;
    int notes;
    std::vector<std::string> messages;
  };
  const Cas cas[] = {
      {"360", "30", 12, {}},
      {"240", "60", 4, {}},
      {"240", "120", 2, {}},
      // Odd: the question lists the usable values; Yes keeps 80 and adds the main note.
      {"240", "80", 3, {"t707 120  -  60  -  40  t935 "}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.N + "/" + c.d);
    charger(trille(c.N, c.d), app::EcranDurees, 4, 2);
    placer(4, 5);
    EXPECT_EQ(notesDeLaTrille(), alternees(c.notes, c.d));
    EXPECT_EQ(a.song.NbreLignes, 8 + c.notes - 2);
    // The bar and the rows after it follow unchanged.
    EXPECT_EQ(cellule(4 + c.notes, 1), "!");
    EXPECT_EQ(cellule(5 + c.notes, 1), "60 - C5");
    EXPECT_EQ(messages(), c.messages);
    for (const auto& m : t.dialogs.shown) EXPECT_NE(m.kind, "input");
    EXPECT_TRUE(a.song.Modifie);
    EXPECT_FALSE(a.grid.CopieZone());
    EXPECT_TRUE(a.portDurees.zone.DemandeTrille.empty());
    // One step back: the two rows as they were.
    a.grid.mnuArriere_Click();
    EXPECT_EQ(notesDeLaTrille(), (std::vector<std::pair<std::string, std::string>>{{kPrincipale, c.N}, {kAuxiliaire, c.d}}));
    EXPECT_EQ(a.song.NbreLignes, 8);
  }
}

TEST_F(TrilleTest, UnusableSelectionsAndValuesChangeNothing) {
  struct Cas {
    const char* nom;
    std::vector<Ligne> lignes;
    int32_t premiere, derniere;
    std::vector<std::string> messages;
    plat::Answer reponse = plat::Answer::Yes;
  };
  std::vector<Ligne> troisDurees = trille("240", "60");
  troisDurees.insert(troisDurees.begin() + 5, {"76 - E6", "60", ",,,,,,,"});
  std::vector<Ligne> uneVirgule = trille("240", "60");
  uneVirgule[4][2] = "60";
  const Cas cas[] = {
      {"not a multiple", trille("250", "60"), 4, 5, {"t936 125  -  25  -  5"}},
      {"shorter than its oscillation", trille("30", "60"), 4, 5, {"t706 4"}},
      {"a duration of 0", trille("0.4", "60"), 4, 5, {"t704 "}},
      {"three durations", troisDurees, 4, 6, {"t711 "}},
      {"one ,,,,,,, only", uneVirgule, 4, 5, {"t711 "}},
      {"one row", trille("240", "60"), 4, 4, {"t702 "}},
      {"odd, No", trille("240", "80"), 4, 5, {"t707 120  -  60  -  40  t935 "}, plat::Answer::No},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    charger(c.lignes, app::EcranDurees, 4, 2);
    t.dialogs.answers.clear();
    t.dialogs.answers.push_back(c.reponse);
    placer(c.premiere, c.derniere);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(a.song.NbreLignes, static_cast<int32_t>(c.lignes.size()));
    for (int32_t r = 1; r <= a.song.NbreLignes; ++r) EXPECT_EQ(cellule(r, 2), c.lignes[static_cast<size_t>(r - 1)][1]) << r;
    EXPECT_FALSE(a.song.Modifie);
  }
}

TEST_F(TrilleTest, UsableValuesAroundTheCount) {
  struct Cas {
    int64_t N, q;
    std::string liste;
  };
  const Cas cas[] = {
      {240, 3, "120  -  60  -  40"},
      {250, 4, "125  -  25  -  5"},
      {480, 5, "240  -  120  -  80  -  60"},
      {7, 3, ""},  // no whole value: the caller shows its own text
  };
  for (const Cas& c : cas) EXPECT_EQ(durations::Trille::valeursProches(c.N, c.q), c.liste) << c.N << "/" << c.q;
}

}  // namespace
