#include "velocities/Pedales.h"

#include "velocities/Velocites.h"

namespace velocities {

void Pedales::pedaleInsert() {
}
void Pedales::CompleterLignePed() {
}
void Pedales::SuitePoserPed() {
}
void Pedales::Inserer_Tempo() {
}
void Pedales::VerifierToutGesloten(int32_t& ligne) {
  (void)ligne;
}

}  // namespace velocities
