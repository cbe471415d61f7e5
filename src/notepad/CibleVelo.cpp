#include "notepad/CibleVelo.h"

#include <string>
#include <string_view>

#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"

namespace notepad {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Whether `texte` holds `prefixe` followed by the number n (and no further
// digit: "/1" is not found in "/12").
bool contientNombre(std::string_view texte, std::string_view prefixe, int32_t n) {
  const std::string motif = std::string(prefixe) + std::to_string(n);
  for (size_t p = texte.find(motif); p != std::string_view::npos; p = texte.find(motif, p + 1)) {
    const size_t fin = p + motif.size();
    if (fin >= texte.size() || !chiffre(texte[fin])) return true;
  }
  return false;
}

class Recherche {
 public:
  Recherche(const tl::Song& s, const LigneVelo& l) : s_(s), l_(l), n_(s.NbreLignes) {}

  int32_t cible() {
    const int32_t barre = chercherBarre();
    if (barre < 1) return -1;
    return l_.depuisFin ? depuisLaFin(barre) : depuisLeDebut(barre);
  }

 private:
  const std::string& marque(int32_t r) const {
    static const std::string vide;
    return r >= 0 && static_cast<size_t>(r) < s_.MarquesLigne.size() ? s_.MarquesLigne[static_cast<size_t>(r)] : vide;
  }
  bool a(int32_t r, std::string_view m) const { return marque(r).find(m) != std::string::npos; }
  bool barre(int32_t r) const { return ligneBarre(s_, r); }
  bool temps(int32_t r) const { return ligneTemps(s_, r); }
  bool note(int32_t r) const { return ligneNote(s_, r); }
  // Inside an arpeggio, before its chord: the notes spread out.
  bool dansArpege(int32_t r) const { return a(r, "fh") || (a(r, "h") && !a(r, "uh")); }

  int32_t chercherBarre() const {
    for (int32_t r = 1; r <= n_; ++r) {
      if (!barre(r)) continue;
      const std::string etiquette = tl::withoutBlanks(s_.table.get(r, 3));
      if (l_.redemarrage != 0 && !contientNombre(etiquette, "!!", l_.redemarrage)) continue;
      if (l_.occurrence != 0 && !contientNombre(etiquette, "-", l_.occurrence)) continue;
      if (contientNombre(etiquette, "/", l_.mesure)) return r;
    }
    return -1;
  }

  // Up to the row that ends the instant before `x` (x itself when it is a
  // bar line).
  int32_t monter(int32_t x) const {
    if (barre(x)) return x;
    for (int32_t r = x - 1; r >= 1; --r)
      if (barre(r) || temps(r)) return r;
    return 1;
  }
  // Down to the next note, timed row or bar line; past the table: n + 1.
  int32_t descendre(int32_t x) const {
    int32_t r = x + 1;
    while (r <= n_ && !note(r) && !temps(r) && !barre(r)) ++r;
    return r;
  }
  // Up from x to the first row whose marks hold `m`; -1 when a bar line or
  // row 1 comes first.
  int32_t monterJusqua(int32_t x, std::string_view m) const {
    for (int32_t r = x; r >= 1; --r) {
      if (a(r, m)) return r;
      if (barre(r) || r == 1) return -1;
    }
    return -1;
  }
  // The first note of the chord that sounds at the instant ending on r.
  int32_t accordDe(int32_t r) const {
    const int32_t c = descendre(monter(r));
    return c > n_ || barre(c) ? -1 : c;
  }

  bool compte(int32_t r) const {
    if (!temps(r)) return false;
    if (a(r, "h") && !a(r, "fh") && !a(r, "uh")) return false;
    if ((a(r, "pg") || a(r, "so")) && !a(r, "fh") && !a(r, "uh") && !a(r, "h") && !a(r, "f") && !a(r, "u") &&
        !a(r, "k") && !a(r, "@"))
      return false;
    return true;
  }

  int32_t depuisLeDebut(int32_t debut) const {
    int32_t compte_ = 0, r = debut + 1;
    for (; r <= n_ && !barre(r); ++r) {
      if (compte(r) && ++compte_ == l_.duree) {
        int32_t c = accordDe(r);
        if (c > 0 && a(c, "h")) {
          c = monterJusqua(c, "dh");
          if (c > 0 && barre(c)) c = -1;
        }
        return c;
      }
      if (r == n_) break;
    }
    // D beyond the bar's durations: from its last row.
    int32_t x = std::min(r, n_) - 1;
    for (int32_t tour = 0; tour <= n_ && x >= 1; ++tour) {
      if (dansArpege(x)) return monterJusqua(x, "dh");
      if ((a(x, "f") || a(x, "k") || a(x, "pg") || a(x, "so")) && !a(x, "u") && !a(x, "@")) {
        int32_t u = x;
        while (u > 1 && !barre(u) && !a(u, "u") && !a(u, "@")) --u;
        int32_t p = u;
        while (p < n_ && !barre(p) && !a(p, "pg") && !a(p, "so")) ++p;
        if (barre(p) || p == 1) return -1;
        if (!temps(p) && !barre(p)) {
          x = p - 1;
          continue;
        }
        return p;
      }
      return accordDe(x);
    }
    return -1;
  }

  int32_t depuisLaFin(int32_t debut) const {
    int32_t fin = debut + 1;
    while (fin <= n_ && !barre(fin)) ++fin;
    int32_t compte_ = 0, r = fin;
    while (--r > debut && r >= 1) {
      if (dansArpege(r)) {
        r = monterJusqua(r, "dh");
        if (r < 1) return -1;
      }
      if (temps(r) && ++compte_ == l_.duree) break;
    }
    if (compte_ < l_.duree || r <= debut) return -1;
    // The chord at that duration; a bar line there: the row itself.
    int32_t haut = r - 1;
    while (haut > 1 && !temps(haut) && !barre(haut)) --haut;
    int32_t c = haut + 1;
    while (c <= n_ && !note(c) && !barre(c)) ++c;
    return c > n_ || barre(c) ? r : c;
  }

  const tl::Song& s_;
  const LigneVelo& l_;
  const int32_t n_;
};

}  // namespace

bool ligneBarre(const tl::Song& s, int32_t r) { return tl::startsWithTrimmed(s.table.get(r, 2), "F1E"); }

bool ligneTemps(const tl::Song& s, int32_t r) {
  return tl::Val(s.table.get(r, 5)) > 0 && tl::trim(s.table.get(r, 2)) != "FMes";
}

bool ligneNote(const tl::Song& s, int32_t r) {
  const std::string_view f = tl::trim(s.table.get(r, 2));
  return f == "FM" || f == "FM+" || f == "FA" || f == "FA+" || f == "FA-";
}

int32_t chercherCibleVelo(const tl::Song& s, const LigneVelo& l) {
  if (l.duree < 1) return -1;
  return Recherche(s, l).cible();
}

}  // namespace notepad
