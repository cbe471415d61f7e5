#include "durations/BarresAuto.h"

#include "app/Context.h"
#include "durations/Durees.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"

namespace durations {

BarresAuto::BarresAuto(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : app_(app), durees_(durees), grille_(grille), touches_(touches) {}

void BarresAuto::entree() {}

}  // namespace durations
