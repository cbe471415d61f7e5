#include "velocities/Conversion.h"

#include "velocities/Velocites.h"

namespace velocities {

void Conversion::mnuMidiClick() {
}

}  // namespace velocities
