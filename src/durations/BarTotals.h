// Bar totals and wrong bars on the durations grid: W and Shift+W go to the
// next or previous bar marked "Mes?" and show its total beside the totals of
// one and two bars more; Ctrl+W lists the total of every bar of every track
// in the side list lstBloc.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"

namespace app {
class Context;
}

namespace grid {
class WorkGrid;
}  // namespace grid

namespace durations {

// TotauxMesures[track][bar]: the sum of column 3 over the rows of that bar
// of that track. Sized by the tracks of the table (its "P" rows), so a
// track without a bar line after the last one that has some still fits.
std::vector<std::vector<int64_t>> TotauxMesures(const tl::Song& s);

// The lines of the Ctrl+W list after its three explanation lines: per bar,
// its number on 4 characters, then per track its total on 6 characters and
// two blanks.
std::vector<std::string> lignesTotauxMesures(const std::vector<std::vector<int64_t>>& totaux);

class BarTotals {
 public:
  BarTotals(app::Context& app, grid::WorkGrid& grille);

  // W (and Alt+W): the next bar marked "Mes?" below the cursor.
  void mesureFausseSuivante();
  // Shift+W: the nearest bar marked "Mes?" above the cursor's bar.
  void mesureFaussePrecedente();
  // Ctrl+W: shows the list of bar totals, or hides it when it is shown.
  void listeTotaux();

 private:
  app::Context& app_;
  grid::WorkGrid& grille_;
  // Positions the grid on the row after `barre` and shows the totals when
  // it is marked "Mes?".
  void allerApres(int32_t barre);
};

}  // namespace durations
