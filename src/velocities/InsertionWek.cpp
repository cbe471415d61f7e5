#include "velocities/InsertionWek.h"

#include "velocities/Velocites.h"

namespace velocities {

void InsertionWek::insererWek() {
}

}  // namespace velocities
