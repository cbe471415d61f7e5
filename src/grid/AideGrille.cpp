// The key-help label beside the durations grid.
#include "context/Context.h"
#include "grid/WorkGrid.h"

namespace grid {

plat::Control& WorkGrid::labelAideGrille() {
  plat::Control& l = app_.form.ctl("lblLabel", 0);
  l.r = {100, 5000, 5650, 6900};
  l.border = false;
  l.bold = false;
  l.backColor = plat::kWindowColour;
  l.foreColor = plat::kBlack;
  l.fontSize = app_.taille(7, 1);
  l.alignment = 0;
  return l;
}

}  // namespace grid
