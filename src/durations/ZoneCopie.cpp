#include "durations/ZoneCopie.h"

#include "app/Context.h"
#include "durations/Durees.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"

namespace durations {

ZoneCopie::ZoneCopie(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : app_(app), durees_(durees), grille_(grille), touches_(touches) {}

void ZoneCopie::entree() {}

}  // namespace durations
