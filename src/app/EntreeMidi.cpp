// MIDI input as the main window sees it: one handler for every message,
// dispatched by screen, and the stop, start and unsaved-work question the
// piano screens share.
#include "app/App.h"
#include "app/QuestionEnregistrer.h"

namespace app {

void App::messageEntreeMidi(int statut, int d1, int d2) {
  const int e = screen.EcranCourant;
  // A real pianist is logged whether or not an input device was found.
  if (e == EcranEnregistrementPianiste) {
    capturePiano.messageLog(statut, d1, d2);
    return;
  }
  if (!midiOut.MidiInPresent) return;
  switch (e) {
    case EcranSaisiePiano: capturePiano.message(statut, d1, d2); break;
    case EcranExtremesBasses:
    case EcranExtremesHautes:
      // The key played is the extreme note offered, and the list shows it.
      if (statut >= 144 && statut <= 159) {
        gridKeys.setNoteExtremeChoisie(d1);
        plat::Control& notes = form.ctl("lstFct");
        if (d1 >= 1 && d1 <= static_cast<int>(notes.items.size())) notes.listIndex = d1 - 1;
      }
      break;
    // The MIDI keyboard heard, echoed to MIDI out
    case EcranEcouteMidiIn: ecoute.midiIn.message(statut, d1, d2); break;
    default: break;
  }
}

void App::arreterEntreeMidi() {
  plat::MidiInBackend& in = svc.midiIn;
  if (!midiOut.MidiInPresent || in.state() < 1) return;
  if (in.state() == 2) in.stop();
  in.close();
}

void App::demarrerEntreeMidi() {
  plat::MidiInBackend& in = svc.midiIn;
  if (!midiOut.MidiInPresent || in.state() != 0) return;
  if (in.open()) in.start();
}

// No goes on without saving, but the recording stays marked changed: only
// what replaces it (a file read whole) clears the mark, so that a cancelled
// dialog or a refused file still leaves the question for the closing.
bool App::garderTravailPiano() {
  if (!song.Modifie) return false;
  return garderTravail(*this, Famille::Piano);
}

}  // namespace app
