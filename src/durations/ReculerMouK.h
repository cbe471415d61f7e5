// After bars were repeated at the cursor, the time- and key-signature rows
// that follow it in its track move back by as many bars.
#pragma once
#include <cstdint>

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
}

namespace durations {

// Moves every "M" and "K" row after the cursor, up to the end of its track,
// back by `n` bars (on the durations table).
void ReculerMouK(app::Context& app, grid::WorkGrid& grille, int32_t& n);

}  // namespace durations
