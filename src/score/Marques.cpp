// The bar-number marks alone: numbers, order, renumbering and the search of
// the mark that shows a bar.
#include <algorithm>
#include <cctype>

#include "common/Numbers.h"
#include "score/Partition.h"

namespace score {

// The number is cut toward zero. The negated test also sends a NaN to 0.
int32_t numeroInscription(const std::string& texte) {
  const double v = tl::Val(texte);
  if (!(v > -2e9 && v < 2e9)) return 0;
  return static_cast<int32_t>(v);
}

namespace {
// A mark that carries a number (not "Stop" nor any other word).
bool numerotee(const std::string& texte) {
  // The first character that is not a space decides.
  for (char c : texte) {
    if (c == ' ') continue;
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  return false;
}
}  // namespace

void Marques::classer() {
  std::stable_sort(liste.begin(), liste.end(), [](const Inscription& a, const Inscription& b) {
    const int32_t na = numeroInscription(a.TexteInscription), nb = numeroInscription(b.TexteInscription);
    if (na != nb) return na < nb;
    // At equal numbers the end-of-page mark comes first, so "13%" closes its page before "13"
    // opens the next one.
    return finDePage(a.TexteInscription) && !finDePage(b.TexteInscription);
  });
}

void Marques::renumeroter(int32_t i, int32_t k) {
  if (k == 0) return;
  for (int32_t j = std::max(i, 1); j <= nbre(); ++j) {
    std::string& t = at(j).TexteInscription;
    if (!numerotee(t)) continue;
    // Widened first, since a number near 2e9 plus the shift could overflow 32 bits.
    const int64_t n = int64_t{numeroInscription(t)} + k;
    t = std::to_string(n) + (finDePage(t) ? "%" : "");
  }
}

// Returns the last mark numbered at or below the bar, passing over end-of-page marks, or 0. With
// 1, 5, 9%, 9 and bar 7 the result is the second mark, as the next one that counts is 9; with
// `exact` it is 0. A mark numbered `sauter` is not returned.
int32_t Marques::pourMesure(int32_t n, bool exact, int32_t sauter) const {
  const int32_t total = nbre();
  for (int32_t i = 1; i <= total; ++i) {
    const std::string& t = at(i).TexteInscription;
    if (finDePage(t)) continue;
    const int32_t v = numeroInscription(t);
    if (exact ? v != n : v > n) continue;
    int32_t suivante = i + 1;
    while (suivante <= total && finDePage(at(suivante).TexteInscription)) ++suivante;
    if (suivante <= total && numeroInscription(at(suivante).TexteInscription) <= n) continue;
    if (v == sauter) continue;
    return i;
  }
  return 0;
}

int32_t Marques::premiereDePage(int32_t p) const {
  for (int32_t i = 1; i <= nbre(); ++i)
    if (at(i).PageInscription == p) return i;
  return 0;
}

int32_t Marques::derniereDePage(int32_t p) const {
  for (int32_t i = nbre(); i >= 1; --i)
    if (at(i).PageInscription == p) return i;
  return 0;
}

}  // namespace score
