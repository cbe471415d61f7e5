// A small durations table in the work grid, for the grid's tests: rows
// written as (column 1, column 2, column 3) like {"P"}, {"M", "3/4"},
// {"61  Do#5", "240", "240"}, {"!", "1"}.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "common/Numbers.h"
#include "support/PortDoubles.h"
#include "support/TestApp.h"

namespace grid_fixture {

struct Ligne {
  std::string c1, c2 = {}, c3 = {};  // columns left out are empty
};

// `pistes` tracks of `mesures` bars of 3/4, three quarter notes a bar:
// "P", "M" "3/4", then per bar a "!" row labelled with the bar number and
// three notes. Bar m of track p starts at row barre(m, p).
inline std::vector<Ligne> morceau(int mesures, int pistes = 1) {
  std::vector<Ligne> v;
  for (int p = 1; p <= pistes; ++p) {
    v.push_back({"P", std::to_string(p), ""});
    v.push_back({"M", "3/4", ""});
    for (int m = 1; m <= mesures; ++m) {
      v.push_back({"!", std::to_string(m), ""});
      for (int n : {60, 62, 64}) v.push_back({std::to_string(n) + " - C5", "240", "240"});
    }
  }
  return v;
}

// The "!" row of bar m in a track of morceau() that starts at row `debut`.
inline int32_t barre(int m, int32_t debut = 1) { return debut + 2 + (m - 1) * 4; }

// `n` note rows and nothing else.
inline std::vector<Ligne> notes(int n) {
  std::vector<Ligne> v;
  for (int i = 1; i <= n; ++i) v.push_back({std::to_string(60 + i % 12), "240", "240"});
  return v;
}

class GrilleTest : public ::testing::Test {
 protected:
  testing_support::TestApp t;
  app::App& app = *t;
  // What the grid hands to the subsystems it reaches, watched.
  testing_support::PortDoubles doubles{app};
  grid::WorkGrid& g = app.grid;
  plat::GridControl& fg = app.grid.Fg2(0);

  // The durations screen over `lignes`, the full-height grid (25 visible rows).
  void durees(const std::vector<Ligne>& lignes, int ecran = app::EcranDurees) {
    app.screen.set(ecran);
    app.form.ctl("Fg2", 0).r = {0, 0, 7800, 5000};
    app.form.ctl("Picture4").visible = false;
    g.miseEnPlaceDepart();
    g.preparerGrille(ecran == app::EcranVelocites ? 8 : 4);
    remplir(lignes);
    g.CellEntieresFg2_7800();
    g.creerAnneau(app.song.NbreColonnes);
    app.song.ColonneCurseur = 2;
  }

  void remplir(const std::vector<Ligne>& lignes) {
    tl::Song& s = app.song;
    tl::AssurerCapacite(s.table, s.PaliersCapacite, static_cast<int>(lignes.size()));
    int r = 0;
    for (const Ligne& l : lignes) {
      ++r;
      s.table.set(r, 0, std::to_string(r));
      s.table.set(r, 1, l.c1);
      s.table.set(r, 2, l.c2);
      s.table.set(r, 3, l.c3);
    }
    s.NbreLignes = r;
  }

  // Shows the score pane: the grid at half height (13 visible rows).
  void avecPartition() {
    app.form.ctl("Picture4").visible = true;
    app.form.ctl("Fg2", 0).r.height = 4200;
    g.CellEntieresFg2_05();
  }

  int32_t positionner(int32_t row) {
    g.Positionner(row);
    return row;
  }

  // The table row shown in grid row r.
  int32_t affichee(int r) const { return tl::ValInt(app.grid.Fg2(0).TextMatrix(r, 0)); }
};

}  // namespace grid_fixture
