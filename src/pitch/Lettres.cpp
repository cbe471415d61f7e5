// The letters screen's rows: notes, rests, tracks, bar lines; Backspace,
// F11 and the copy of a range with F12; the audition of a note.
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

void TouchesKeyPC::lettre(int& keyCode) { (void)keyCode; }
void TouchesKeyPC::silence(int& keyCode) { (void)keyCode; }
void TouchesKeyPC::nouvellePiste() {}
void TouchesKeyPC::barreMesure(int& keyCode) { (void)keyCode; }
void TouchesKeyPC::effacerDerniereLigne() {}
void TouchesKeyPC::derniereArmature() {}
void TouchesKeyPC::copieF12() {}
void TouchesKeyPC::SonnerNoteKeyPC() {}
int32_t TouchesKeyPC::ajouterLigne(const std::string& texte) {
  (void)texte;
  return 0;
}

}  // namespace pitch
