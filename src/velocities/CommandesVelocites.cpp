#include "velocities/CommandesVelocites.h"

#include "velocities/Velocites.h"

namespace velocities {

void CommandesVelocites::commandesVelocites(int index, int& keyCode, int shift) {
  (void)index, (void)keyCode, (void)shift;
}
void CommandesVelocites::SuiteFg2KeyUp(int keyCode, int shift) {
  (void)keyCode, (void)shift;
}

}  // namespace velocities
