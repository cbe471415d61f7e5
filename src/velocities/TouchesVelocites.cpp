#include "velocities/TouchesVelocites.h"

#include "velocities/Velocites.h"

namespace velocities {

void TouchesVelocites::VervolgFg2KeyPressTempo(const std::string& car, int keyAscii) {
  (void)car, (void)keyAscii;
}

}  // namespace velocities
