#include "notepad/LigneVelo.h"

#include <algorithm>
#include <climits>

#include "common/Numbers.h"
#include "common/Text.h"

namespace notepad {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// The digits at `i`, as a number within 32 bits (larger counts stop at the
// largest), `i` moved past them.
int32_t lireNombre(std::string_view t, size_t& i) {
  int64_t v = 0;
  while (i < t.size() && chiffre(t[i])) {
    v = std::min<int64_t>(v * 10 + (t[i] - '0'), INT32_MAX);
    ++i;
  }
  return static_cast<int32_t>(v);
}

// The suffix after a value; false when it is none of the known forms.
bool lireSuffixe(std::string_view s, LigneVelo& l) {
  if (s.empty()) return true;
  if (s == "<" || s == ">") {
    l.rampe = true;
    return true;
  }
  if (s[0] != '/') return false;
  l.accent = true;
  s.remove_prefix(1);
  // "/<N" is "/N<".
  if (!s.empty() && (s[0] == '<' || s[0] == '>')) {
    l.rampe = true;
    s.remove_prefix(1);
    if (s.empty()) return true;
    size_t i = 0;
    l.piste = lireNombre(s, i);
    return i > 0 && i == s.size();
  }
  size_t i = 0;
  l.piste = lireNombre(s, i);
  if (i == s.size()) return true;
  if (i > 0 && i + 1 == s.size() && (s[i] == '<' || s[i] == '>')) {
    l.rampe = true;
    return true;
  }
  return false;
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
  int32_t n = lireNombre(t, i);
  if (i < t.size() && t[i] == ';') {
    ++i;
    if (i >= t.size() || !chiffre(t[i])) return erreur();
    l.redemarrage = n;
    n = lireNombre(t, i);
  }
  l.mesure = n;
  if (i < t.size() && t[i] == ',') {
    ++i;
    if (i >= t.size() || !chiffre(t[i])) return erreur();
    l.occurrence = lireNombre(t, i);
    if (i >= t.size() || t[i] != '*') return erreur();
  }
  if (i >= t.size() || t[i] != '*') return erreur();
  ++i;
  if (i < t.size() && t[i] == '-') {
    l.depuisFin = true;
    ++i;
  }
  if (i >= t.size() || !chiffre(t[i])) return l;  // ignored
  l.duree = lireNombre(t, i);
  if (l.duree == 0) return erreur();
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
  const double v = std::clamp<double>(tl::Val(t.substr(i, fin - i)), INT32_MIN, INT32_MAX);
  l.valeur = std::to_string(static_cast<int32_t>(v));
  l.suite = std::string(t.substr(fin));
  if (!lireSuffixe(l.suite, l)) {
    LigneVelo ignoree;
    return ignoree;
  }
  l.issue = LigneVelo::Valeur;
  return l;
}

}  // namespace notepad
