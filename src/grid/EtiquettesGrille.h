// The labels beside the work grid, placed as a screen has them.
#pragma once

namespace plat {
class Form;
}

namespace grid {

// The velocities screen's labels under the grid: the message and the
// maximum shown at their places, the place label moved beside them (its
// showing left as it is).
void etiquettesVelocites(plat::Form& f);

}  // namespace grid
