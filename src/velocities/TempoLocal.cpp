#include "velocities/TempoLocal.h"

#include "velocities/Velocites.h"

namespace velocities {

void TempoLocal::AppliquerTempoLocal() {
}
void TempoLocal::CalculerVeloCrescendo() {
}
void TempoLocal::CompterNotesRallTempoLocal(int k) {
  (void)k;
}

}  // namespace velocities
