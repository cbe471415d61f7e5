#include "velocities/Marques.h"

#include <algorithm>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/WorkGrid.h"
#include "velocities/TouchesVelocites.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

constexpr int kColonneDuree = 5;

bool contient(const std::string& m, const char* code) { return m.find(code) != std::string::npos; }

// Marks of the older form whose arpeggios this display does not follow.
bool formeAncienne(const std::string& m) {
  return contient(m, "h") || contient(m, "t") || m == "db" || m == "b" || m == "fb";
}

}  // namespace

void Marques::AfficherArpege() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  plat::GridControl& fg = g.Fg2(0);
  // The grid's own events stay quiet while the styles change.
  const bool occupee = g.GrilleOccupee();
  const bool peinture = g.PeintureGrilleEnCours();
  g.setGrilleOccupee(true);
  g.setPeintureGrilleEnCours(true);
  if (g.LigneArpegeAffichee() <= s.NbreLignes && fg.Cols() > kColonneDuree) afficherStyles();
  g.setGrilleOccupee(occupee);
  g.setPeintureGrilleEnCours(peinture);
}

void Marques::afficherStyles() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  plat::GridControl& fg = g.Fg2(0);

  const int rangees = std::min(g.NbreRangeesVisibles() + 6, fg.Rows() - 1);
  // The styles of the rows shown before go (all of them: the grid keeps
  // its fonts when it is cleared for another table).
  for (int i = 1; i <= rangees; ++i) {
    plat::GridCell& cell = fg.cellAt(i, kColonneDuree);
    cell.italic = cell.strike = cell.underline = false;
  }
  // The marks as shown, copied into the second list; not again while
  // neither list was written and the rows are as many.
  const tl::TextesParLigne& marques = s.MarquesLigne;
  tl::TextesParLigne& deuxieme = v_.etat.MarquesLigne2;
  const size_t n = std::min(marques.size(), static_cast<size_t>(std::max(s.NbreLignes, 0)) + 1);
  if (copie_.n != n || copie_.marques != marques.version() || copie_.deuxieme != deuxieme.version()) {
    if (deuxieme.size() < n) deuxieme.resize(n);
    for (size_t r = 1; r < n; ++r)
      if (deuxieme.lignes()[r] != marques[r]) deuxieme[r] = marques[r];
    copie_ = {n, marques.version(), deuxieme.version()};
  }

  for (int i = 1; i <= rangees; ++i) {
    const int32_t r = tl::ValInt(fg.TextMatrix(i, 0));
    if (r < 1 || r > s.NbreLignes || static_cast<size_t>(r) >= marques.size()) continue;
    const std::string& m = marques[static_cast<size_t>(r)];
    if (m.empty()) continue;
    if (formeAncienne(m)) break;
    plat::GridCell& cell = fg.cellAt(i, kColonneDuree);
    if ((contient(m, "u") && !contient(m, "h")) || contient(m, "@")) cell.strike = true;
    if (contient(m, "f") || contient(m, "k")) cell.underline = true;
    if (contient(m, "pg")) {
      if (m == "pg1") {
        cell.strike = true;
        cell.italic = true;
      } else if (m == "pg3") {
        cell.underline = true;
      } else {
        cell.italic = true;
      }
    }
    if (contient(m, "so")) cell.italic = true;
  }
  fg.repaint();
}

// --- Gradual changes kept across a rewrite -------------------------------------------

namespace {

constexpr int kColonnesGraduelles[] = {6, 4, 7};

bool graduelle(const std::string& cell) { return tl::trim(cell) == ">"; }

// Whether cell (r, c) holds a value that a gradual change joins: a positive
// Velo or Tempo, a nonzero accent (a time signature's numerator counts).
bool estValeur(const tl::Song& s, int32_t r, int c) {
  const double v = tl::Val(s.table.get(r, c));
  return c == 4 ? v != 0 : v > 0;
}

// A key signature (or a free text) in Velo%: no gradual change writes it.
bool intouchable(const tl::Song& s, int32_t r, int c) {
  return c == 4 && veloPctReserve(s.table.get(r, 2)) && !estValeur(s, r, c);
}

}  // namespace

void Marques::MarquerGraduels(int32_t a, int32_t b) {
  tl::Song& s = v_.app.song;
  a = std::max<int32_t>(a, 1);
  b = std::min(b, s.NbreLignes);
  // The neighbour of row r in column c: a key signature between a value
  // and its ramp is passed over, as the walks pass it.
  auto voisine = [&](int32_t r, int c, int sens) {
    int32_t k = r + sens;
    while (k >= 1 && k <= s.NbreLignes && intouchable(s, k, c)) k += sens;
    return k;
  };
  for (int32_t r = a; r <= b; ++r) {
    for (int c : kColonnesGraduelles) {
      if (!estValeur(s, r, c)) continue;
      std::string suffixe;
      const int32_t dessus = voisine(r, c, -1), dessous = voisine(r, c, 1);
      if (dessus >= 1 && graduelle(s.table.get(dessus, c))) suffixe += 'r';
      if (dessous <= s.NbreLignes && graduelle(s.table.get(dessous, c))) suffixe += 'v';
      if (!suffixe.empty()) s.table.set(r, c, std::to_string(tl::ValInt(s.table.get(r, c))) + suffixe);
    }
  }
}

void Marques::RebatirGraduels(int32_t de, int32_t a) {
  tl::Song& s = v_.app.song;
  de = std::max<int32_t>(de, 1);
  a = std::min(a, s.NbreLignes);
  auto ecrire = [&](int32_t k, int c, bool rampe) {
    if (intouchable(s, k, c)) return;
    const std::string_view avant = tl::trim(s.table.get(k, c));
    if (rampe ? avant == ">" : (avant == "0" || avant.empty())) return;
    s.table.set(k, c, rampe ? ">" : "0");
  };
  for (int32_t r = de; r <= a; ++r) {
    for (int c : kColonnesGraduelles) {
      if (!estValeur(s, r, c)) continue;
      const std::string texte(tl::trim(s.table.get(r, c)));
      const bool finit = texte.find('r') != std::string::npos;
      const bool commence = texte.find('v') != std::string::npos;
      for (int32_t k = r - 1; k > 1 && !estValeur(s, k, c); --k) ecrire(k, c, finit);
      for (int32_t k = r + 1; k < s.NbreLignes && !estValeur(s, k, c); ++k) ecrire(k, c, commence);
      if (finit || commence) s.table.set(r, c, std::to_string(tl::ValInt(texte)));
    }
  }
}

}  // namespace velocities
