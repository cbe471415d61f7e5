// Gradual changes (">" in Velo%, Velo, Tempo) kept across a rewrite of a
// stretch of rows: the values that end or begin a ramp are tagged before the
// rows move, and the ">" cells are rebuilt from the tags afterwards.
#pragma once
#include <cstdint>

namespace tl {
struct Song;
}

namespace velocities {

// Tags the values of rows a..b: "r" when the cell above is ">", "v" when the
// cell below is. A tagged value still reads as its number.
void marquerRampes(tl::Song& s, int32_t a, int32_t b);
// Rebuilds the ">" cells around the tagged values of rows a..b (the walks
// reach the nearest values outside) and removes the tags.
void reconstruireRampes(tl::Song& s, int32_t a, int32_t b);

}  // namespace velocities
