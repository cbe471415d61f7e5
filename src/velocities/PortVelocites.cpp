/*
 * Hands each call arriving through grid::VelocitiesPort straight to the part of Velocites that
 * carries it out (touches, commandes, pedales, ecran or marques), adding no check or state of its
 * own and passing keyCode by reference so that a change to it reaches the caller.
 */
#include "velocities/PortVelocites.h"

#include "velocities/Velocites.h"

namespace velocities {

void PortVelocites::VervolgFg2KeyPressTempo(const std::string& car, int keyAscii) {
  v_.touches.VervolgFg2KeyPressTempo(car, keyAscii);
}
void PortVelocites::SuiteFg2KeyUp(int keyCode, int shift) { v_.commandes.SuiteFg2KeyUp(keyCode, shift); }
void PortVelocites::commandesVelocites(int index, int& keyCode, int shift) {
  v_.commandes.commandesVelocites(index, keyCode, shift);
}
void PortVelocites::pedaleInsert() { v_.pedales.pedaleInsert(); }
void PortVelocites::Decor() { v_.ecran.Decor(); }
void PortVelocites::CompleterLignePed() { v_.pedales.CompleterLignePed(); }
void PortVelocites::SuitePoserPed() { v_.pedales.SuitePoserPed(); }
void PortVelocites::AfficherArpege() { v_.marques.AfficherArpege(); }

}  // namespace velocities
