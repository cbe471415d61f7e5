// Chord marks of the computer-keyboard entry (VelociteEvenement of a note
// row): two pairs, A = -55 "<>" / -66 "=" and B = -77 "<>" / -88 "=", so that
// two chords that touch never carry the same value; -99 a member of the
// chord being stacked.
#pragma once
#include <cstdint>
#include <vector>

#include "pitch/EtatKeyPC.h"

namespace pitch {

// A finished chord's member (not one being stacked).
inline bool membreAccord(int32_t m) {
  return m == AccordNonHomogeneA || m == AccordHomogeneA || m == AccordNonHomogeneB || m == AccordHomogeneB;
}

// Column 2 of a row with mark `m`.
inline const char* texteMarque(int32_t m) {
  if (m == AccordNonHomogeneA || m == AccordNonHomogeneB) return "<>";
  if (m == AccordHomogeneA || m == AccordHomogeneB || m == AccordEnCours) return "=";
  return "";
}

// The other kind of the same pair: "<>" <-> "=".
inline int32_t marquePartenaire(int32_t m) {
  switch (m) {
    case AccordNonHomogeneA: return AccordHomogeneA;
    case AccordHomogeneA: return AccordNonHomogeneA;
    case AccordNonHomogeneB: return AccordHomogeneB;
    case AccordHomogeneB: return AccordNonHomogeneB;
    default: return m;
  }
}

// Mark `m` carried over to pair B (`paireB`) or pair A; a chord being
// stacked becomes homogeneous. Other values stay.
inline int32_t marqueDansPaire(int32_t m, bool paireB) {
  if (paireB) {
    if (m == AccordEnCours || m == AccordHomogeneA) return AccordHomogeneB;
    if (m == AccordNonHomogeneA) return AccordNonHomogeneB;
  } else {
    if (m == AccordEnCours || m == AccordHomogeneB) return AccordHomogeneA;
    if (m == AccordNonHomogeneB) return AccordNonHomogeneA;
  }
  return m;
}

// Whether mark `m` belongs to pair A (-55 / -66).
inline bool paireA(int32_t m) { return m == AccordNonHomogeneA || m == AccordHomogeneA; }

}  // namespace pitch
