/*
 * Checks screen numbers and sorts them into families, from which the family for a question is
 * chosen.
 */
#include "context/Screens.h"

#include <algorithm>
#include <array>

namespace app {

// The numbers have gaps, such as 7 and 8, so a range test would accept values that are no screen.
bool isScreenValue(int v) {
  // Screen 2, the mouse entry
  static constexpr std::array kValues = {0,  1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16,
                                         17, 18, 19, 20, 26, 28, 29, 30, 31, 38, 39, 40, 41, 42,
                                         43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 55, 57, 60};
  return std::find(kValues.begin(), kValues.end(), v) != kValues.end();
}

// ScreenState::set() relies on this too: a screen given a family here is also remembered as
// EcranTravail.
Famille familleEcran(int e) {
  switch (e) {
    case EcranSaisiePiano: case EcranExtremesBasses: case EcranExtremesHautes: return Famille::Piano;
    case EcranKeyPCNotes: case EcranKeyPCOctaves: case EcranKeyPCAccords: return Famille::KeyPC;
    case EcranDurees: case EcranEcoute: case EcranCalculEvenements: case EcranTranspositionZone:
    case EcranTranspositionPas:
      return Famille::Durees;
    case EcranVelocites: case EcranPhrases: case EcranParcours: case EcranFichierQvx: case EcranErreursQvx:
      return Famille::Velocites;
    default: return Famille::Aucune;
  }
}

Famille familleQuestion(const ScreenState& s) {
  Famille f = familleEcran(s.EcranCourant);
  if (f != Famille::Aucune) return f;
  // On screen 39 reached from 3, EcranTravail is still 3, so the answer is Durees; reached from
  // EcranDepart, it is Aucune.
  return familleEcran(s.EcranTravail);
}

}  // namespace app
