// The piano work file *.Pia as the main window offers it: piano button 2
// (open, pressed by "O&uvrir ... *.Pia" and the recent-file items) and 3
// (save, pressed by "Enregistrer sous ... *.&Pia").
#pragma once

namespace app {

class App;

class FichiersPiano {
 public:
  explicit FichiersPiano(App& app) : app_(app) {}
  void mnuOuvrirPit();
  void mnuSousPit();
  // Piano button 2: the question about unsaved work, the file from the
  // dialog or the recent list, read whole before it replaces the recording.
  void LireFichierPia();
  // Piano button 3: the save dialog, then the file written whole or not at all.
  void EnregistrerPit();

 private:
  App& app_;
};

}  // namespace app
