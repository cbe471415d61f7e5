#include "velocities/ZoneVelo.h"

#include "velocities/Velocites.h"

namespace velocities {

void ZoneVelo::entree() {
}

}  // namespace velocities
