#include "velocities/Marques.h"

#include "velocities/Velocites.h"

namespace velocities {

void Marques::AfficherArpege() {
}

}  // namespace velocities
