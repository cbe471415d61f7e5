// The line scrambler on its own: exact output for a few lines, the inverse
// for every byte under every key, and the header test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velocities/Brouilleur.h"

using namespace velocities;

namespace {

// Every key of the range, in order.
std::vector<std::string> toutesLesCles() {
  std::vector<std::string> cles;
  std::string cle(kLongueurCle, kChiffreCleMin);
  for (;;) {
    cles.push_back(cle);
    size_t i = kLongueurCle;
    while (i > 0 && cle[i - 1] == kChiffreCleMax) cle[--i] = kChiffreCleMin;
    if (i == 0) return cles;
    ++cle[i - 1];
  }
}

std::string octetsTous() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

}  // namespace

TEST(Brouilleur, ShiftsEachCharacterByItsKeyDigitAndWritesTheLineBackwards) {
  const std::string esc(1, static_cast<char>(kEchappement));
  struct Cas {
    const char* nom;
    std::string clair, cle, brouille;
  } cas[] = {
      {"letters", "ABCDEF", "45678", "JMKIGE"},
      {"empty line becomes 0", "", "45678", "4"},
      {"the key restarts after five characters", "AAAAAAA", "49999", "JEJJJJE"},
      // 0x1E + 4 would be a double quote: kept behind the escape, and it
      // still takes its key position (the B gets the second digit).
      {"shift onto a quote", std::string("\x1E") + "B", "45678", "G\x1E" + esc},
      // 0x01 + 9 would be a line feed, 0x04 + 9 a carriage return.
      {"shift onto line ends", std::string("\x01\x04", 2), "99999", "\x04" + esc + "\x01" + esc},
      {"shift onto the escape is impossible: 0 shifts to 4", std::string(1, '\0'), "45678", "\x04"},
      {"bytes above the limit", "\xF7\xF6", "45678", "\xFB" + std::string("\xF7") + esc},
  };
  for (const Cas& c : cas) {
    std::string ligne = c.clair;
    ASSERT_TRUE(BrouillerA1(ligne, c.cle)) << c.nom;
    EXPECT_EQ(ligne, c.brouille) << c.nom;
    ASSERT_TRUE(ExtraireA1(ligne, c.cle)) << c.nom;
    EXPECT_EQ(ligne, c.clair.empty() ? "0" : c.clair) << c.nom;
  }
}

TEST(Brouilleur, EveryByteUnderEveryKeyComesBackAndNeverAsAQuoteOrALineEnd) {
  // Across all keys, each byte meets every digit at its key position.
  const std::string clair = octetsTous();
  for (const std::string& cle : toutesLesCles()) {
    std::string ligne = clair;
    ASSERT_TRUE(BrouillerA1(ligne, cle));
    ASSERT_EQ(ligne.find_first_of(std::string("\"\r\n")), std::string::npos) << cle;
    ASSERT_TRUE(ExtraireA1(ligne, cle));
    ASSERT_EQ(ligne, clair) << cle;
  }
}

TEST(Brouilleur, AKeyOutsideTheRangeIsRefusedAndTheLineKept) {
  for (const char* cle : {"", "1234", "45673", "456789", "4567a"}) {
    std::string ligne = "Sonate";
    EXPECT_FALSE(BrouillerA1(ligne, cle)) << cle;
    EXPECT_FALSE(ExtraireA1(ligne, cle)) << cle;
    EXPECT_EQ(ligne, "Sonate");
  }
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(cleValide(tirerCle()));
}

TEST(Brouilleur, TheHeaderTestRecoversEveryKeyAndRefusesPlainLines) {
  for (const std::string& cle : toutesLesCles()) {
    for (const std::string titre : {"", "Valse", "\"Carmen\"+=\xE9t\xE9"}) {
      std::string ligne = std::string(kMotsMarqueurs) + titre;
      ASSERT_TRUE(BrouillerA1(ligne, cle));
      ASSERT_EQ(cleEntete(ligne), cle) << titre;
      ASSERT_TRUE(ExtraireA1(ligne, cle));
      EXPECT_EQ(ligne.substr(kMotsMarqueurs.size()), titre);
    }
  }
  for (const char* plain : {"", "Valse", "VeloxLent", "La grande valse brillante", "VeloxLento"})
    EXPECT_FALSE(cleEntete(plain).has_value()) << plain;
}

TEST(Brouilleur, DamagedLinesUnscrambleToSomethingWithoutOverrun) {
  const std::string esc(1, static_cast<char>(kEchappement));
  for (const std::string& ligne : {esc, esc + esc, std::string("\x01\x02\x03", 3), octetsTous()}) {
    std::string l = ligne;
    EXPECT_TRUE(ExtraireA1(l, "99999"));
    EXPECT_LE(l.size(), ligne.size());
  }
}
