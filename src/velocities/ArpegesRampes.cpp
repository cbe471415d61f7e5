#include "velocities/ArpegesRampes.h"

#include <string>
#include <string_view>

#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "velocities/TouchesVelocites.h"

namespace velocities {

namespace {

constexpr int kColonnes[] = {6, 4, 7};

bool graduelle(const std::string& cell) { return tl::trim(cell) == ">"; }

// Velo% of a key signature or of a free-text row is no accent: never tagged,
// never overwritten. A time signature's numerator is a value.
bool reserve(const tl::Song& s, int32_t r, int c) {
  if (c != 4) return false;
  const std::string_view fct = tl::trim(s.table.get(r, 2));
  return fct == "FArm" || fct == "FI";
}

// A value that ends or begins a ramp: Velo and Tempo above 0, Velo% any
// accent but 0.
bool valeur(const tl::Song& s, int32_t r, int c) {
  if (reserve(s, r, c)) return false;
  const double v = tl::Val(s.table.get(r, c));
  return c == 4 ? v != 0 : v > 0;
}

struct Etiquette {
  std::string nombre;
  bool fin = false, debut = false;
};

// A value and its tags ("50rv": 50, ends one ramp, begins the next).
Etiquette lire(const std::string& cell) {
  Etiquette e;
  std::string t(tl::trim(cell));
  while (!t.empty() && (t.back() == 'r' || t.back() == 'v')) {
    (t.back() == 'r' ? e.fin : e.debut) = true;
    t.pop_back();
  }
  e.nombre = t;
  return e;
}

void poser(tl::Song& s, int32_t r, int c, bool rampe) {
  const std::string& actuel = s.table.get(r, c);
  if (rampe) {
    if (!graduelle(actuel)) s.table.set(r, c, ">");
  } else if (graduelle(actuel)) {
    s.table.set(r, c, "0");
  }
}

}  // namespace

void marquerRampes(tl::Song& s, int32_t a, int32_t b) {
  if (a < 1) a = 1;
  if (b > s.NbreLignes) b = s.NbreLignes;
  for (int32_t r = a; r <= b; ++r) {
    for (int c : kColonnes) {
      if (!valeur(s, r, c)) continue;
      // The neighbours, past the key signatures a Velo% ramp runs through.
      int32_t dessus = r - 1, dessous = r + 1;
      while (dessus >= 1 && reserve(s, dessus, c)) --dessus;
      while (dessous <= s.NbreLignes && reserve(s, dessous, c)) ++dessous;
      const bool fin = dessus >= 1 && graduelle(s.table.get(dessus, c));
      const bool debut = dessous <= s.NbreLignes && graduelle(s.table.get(dessous, c));
      if (!fin && !debut) continue;
      s.table.set(r, c, std::string(tl::trim(s.table.get(r, c))) + (fin ? "r" : "") + (debut ? "v" : ""));
    }
  }
}

void reconstruireRampes(tl::Song& s, int32_t a, int32_t b) {
  if (a < 1) a = 1;
  if (b > s.NbreLignes) b = s.NbreLignes;
  for (int32_t r = a; r <= b; ++r) {
    for (int c : kColonnes) {
      if (!valeur(s, r, c)) continue;
      const Etiquette e = lire(s.table.get(r, c));
      // Upwards to the nearest value, never row 1; downwards to the nearest
      // value, never the last row. Key signatures keep their cell.
      for (int32_t k = r - 1; k >= 2 && !valeur(s, k, c); --k)
        if (!reserve(s, k, c)) poser(s, k, c, e.fin);
      for (int32_t k = r + 1; k < s.NbreLignes && !valeur(s, k, c); ++k)
        if (!reserve(s, k, c)) poser(s, k, c, e.debut);
      if (e.fin || e.debut) s.table.set(r, c, e.nombre);
    }
  }
}

}  // namespace velocities
