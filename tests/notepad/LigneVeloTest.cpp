// The grammar of a Notepad velocities line: the help's examples and the
// lines that are marked or ignored.
#include <gtest/gtest.h>

#include "notepad/LigneVelo.h"

// Runs a single table of velocity lines through analyserLigneVelo and compares the outcome with
// the expected one. A row holds the text first, then the expected results in the order Cas
// declares them. Accepted lines then have their parsed parts checked too.
TEST(LigneVelo, ReadsTheHelpsExamplesAndRefusesTheRest) {
  using L = notepad::LigneVelo;
  struct Cas {
    const char* ligne;
    // Ignoree and Erreur differ: "17*=40", "17*3" and "17*3=40x" are ignored, whereas "17*0=40" or
    // a number past 32 bits is an error.
    L::Issue issue;
    // In "2;5*-1=060" x is 2 and m is 5; in "17,2*3=40" m is 17 and k is 2. An absent x or k is
    // expected as 0.
    int32_t x, m, k;
    // Carries the sign written before the count, so d stays positive: "*-1" gives true and 1.
    bool moins;
    int32_t d;
    // Compared as text after normalising: "060" becomes "60" and "W" becomes "w".
    const char* valeur;
    bool accent;
    // The number may stand on either side of the ramp sign: "15/2<" and "15/>2" both give 2, and a
    // bare "/" gives 0.
    int32_t piste;
    // True for "<" and ">" alike, so it does not tell which one was written.
    bool rampe;
  } cas[] = {
      {"17*3=40", L::Valeur, 0, 17, 0, false, 3, "40", false, 0, false},
      {"17,2*3=40", L::Valeur, 0, 17, 2, false, 3, "40", false, 0, false},
      {"0*3=40", L::Valeur, 0, 0, 0, false, 3, "40", false, 0, false},
      {"23*1=50<", L::Valeur, 0, 23, 0, false, 1, "50", false, 0, true},
      {"17*3=10/", L::Valeur, 0, 17, 0, false, 3, "10", true, 0, false},
      {"17*3=10/2", L::Valeur, 0, 17, 0, false, 3, "10", true, 2, false},
      {"17*3=-7/", L::Valeur, 0, 17, 0, false, 3, "-7", true, 0, false},
      {"26*1=15/<", L::Valeur, 0, 26, 0, false, 1, "15", true, 0, true},
      {"26*1=15/2<", L::Valeur, 0, 26, 0, false, 1, "15", true, 2, true},
      {"26*1=15/>2", L::Valeur, 0, 26, 0, false, 1, "15", true, 2, true},
      {"2;5*-1=060", L::Valeur, 2, 5, 0, true, 1, "60", false, 0, false},
      {"4*3=W", L::Arpege, 0, 4, 0, false, 3, "w", false, 0, false},
      {"2147483647*1=2147483647", L::Valeur, 0, 2147483647, 0, false, 1, "2147483647", false, 0, false},
      {"17*1=-2147483648/", L::Valeur, 0, 17, 0, false, 1, "-2147483648", true, 0, false},
      {"17*3=40x", L::Ignoree, 0, 17, 0, false, 3, "", false, 0, false},
      {"17*=40", L::Ignoree, 0, 17, 0, false, 0, "", false, 0, false},
      {"17*3", L::Ignoree, 0, 17, 0, false, 3, "", false, 0, false},
      {"x17*3=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"2;*3=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17,*3=40", L::Erreur, 0, 17, 0, false, 0, "", false, 0, false},
      {"17,2=40", L::Erreur, 0, 17, 2, false, 0, "", false, 0, false},
      {"17=40", L::Erreur, 0, 17, 0, false, 0, "", false, 0, false},
      {"17*0=40", L::Erreur, 0, 17, 0, false, 0, "", false, 0, false},
      // A number beyond 32 bits is refused, never cut down to the largest.
      {"99999999999*1=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"99999999999;1*1=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"1;2147483648*1=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17,99999999999*1=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17*99999999999=40", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17*1=99999999999", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17*1=-2147483649", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17*1=40/99999999999", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17*1=40/<99999999999", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
      {"17*1=40/99999999999<", L::Erreur, 0, 0, 0, false, 0, "", false, 0, false},
  };
  for (const Cas& c : cas) {
    const L l = notepad::analyserLigneVelo(c.ligne);
    EXPECT_EQ(l.issue, c.issue) << c.ligne;
    // For these two outcomes the other columns are fillers that nothing compares, such as the 17
    // and 3 beside "17*3=40x".
    if (l.issue == L::Erreur || l.issue == L::Ignoree) continue;
    EXPECT_EQ(l.redemarrage, c.x) << c.ligne;
    EXPECT_EQ(l.mesure, c.m) << c.ligne;
    EXPECT_EQ(l.occurrence, c.k) << c.ligne;
    EXPECT_EQ(l.depuisFin, c.moins) << c.ligne;
    EXPECT_EQ(l.duree, c.d) << c.ligne;
    EXPECT_EQ(l.valeur, c.valeur) << c.ligne;
    EXPECT_EQ(l.accent, c.accent) << c.ligne;
    EXPECT_EQ(l.piste, c.piste) << c.ligne;
    EXPECT_EQ(l.rampe, c.rampe) << c.ligne;
  }
}
