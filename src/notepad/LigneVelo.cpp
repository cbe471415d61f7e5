/*
 * Reads one line from left to right with a single index and fills a LigneVelo, without looking at
 * the song. The result starts as Ignoree, so a plain early return means ignored, while a broken
 * position or a number too large gives Erreur. "2;5*-1=10/2<" gives restart 2, bar 5, duration 1
 * from the end, value "10", and an accent on track 2 with a ramp.
 */
#include "notepad/LigneVelo.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "common/Numbers.h"
#include "common/Text.h"

namespace notepad {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The digits at `i`, `i` moved past them; nothing when the number does not
// fit in 32 bits (such a number is refused, never cut down).
std::optional<int32_t> lireNombre(std::string_view t, size_t& i) {
  int64_t v = 0;
  bool trop = false;
  while (i < t.size() && chiffre(t[i])) {
    v = v * 10 + (t[i] - '0');
    if (v > INT32_MAX) {
      trop = true;
      // Back to 0 so that the remaining digits, still read to move `i` past them, cannot overflow
      // v.
      v = 0;
    }
    ++i;
  }
  if (trop) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Inconnu makes the whole line ignored, TropLong makes it an error.
enum class Suffixe { Connu, Inconnu, TropLong };

// The suffix after a value.
Suffixe lireSuffixe(std::string_view s, LigneVelo& l) {
  if (s.empty()) return Suffixe::Connu;
  if (s == "<" || s == ">") {
    l.rampe = true;
    return Suffixe::Connu;
  }
  if (s[0] != '/') return Suffixe::Inconnu;
  l.accent = true;
  s.remove_prefix(1);
  // "/<N" is "/N<".
  if (!s.empty() && (s[0] == '<' || s[0] == '>')) {
    l.rampe = true;
    s.remove_prefix(1);
    if (s.empty()) return Suffixe::Connu;
  }
  size_t i = 0;
  // No digits leave track 0, which means all the notes of the chord.
  const std::optional<int32_t> piste = lireNombre(s, i);
  if (!piste) return Suffixe::TropLong;
  l.piste = *piste;
  if (i == s.size()) return Suffixe::Connu;
  // "/2<" ends here; "/<2<" is unknown, its ramp being already given.
  if (!l.rampe && i > 0 && i + 1 == s.size() && (s[i] == '<' || s[i] == '>')) {
    l.rampe = true;
    return Suffixe::Connu;
  }
  return Suffixe::Inconnu;
}

}  // namespace

LigneVelo analyserLigneVelo(std::string_view t) {
  LigneVelo l;
  auto erreur = [&l] {
    l.issue = LigneVelo::Erreur;
    return l;
  };
  size_t i = 0;
  if (i >= t.size() || !chiffre(t[i])) return erreur();
  std::optional<int32_t> n = lireNombre(t, i);
  if (!n) return erreur();
  // The first number is the bar unless ";" follows: in "2;5*" it becomes the restart and 5 the
  // bar.
  if (i < t.size() && t[i] == ';') {
    ++i;
    if (i >= t.size() || !chiffre(t[i])) return erreur();
    l.redemarrage = *n;
    n = lireNombre(t, i);
    if (!n) return erreur();
  }
  l.mesure = *n;
  if (i < t.size() && t[i] == ',') {
    ++i;
    if (i >= t.size() || !chiffre(t[i])) return erreur();
    const std::optional<int32_t> k = lireNombre(t, i);
    if (!k) return erreur();
    l.occurrence = *k;
    if (i >= t.size() || t[i] != '*') return erreur();
  }
  if (i >= t.size() || t[i] != '*') return erreur();
  ++i;
  if (i < t.size() && t[i] == '-') {
    l.depuisFin = true;
    ++i;
  }
  if (i >= t.size() || !chiffre(t[i])) return l;  // ignored
  const std::optional<int32_t> d = lireNombre(t, i);
  // Durations count from 1, so 0 names none.
  if (!d || *d == 0) return erreur();
  l.duree = *d;
  if (i >= t.size() || t[i] != '=') return l;  // ignored
  ++i;
  if (i < t.size() && (t[i] == 'w' || t[i] == 'W')) {
    l.issue = LigneVelo::Arpege;
    l.valeur = tl::lowerAscii(std::string(t.substr(i)));
    l.suite = l.valeur;
    return l;
  }
  size_t fin = i;
  while (fin < t.size() && (chiffre(t[fin]) || t[fin] == '-')) ++fin;
  const double v = tl::Val(t.substr(i, fin - i));
  // Tested before the cast, which is undefined for a double outside the 32-bit range.
  if (v < INT32_MIN || v > INT32_MAX) return erreur();
  l.valeur = std::to_string(static_cast<int32_t>(v));
  l.suite = std::string(t.substr(fin));
  switch (lireSuffixe(l.suite, l)) {
    case Suffixe::Connu: break;
    // A fresh result, since lireSuffixe may already have set the accent, ramp or track.
    case Suffixe::Inconnu: return LigneVelo{};
    case Suffixe::TropLong: return erreur();
  }
  l.issue = LigneVelo::Valeur;
  return l;
}

}  // namespace notepad
