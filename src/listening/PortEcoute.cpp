/*
 * Passes calls from the main window, the work grid and the tick on to the parts of Ecoute that do
 * the work, keeping no state of its own.
 */
#include "listening/PortEcoute.h"

#include "context/Context.h"
#include "listening/Ecoute.h"

namespace listening {

void PortEcoute::OuvrirMidDefinitif() { e_.importMidi.OuvrirMidDefinitif(); }
void PortEcoute::fermeture() {
  // Playback and the MIDI input screen are tested separately, so closing can end either or both.
  if (e_.etat.EnLecture) e_.lecteur.arreter();
  if (e_.app.screen.EcranCourant == app::EcranEcouteMidiIn) e_.midiIn.quitter();
}
void PortEcoute::ecouteKeyPress(int keyAscii) { e_.ecran.touches.KeyPress(keyAscii); }
void PortEcoute::commandesEcoute(int keyCode, int shift) { e_.ecran.touches.KeyUp(keyCode, shift); }
void PortEcoute::NiemeF1EecouterDur(int32_t mesure) {
  // Bars count from 1, so 0 or a negative number becomes bar 1.
  e_.etat.NumeroMesure = mesure < 1 ? 1 : mesure;
  std::string origine;
  e_.lecteur.NiemeF1EecouterDur(origine);
}
void PortEcoute::optMKeyPress(int keyAscii) { e_.exportMidi.optMKeyPress(keyAscii); }
void PortEcoute::pas() { e_.lecteur.PlayDur(); }

}  // namespace listening
