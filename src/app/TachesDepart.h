// What the buttons of the start screen do: button 0 the introduction, the
// odd buttons start a task, the even ones explain the task beside them.
#pragma once
#include <functional>
#include <string>

namespace app {

class App;

class TachesDepart {
 public:
  explicit TachesDepart(App& app) : app_(app) {}

  // Plugs the start-screen branch of the command buttons.
  void brancher();
  // A click on start-screen button `index` (0..16).
  void clic(int index);
  // The help message of a help button (0 and the even buttons).
  void aide(int index);
  // Button 9: choice of a MIDI file of step-entered pitches, then the reader.
  void LireMidiNotesSaisies();

  // The screens the tasks lead to fill these in. A task whose screen is
  // not there leaves the user on the start screen.
  std::function<void()> DemarrerEncodagePiano;  // button 1: the piano screen, EcranCourant 1
  std::function<void()> PreparerEcranKeyPC;     // button 5: the computer-keyboard screen (stage 29)
  std::function<void()> PreparerEcranDurees;    // button 7: the durations screen from the song table
  // Button 9, once the file is chosen (NomFichier and DossierFichier split):
  // the grid emptied, the two passes over the MIDI file, the durations screen.
  std::function<void(const std::string& chemin)> lireMidiNotesSaisies;
  std::function<void()> OuvrirMidDefinitif;  // button 13: the whole import
  std::function<void()> demarrerEnregistrementPianiste;  // button 15

 private:
  App& app_;
  void lireReglages();
  void retirerEcranDepart(bool montrerLabel0);
};

}  // namespace app
