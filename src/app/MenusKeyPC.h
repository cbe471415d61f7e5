// The computer-keyboard entry as the main window offers it: the menus
// "Ouvrir ... *.Key" (also from the recent-file items), "Enregistrer sous
// ... *.Key" and "Nouveau", and the hand-over button "Terminer : vers
// D&urees" that turns the entry into rows of the durations screen.
#pragma once

namespace app {

class App;

class MenusKeyPC {
 public:
  explicit MenusKeyPC(App& app) : app_(app) {}

  void mnuOuvrirKeyPCClick();
  void mnuSousKeyPCClick();
  void mnuNouveauKeyPCClick();
  // frmSynth.SuiteKeyPc: from a computer-keyboard screen to the durations
  // screen.
  void SuiteKeyPc();

 private:
  App& app_;
};

}  // namespace app
