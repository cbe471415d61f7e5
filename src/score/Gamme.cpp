// The staff geometry of the mouse-entry screen and its pitch rule: the
// staff lines at a page x, the corners sorted, the chord brackets checked
// and the white-key pitches a page y falls on.
#include "score/EcranSouris.h"

#include <algorithm>
#include <cmath>

#include "common/Numbers.h"
#include "score/EcranSourisOutils.h"

namespace score {

using souris::arrondi;

namespace {

// An entry that ends a chord search: an opening bracket 2 or 3, a closing -2 or -3, or whatever
// marqueur accepts.
bool crochet(int32_t c) { return c == 2 || c == -2 || c == 3 || c == -3 || marqueur(c); }

}  // namespace

// --- Staff geometry and the pitch rule ------------------------------------

HauteurPortee calculerHauteurPortee(const PorteeSca& p, int32_t x) {
  // Linear interpolation between two corners: from (0, 100) to (200, 120), x = 50 gives 100 + 0.25
  // * 20 = 105.
  auto ligne = [&](size_t a, size_t b) -> int32_t {
    const int32_t xa = p.XCoinsPortees[a], ya = p.YCoinsPortees[a];
    const int32_t xb = p.XCoinsPortees[b], yb = p.YCoinsPortees[b];
    // Corners in one column: the line is taken as horizontal.
    if (ya == yb || xa == xb) return ya;
    return arrondi(ya - double(x - xa) / double(xb - xa) * double(ya - yb));
  };
  HauteurPortee h;
  // Relies on the order classerCoins leaves: 0 and 2 are the top corners, 1 and 3 the bottom ones,
  // left before right.
  h.haut = ligne(0, 2);
  h.bas = ligne(1, 3);
  h.taille = h.bas - h.haut;
  return h;
}

// Sorts the corners by x, so the left pair comes first, then each pair by y. A corner with a
// negative x stays in its slot and is not compared.
void classerCoins(PorteeSca& p) {
  auto& x = p.XCoinsPortees;
  auto& y = p.YCoinsPortees;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      if (x[i] >= 0 && x[j] >= 0 && x[j] < x[i]) {
        std::swap(x[i], x[j]);
        std::swap(y[i], y[j]);
      }
  for (size_t a : {size_t{0}, size_t{2}})
    if (x[a] >= 0 && x[a + 1] >= 0 && y[a + 1] < y[a]) {
      std::swap(x[a], x[a + 1]);
      std::swap(y[a], y[a + 1]);
    }
}

// Removes brackets whose nearest bracket or marker on the inner side is not their partner: in 2,
// note, 2, note, -2 the first 2 goes. An opening whose search reaches the last entry without
// meeting one is kept.
void verifAccord(FichierSca& f) {
  auto& n = f.notes;
  size_t i = 0;
  while (i < n.size()) {
    const int32_t c = n[i].HauteursNotesPage;
    bool retirer = false;
    if (c == 2 || c == 3) {
      size_t j = i + 1;
      while (j + 1 < n.size() && !crochet(n[j].HauteursNotesPage)) ++j;
      if (j < n.size()) {
        const int32_t d = n[j].HauteursNotesPage;
        retirer = d == 2 || d == 3 || marqueur(d) || d == (c == 2 ? -3 : -2);
      }
    } else if ((c == -2 || c == -3) && i > 0) {
      size_t j = i - 1;
      while (j > 0 && !crochet(n[j].HauteursNotesPage)) --j;
      const int32_t d = n[j].HauteursNotesPage;
      retirer = d == -2 || d == -3 || marqueur(d) || d == (c == -2 ? 3 : 2);
    }
    // After a removal `i` stays, because the next entry has moved into this place.
    if (!retirer) {
      ++i;
      continue;
    }
    n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
    // The indexes into the entries follow them down.
    const auto retiree = static_cast<int32_t>(i + 1);
    // With entry 5 removed, a 5 here becomes 4, the entry before it.
    for (PorteeSca& p : f.portees)
      if (p.HauteurPorteePage >= retiree) --p.HauteurPorteePage;
    // Here a 5 stays 5, since the following entry takes that place, and 6 becomes 5.
    for (PageSouris& p : f.pages)
      if (p.PremiereNotePage > retiree) --p.PremiereNotePage;
  }
}

// Lists the white keys from the highest down, with slot 0 unused, then gives each index a zone
// start and a drawing height.
Gamme::Gamme(int clef, const HauteurPortee& h) : clef_(clef < 1 || clef > 3 ? 1 : clef) {
  static constexpr int32_t kDepart[4] = {122, 122, 98, 108};
  static constexpr int32_t kFin[4] = {26, 26, 5, 12};
  static constexpr int32_t kLigneHaute[4] = {77, 77, 57, 64};
  hauteurs_.push_back(0);
  for (int32_t p = kDepart[clef_];; ) {
    hauteurs_.push_back(p);
    if ((p % 12 == 11 && p <= kFin[clef_]) || p <= 1) break;
    // One semitone below C and F, two elsewhere: 122, 120, 119, 117, 115, 113, 112.
    p -= (p % 12 == 0 || p % 12 == 5) ? 1 : 2;
  }
  if (h.taille <= 0) return;  // a staff of no height reads nothing
  size_t n = 0;
  for (size_t i = 1; i < hauteurs_.size(); ++i)
    if (hauteurs_[i] == kLigneHaute[clef_]) n = i;
  // One line gap holds a line zone of 0.34 and a space zone of 0.66: for a gap of 100 the top line
  // takes 17 above and 17 below it, the space the next 66.
  const double l = h.taille / 4.0;
  const int32_t hh = arrondi(0.17 * l), g = arrondi(0.33 * l), f = arrondi(0.34 * l), m = arrondi(0.66 * l);
  debut_.assign(102, 0);
  trace_.assign(102, 0);
  debut_[n] = h.haut - hh;
  trace_[n] = h.haut;
  size_t i = n;
  for (; i >= 3; i -= 2) {
    debut_[i - 1] = debut_[i] - m;
    trace_[i - 1] = debut_[i - 1] + g;
    debut_[i - 2] = debut_[i - 1] - f;
    trace_[i - 2] = debut_[i - 2] + hh;
  }
  if (i == 2) {
    debut_[1] = debut_[2] - m;
    trace_[1] = debut_[1] + g;
  }
  debut_[n + 1] = h.haut + hh;
  trace_[n + 1] = debut_[n + 1] + g;
  for (i = n + 1; i + 1 <= 101; i += 2) {
    debut_[i + 1] = debut_[i] + m;
    trace_[i + 1] = debut_[i + 1] + hh;
    if (i + 2 > 101) break;
    debut_[i + 2] = debut_[i + 1] + f;
    trace_[i + 2] = debut_[i + 2] + g;
  }
}

bool Gamme::lire(double y, int32_t& hauteur, int32_t& yTrace) const {
  if (debut_.empty()) return false;
  // The lower bound belongs to the zone and the upper one to the next. Outside the zones the
  // outputs stay untouched.
  for (size_t i = 1; i <= 99 && i < hauteurs_.size(); ++i)
    if (debut_[i] <= y && y < debut_[i + 1]) {
      hauteur = hauteurs_[i];
      yTrace = trace_[i];
      return true;
    }
  return false;
}

bool Gamme::chercher(int32_t hauteur, int32_t& yTrace) const {
  if (debut_.empty()) return false;
  // The reverse of lire. A black key is not in the table and gives false.
  for (size_t i = 1; i <= 99 && i < hauteurs_.size(); ++i)
    if (hauteurs_[i] == hauteur) {
      yTrace = trace_[i];
      return true;
    }
  return false;
}

bool Gamme::dansRegistre(int32_t p) const {
  static constexpr int32_t kHaut[4] = {122, 122, 98, 108};
  static constexpr int32_t kBas[4] = {26, 26, 5, 12};
  return p <= kHaut[clef_] && p >= kBas[clef_];
}

}  // namespace score
