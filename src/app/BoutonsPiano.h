// The command buttons of the piano screen and of its sub-screens: the
// calibration of the extreme keys (screens 5 and 6), a new folder for piano
// work files, the bar number corrected while playing ("-", "+", "?") and
// marked for the durations screen, and the bar list of the score marks (54).
// Button 0 (into the durations table) is PianoVersDurees, buttons 2 and 3
// (open and save *.Pia) are FichiersPiano.
#pragma once

namespace app {

class App;

class BoutonsPiano {
 public:
  explicit BoutonsPiano(App& app) : app_(app) {}
  // A button of the piano screen (1, 4, 7, 8, 9, 10).
  void clic(int index);
  // OK on the low (5) and high (6) extreme-note screens.
  void clicExtremes(int index);
  // Buttons 1 (OK) and 4 (cancel) of the bar list (54).
  void clicListeMesures(int index);

  // The score pane was hidden for the calibration and comes back at its end.
  bool PartitionMasqueeCalibrage = false;

 private:
  App& app_;
  void calibrer();
  void nouveauDossier();
  void changerMesure(int pas);
  void aideMesure();
  void marquerMesure();
  // The extreme-note list with note `note` selected (as a click would), and
  // the help label's text.
  void choisirExtreme(int note, int texteAide);
  void retourPiano();
};

}  // namespace app
