// What the buttons of the start screen do: button 0 the introduction, the
// odd buttons start a task, the even ones explain the task beside them.
#pragma once
#include <string>

namespace app {

class App;

class TachesDepart {
 public:
  explicit TachesDepart(App& app) : app_(app) {}

  // File > "Nouveau ... *.Pia": back to the start screen, then a new piano
  // recording (not when the user kept the work screen to save first).
  void mnuNouveauPia();
  // A click on start-screen button `index` (0..16).
  void clic(int index);
  // The help message of a help button (0 and the even buttons).
  void aide(int index);
  // Button 9: choice of a MIDI file of step-entered pitches, then the reader.
  void LireMidiNotesSaisies();


 private:
  App& app_;
  void lireReglages();
  void retirerEcranDepart(bool montrerLabel0);
};

}  // namespace app
