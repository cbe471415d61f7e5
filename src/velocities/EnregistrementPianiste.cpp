#include "velocities/EnregistrementPianiste.h"

#include "velocities/Velocites.h"

namespace velocities {

void EnregistrementPianiste::demarrer() {
}
void EnregistrementPianiste::clic(int index) {
  (void)index;
}
void EnregistrementPianiste::ConvertirLogPianiste() {
}

}  // namespace velocities
