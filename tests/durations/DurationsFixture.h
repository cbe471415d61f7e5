// Songs for the durations tests: rows written as (column 1, column 2,
// column 3), as the grid's fixtures write them, put into a tl::Song.
#pragma once
#include <string>
#include <vector>

#include "common/Song.h"
#include "grid/GridFixture.h"

namespace dur_test {

using grid_fixture::Ligne;

inline void remplir(tl::Song& s, const std::vector<Ligne>& lignes) {
  tl::AssurerCapacite(s.table, s.PaliersCapacite, static_cast<int>(lignes.size()));
  int32_t r = 0;
  for (const Ligne& l : lignes) {
    ++r;
    s.table.set(r, 0, std::to_string(r));
    s.table.set(r, 1, l.c1);
    s.table.set(r, 2, l.c2);
    s.table.set(r, 3, l.c3);
  }
  s.NbreLignes = r;
  s.LigneCurseur = 1;
}

// Column `col` of rows 1..NbreLignes.
inline std::vector<std::string> colonne(const tl::Song& s, int col) {
  std::vector<std::string> v;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back(s.table.get(r, col));
  return v;
}

// The rows as (column 1, column 2, column 3).
inline std::vector<std::vector<std::string>> lignes(const tl::Song& s) {
  std::vector<std::vector<std::string>> v;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) v.push_back({s.table.get(r, 1), s.table.get(r, 2), s.table.get(r, 3)});
  return v;
}

// A note row of one quarter: its own duration and the time to the next onset.
inline Ligne noire(int note = 60) { return {std::to_string(note) + " - C5", "240", "240"}; }

// Tracks whose bars open with the given bar lines ("!", "!?", "!!", "!<>"
// ...), each bar holding one note: "P", "M" 3/4, then the bars.
inline std::vector<Ligne> pistes(const std::vector<std::vector<std::string>>& barres) {
  std::vector<Ligne> v;
  for (const auto& piste : barres) {
    v.push_back({"P", "", ""});
    v.push_back({"M", "3/4", ""});
    for (const std::string& b : piste) {
      v.push_back({b, "", ""});
      v.push_back(noire());
    }
  }
  return v;
}

// Column 2 of the bar lines of track `piste` (from 1).
inline std::vector<std::string> etiquettesPiste(const tl::Song& s, int piste) {
  std::vector<std::string> v;
  int p = 0;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& c1 = s.table.get(r, 1);
    if (c1 == "P")
      ++p;
    else if (p == piste && !c1.empty() && c1[0] == '!')
      v.push_back(s.table.get(r, 2));
  }
  return v;
}

}  // namespace dur_test
