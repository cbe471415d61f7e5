#include "pitch/EcranPiano.h"

#include "app/Context.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"

namespace pitch {

void EcranPiano::DemarrerEncodagePiano() { app_.svc.dialogs.beep(); }
void EcranPiano::EcranPiano_() {}
void EcranPiano::AfficherEndroitPiano() {}
void EcranPiano::remplirListePistes(int choisie) { (void)choisie; }
void EcranPiano::lstListeClick() {}
void EcranPiano::optPisteViergeMouseDown() {}
void EcranPiano::optContinuerPisteClick() {}

}  // namespace pitch
