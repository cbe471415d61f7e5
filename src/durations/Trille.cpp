#include "durations/Trille.h"

#include "app/Context.h"
#include "durations/ZoneCopie.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"

namespace durations {

Trille::Trille(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, ZoneCopie& zone)
    : app_(app), grille_(grille), touches_(touches), zone_(zone) {}

void Trille::placer() {}

}  // namespace durations
