#include "durations/ReculerMouK.h"

#include "app/Context.h"
#include "grid/WorkGrid.h"

namespace durations {

void ReculerMouK(app::Context& app, grid::WorkGrid& grille, int32_t& n) { (void)app, (void)grille, (void)n; }

}  // namespace durations
