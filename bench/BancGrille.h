// What the grid benchmarks share: the durations screen with its work grid
// laid out, and a song table written row by row.
#pragma once
#include <cstdint>
#include <string>

#include "support/TestApp.h"

namespace bench_support {

// A song table made for `lignes` rows, as a file of that many rows is read
// into a new one: the capacity steps that hold them, not the 80,000 rows a
// song starts with, so that a short table's figures are those of a short
// table.
inline void tableDeTaille(tl::Song& s, int lignes) {
  tl::TableGrille taille(0, 1);
  s.PaliersCapacite = 1;
  tl::AssurerCapacite(taille, s.PaliersCapacite, lignes);
  s.table.create(taille.upperRow(), s.table.columns());
}

// The durations screen with the work grid laid out, and a table made for
// `lignes` rows.
inline void ecranDurees(app::App& app, int lignes) {
  app.screen.set(app::EcranDurees);
  app.form.ctl("Fg2", 0).r = {0, 0, 7800, 5000};
  app.grid.miseEnPlaceDepart();
  app.grid.preparerGrille(4);
  tableDeTaille(app.song, lignes);
}

// Row `r` of the table: its number, then columns 1 to 3.
inline void ecrireLigne(tl::Song& s, int32_t r, const std::string& c1, const std::string& c2, const std::string& c3) {
  s.table.set(r, 0, std::to_string(r));
  s.table.set(r, 1, c1);
  s.table.set(r, 2, c2);
  s.table.set(r, 3, c3);
}

}  // namespace bench_support
