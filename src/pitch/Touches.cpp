#include "app/Context.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "pitch/EcranKeyPC.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

TouchesKeyPC::TouchesKeyPC(app::Context& app, EtatKeyPC& etat, Portee& portee, EcranKeyPC& ecran,
                           grid::WorkGrid& grille, grid::GridKeys& touches, midi::MidiOut& midiOut,
                           midi::TimerTick& tick, midi::Voice& voix)
    : app_(app), etat_(etat), portee_(portee), ecran_(ecran), grille_(grille), touches_(touches),
      midiOut_(midiOut), tick_(tick), voix_(voix) {}

void TouchesKeyPC::FormKeyDown(int& keyCode, int shift) { (void)keyCode, (void)shift; }
void TouchesKeyPC::FormKeyUp(int& keyCode, int shift) { (void)keyCode, (void)shift; }
void TouchesKeyPC::FormKeyPress(int& keyAscii) { (void)keyAscii; }
void TouchesKeyPC::Alterer(int32_t y) { (void)y; }
int32_t TouchesKeyPC::AlterationLocale(int32_t ligne) {
  (void)ligne;
  return 0;
}
bool TouchesKeyPC::VerifK() { return true; }
void TouchesKeyPC::quitterLigneK(int32_t ligne) { (void)ligne; }
void TouchesKeyPC::SonnerNoteKeyPC() {}
BornesClef TouchesKeyPC::bornesClef() const {
  switch (etat_.ClefKeyPC) {
    case 2: return {11, 88};
    case 3: return {17, 95};
    default: return {31, 108};
  }
}

}  // namespace pitch
