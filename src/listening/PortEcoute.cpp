#include "listening/PortEcoute.h"

#include "listening/Ecoute.h"

namespace listening {

// Each entry point is filled by the part that owns it.
void PortEcoute::OuvrirMidDefinitif() { e_.importMidi.OuvrirMidDefinitif(); }
void PortEcoute::ecouteKeyPress(int keyAscii) { (void)keyAscii; }
void PortEcoute::commandesEcoute(int keyCode, int shift) { (void)keyCode, (void)shift; }
void PortEcoute::NiemeF1EecouterDur(int32_t mesure) {
  e_.etat.NumeroMesure = mesure < 1 ? 1 : mesure;
  std::string origine;
  e_.lecteur.NiemeF1EecouterDur(origine);
}
void PortEcoute::optMKeyPress(int keyAscii) { e_.exportMidi.optMKeyPress(keyAscii); }
void PortEcoute::pas() { e_.lecteur.PlayDur(); }

}  // namespace listening
