#include "velocities/Arpeges.h"

#include "velocities/Velocites.h"

namespace velocities {

void Arpeges::F3Arpege(int shift) {
  (void)shift;
}
void Arpeges::SupprimerArpege() {
}
void Arpeges::RestaurerArpege() {
}
void Arpeges::PlacerJJenKKSupprArpege(int32_t jj, int32_t kk) {
  (void)jj, (void)kk;
}

}  // namespace velocities
