// Automatic bar lines: after "<", each Enter lays the plain bar lines of the
// cursor's track from the cursor on, from the times to the next onset and
// the time signatures in force, and goes on to the next track.
#pragma once
#include <cstdint>
#include <string>

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace durations {

class Durees;

class BarresAuto {
 public:
  BarresAuto(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches);
  BarresAuto(const BarresAuto&) = delete;
  BarresAuto& operator=(const BarresAuto&) = delete;

  // Enter while "<" is active.
  void entree();

  // The bar length in ticks in force during the walk (-1 before a time
  // signature was met).
  int32_t LongueurMesure = -1;

 private:
  // Ticks of the bar of the time signature "n/d" in column 2; 0 when it
  // gives none (unreadable, or shorter than a tick).
  static int64_t longueurMesure(const std::string& c2);

  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
};

}  // namespace durations
