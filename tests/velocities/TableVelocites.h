// A velocity table put on the velocities screen of the App as it is wired,
// for the tests of the velocities grid.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/App.h"
#include "grid/GridKeys.h"

namespace velo_test {

// Columns 1 to 7: Piste, Fct, Note, Velo%, Durée, Velo, Tempo.
using Rangee = std::array<std::string, 7>;

// The screen laid out, `rows` in the song table with empty marks, the grid
// filled and the undo ring holding it. The cursor is left to the caller.
inline void remplirTableVelocites(app::App& a, const std::vector<Rangee>& rows) {
  tl::Song& s = a.song;
  grid::WorkGrid& g = a.grid;
  a.screen.set(app::EcranVelocites);
  a.form.ctl("Fg2", 0).r = {0, 0, 7800, 6000};
  a.form.ctl("Picture4").visible = false;
  g.miseEnPlaceDepart();
  g.preparerGrille(8);
  if (s.table.columns() < 8) s.table.setColumns(8);
  tl::AssurerCapacite(s.table, s.PaliersCapacite, static_cast<int>(rows.size()) + 2);
  int32_t r = 0;
  for (const Rangee& l : rows) {
    ++r;
    s.table.set(r, 0, std::to_string(r));
    for (int c = 1; c <= 7; ++c) s.table.set(r, c, l[static_cast<size_t>(c - 1)]);
  }
  s.NbreLignes = r;
  s.MarquesLigne.assign(static_cast<size_t>(r) + 2, "");
  a.form.ctl("lstFct").items = grid::listeFonctions("Tapez +/-, puis Enter");
  g.CellEntieresFg2_7800();
  g.creerAnneau(8);
  a.form.ctl("Fg2", 0).visible = true;
}

// The same, with a route of the table's one phrase played once, track 1 the
// reference, and the work named `nom` (as a *.Wek opened names it).
inline void remplirTableUnePhrase(app::App& a, const std::vector<Rangee>& rows, const std::string& nom) {
  remplirTableVelocites(a, rows);
  tl::Song& s = a.song;
  s.ListeParcours.assign(2, "");
  s.DebutPhrases.assign(2, 0);
  s.ListeParcours[1] = "1";
  s.NbreParcours = 1;
  s.PisteReference = 1;
  a.NomFichier = nom;
}

}  // namespace velo_test
