/*
 * Decides whether a number is a known screen and which family of work a screen belongs to. The
 * work screen backs up the current one, so a screen with no family still leads to the work beneath
 * it.
 */
#include "app/Screens.h"

#include <algorithm>
#include <array>

namespace app {

bool isScreenValue(int v) {
  static constexpr std::array kValues = {0,  1,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16,
                                         17, 18, 19, 20, 26, 28, 29, 30, 31, 38, 39, 40, 41, 42,
                                         43, 44, 45, 46, 47, 48, 49, 53, 54, 55, 57, 60};
  return std::find(kValues.begin(), kValues.end(), v) != kValues.end();
}

Famille familleEcran(int e) {
  switch (e) {
    case 1: case 5: case 6: return Famille::Piano;
    case 29: case 30: case 31: return Famille::KeyPC;
    case 3: case 13: case 14: case 15: case 16: return Famille::Durees;
    case 4: case 10: case 11: case 12: case 17: return Famille::Velocites;
    default: return Famille::Aucune;
  }
}

Famille familleQuestion(const ScreenState& s) {
  // With EcranCourant 9, which has no family, and EcranTravail 13, the answer is Durees. A current
  // screen with its own family wins, whatever EcranTravail holds.
  Famille f = familleEcran(s.EcranCourant);
  if (f != Famille::Aucune) return f;
  return familleEcran(s.EcranTravail);
}

}  // namespace app
