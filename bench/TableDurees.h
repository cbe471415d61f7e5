// A long durations table for the benchmarks of the "&Velo" conversion and
// its event list.
#pragma once
#include <cstdint>
#include <string>

#include "common/Song.h"

namespace bench_support {

// `pistes` tracks of whole 4/4 bars (nothing for the conversion's checks to
// ask about), about `lignes` rows in all, from row 1: chords, held notes that
// overlap the next onsets, keys struck again, and the same keys in melody
// and accompaniment. The table must hold the rows. Returns the rows written.
inline int32_t remplirDureesPistes(tl::TableGrille& t, int lignes, int pistes) {
  int32_t n = 0;
  auto ligne = [&](std::string a, std::string b, std::string c) {
    ++n;
    t.set(n, 1, std::move(a));
    t.set(n, 2, std::move(b));
    t.set(n, 3, std::move(c));
  };
  const int parPiste = lignes / pistes;
  for (int k = 1; k <= pistes; ++k) {
    const int debut = n;
    ligne("P", std::to_string(k), "");
    ligne("M", "4/4", "");
    ligne("K#2", "", "");
    for (int i = 0; n - debut < parPiste - 6; ++i) {
      ligne("!", "", "");
      const int base = 48 + 5 * (k - 1) + i % 7;
      ligne(std::to_string(base), "480", "");
      ligne(std::to_string(base + 4), ",,,,,,,", "240");
      ligne(std::to_string(base + 7), "600", "240");
      ligne(std::to_string(base + 7), "240", "240");
      ligne(std::to_string(60 + i % 5), "120", "120");
      ligne(std::to_string(62 + i % 3), "120", "120");
    }
  }
  return n;
}

}  // namespace bench_support
