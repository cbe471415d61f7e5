#include "pitch/CapturePiano.h"

#include "app/Context.h"
#include "midi/MidiOut.h"
#include "midi/Voice.h"
#include "pitch/EcranPiano.h"

namespace pitch {

void CapturePiano::message(int statut, int d1, int d2) { (void)statut, (void)d1, (void)d2; }
void CapturePiano::messageLog(int statut, int d1, int d2) { (void)statut, (void)d1, (void)d2; }
void CapturePiano::cmdRecordClick() { app_.svc.dialogs.beep(); }
void CapturePiano::cmdRecordKeyDown(int keyCode, int shift) { (void)keyCode, (void)shift; }
void CapturePiano::cmdRecordKeyUp(int keyCode, int shift) { (void)keyCode, (void)shift; }
void CapturePiano::cmdRecordKeyPress(int keyAscii) { (void)keyAscii; }
void CapturePiano::Picture1KeyPress(int keyAscii) { (void)keyAscii; }
void CapturePiano::lblLabelClick(int index) { (void)index; }

}  // namespace pitch
