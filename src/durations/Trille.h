// Ctrl+T on the durations grid: the main note (full length of the trill)
// and the auxiliary note (length of one oscillation) become the alternating
// sequence, pasted through the zone copy.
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

class TouchesDurees;
class ZoneCopie;

class Trille {
 public:
  // `durees`: Enter (the paste through the zone copy), the bar check and the
  // move on to the next row to time.
  Trille(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, ZoneCopie& zone, TouchesDurees& durees);
  Trille(const Trille&) = delete;
  Trille& operator=(const Trille&) = delete;

  void placer();  // Ctrl+T

  // The usable small values near a trill of `q` notes over the full length
  // N: "L2  -  L1  -  H1  -  H2", each only when above 0 (empty when none).
  static std::string valeursProches(int64_t N, int64_t q);

 private:
  void coller(int32_t premiere, int32_t derniere, int32_t destination, int64_t copies);

  app::Context& app_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  ZoneCopie& zone_;
  TouchesDurees& durees_;
};

}  // namespace durations
