// Ctrl+T on the durations grid: the main note (full length of the trill)
// and the auxiliary note (length of one oscillation) become the alternating
// sequence, pasted through the zone copy.
#pragma once

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace durations {

class ZoneCopie;

class Trille {
 public:
  Trille(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, ZoneCopie& zone);
  Trille(const Trille&) = delete;
  Trille& operator=(const Trille&) = delete;

  void placer();  // Ctrl+T

 private:
  app::Context& app_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  ZoneCopie& zone_;
};

}  // namespace durations
