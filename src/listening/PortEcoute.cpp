#include "listening/PortEcoute.h"

#include "listening/Ecoute.h"

namespace listening {

// Each entry point is filled by the part that owns it.
void PortEcoute::OuvrirMidDefinitif() {}
// --- l-ecran: the listen grid's keys ---
void PortEcoute::ecouteKeyPress(int keyAscii) { e_.ecran.touches.KeyPress(keyAscii); }
void PortEcoute::commandesEcoute(int keyCode, int shift) { e_.ecran.touches.KeyUp(keyCode, shift); }
// --- end l-ecran ---
void PortEcoute::NiemeF1EecouterDur(int32_t mesure) { (void)mesure; }
void PortEcoute::optMKeyPress(int keyAscii) { (void)keyAscii; }
void PortEcoute::pas() {}

}  // namespace listening
