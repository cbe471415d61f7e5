// The capture at the MIDI keyboard: every key pressed and released becomes a
// code of the track in hand, echoed to the synthesizer; the extreme keys and
// the pedals give bar lines, rests, warnings and non-homogeneous chords. The
// record button and its keys, the pause picture, the bar list of the score
// marks (screen 54), and the log of a real pianist's playing (screen 60).
#pragma once
#include <cstdint>
#include <string>

#include "pitch/EtatPiano.h"
#include "pitch/FenetrePiano.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
class Voice;
}  // namespace midi

namespace pitch {

class EcranPiano;

class CapturePiano {
 public:
  CapturePiano(app::Context& app, EtatPiano& etat, EcranPiano& ecran, grid::WorkGrid& grille,
               grid::GridKeys& touches, midi::MidiOut& midiOut, midi::Voice& voice, FenetrePiano& fenetre)
      : app_(app),
        etat_(etat),
        ecran_(ecran),
        grille_(grille),
        touches_(touches),
        midiOut_(midiOut),
        voice_(voice),
        fenetre_(fenetre) {}

  // The record button's colours: idle, and while recording.
  static constexpr uint32_t kVertRecord = 65280;      // RGB(0, 255, 0)
  static constexpr uint32_t kRougeRecord = 8421631;   // RGB(255, 128, 128)
  // The signal of a rest entered at the keyboard.
  static constexpr int32_t kSignalRepos = -1789;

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
  // Appends a code to the track in hand; when the track is full the capture
  // ends (input closed, text 424) and false is returned.
  bool stocker(int code);
  // The capture ends with a beep and a message: input closed, the piano
  // screen's commands enabled again.
  void arreterCapture(const std::string& message);
  // Both ends of the keyboard and beyond are command keys.
  bool extreme(int key) const { return key <= etat_.NoteExtremeBasse || key >= etat_.NoteExtremeHaute; }
  // The track in hand loses its last `n` codes (none below 0).
  void retirer(int32_t n);
  // The bar counter changed: lblMax, and the score pane turned to the bar.
  void mesureChangee();
  // The track list rebuilt with the track in hand selected.
  void reconstruireListe();
  // Buttons 0..5 and the menus that would disturb a recording.
  void activerCommandes(bool oui);
  // The input stopped if started and closed if open.
  void fermerEntree();
  // The bar list of the score marks (screen 54).
  void listeMesures(int32_t derniere);

  app::Context& app_;
  EtatPiano& etat_;
  EcranPiano& ecran_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::MidiOut& midiOut_;
  midi::Voice& voice_;
  FenetrePiano& fenetre_;
};

}  // namespace pitch
