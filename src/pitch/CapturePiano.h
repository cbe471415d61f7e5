// The capture at the MIDI keyboard: every key pressed and released becomes a
// code of the track in hand, echoed to the synthesizer; the extreme keys and
// the pedals give bar lines, rests, warnings and non-homogeneous chords. The
// record button and its keys, the pause picture, the bar list of the score
// marks (screen 54), and the log of a real pianist's playing (screen 60).
#pragma once
#include <cstdint>

#include "pitch/EtatPiano.h"
#include "pitch/FenetrePiano.h"

namespace app {
class Context;
}
namespace midi {
class MidiOut;
class Voice;
}  // namespace midi

namespace pitch {

class EcranPiano;

class CapturePiano {
 public:
  CapturePiano(app::Context& app, EtatPiano& etat, EcranPiano& ecran, midi::MidiOut& midiOut, midi::Voice& voice,
               FenetrePiano& fenetre)
      : app_(app), etat_(etat), ecran_(ecran), midiOut_(midiOut), voice_(voice), fenetre_(fenetre) {}

  // One MIDI message on the piano screen (1).
  void message(int statut, int d1, int d2);
  // One MIDI message while a real pianist is recorded (60).
  void messageLog(int statut, int d1, int d2);
  // The record button on the piano screen.
  void cmdRecordClick();
  void cmdRecordKeyDown(int keyCode, int shift);
  void cmdRecordKeyUp(int keyCode, int shift);
  void cmdRecordKeyPress(int keyAscii);
  void Picture1KeyPress(int keyAscii);
  // A click on a label of the piano screen ends the capture: a free track
  // added when the last one holds codes, MIDI input stopped and closed,
  // buttons and file menus enabled again.
  void lblLabelClick(int index);

 private:
  app::Context& app_;
  EtatPiano& etat_;
  EcranPiano& ecran_;
  midi::MidiOut& midiOut_;
  midi::Voice& voice_;
  FenetrePiano& fenetre_;
};

}  // namespace pitch
