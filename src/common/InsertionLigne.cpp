/*
 * Opens an empty row in the song table by moving the rows from that point down and clearing the
 * one left behind.
 */
#include "common/InsertionLigne.h"

#include <algorithm>
#include <utility>

namespace tl {

void insererLigneVide(Song& s, int32_t ligne, std::vector<std::string>* parLigne) {
  const int32_t n = s.NbreLignes;
  ligne = std::clamp(ligne, 1, n + 1);
  // Row n + 1 must exist before the move, since decalerLignes does nothing when the target passes
  // the table's end.
  AssurerCapacite(s.table, s.PaliersCapacite, n + 1);
  const int cols = std::min(3, s.table.columns() - 1);
  s.table.decalerLignes(ligne, n, 1, cols);
  for (int c = 1; c <= cols; ++c) s.table.cell(ligne, c).clear();
  if (parLigne) {
    auto& v = *parLigne;
    if (v.size() < static_cast<size_t>(n) + 2) v.resize(static_cast<size_t>(n) + 2);
    for (int32_t t = n; t >= ligne; --t) std::swap(v[static_cast<size_t>(t) + 1], v[static_cast<size_t>(t)]);
    v[static_cast<size_t>(ligne)].clear();
  }
  s.ColonneCurseur = 1;
  s.NbreLignes = n + 1;
  s.table.cell(n + 1, 0) = std::to_string(n + 1);
  s.Modifie = true;
}

}  // namespace tl
