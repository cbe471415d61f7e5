// Help: the full-window help pages (durations, velocities, the three
// computer-keyboard pages), the help message boxes of the other screens, the
// key help put on the clipboard, and the buttons that leave the help pages
// and the error list before the performance file.
#pragma once
#include <string>

#include "platform/Form.h"

namespace app {

class App;

class AidePages {
 public:
  explicit AidePages(App& app) : app_(app) {}

  // Menu "?": the help of the current screen.
  void mnuAideClick();
  // Alt+I on the durations and velocities grids: the key help to the
  // clipboard, after asking.
  void LabelAideDansClipboard();
  // Rebuilds the computer-keyboard stage kept in EcranRetourAide.
  void PreparerEcranKeyPcApresAide();

  // The buttons of the pages.
  void boutonErreursQvx(int index);
  void quitterAideDurees();
  void quitterAideVelocites();
  void pageAideKeyPCSuivante();  // 20 -> 26, 26 -> 28
  void quitterAideKeyPC();       // 28 -> the stage in EcranRetourAide
  // The record button on the pages 20 and 28: back to the start screen.
  void quitterAideKeyPCVersAccueil();

 private:
  App& app_;
  // The Notepad correction and the Notepad list, as the grid keeps them.
  bool blocNotes() const;
  bool listeBlocNotes() const;
  void pageAide(int legende, const std::string& texte, int ecran);
  // Recent-file items shown from item 0 while their caption is not empty.
  int montrerRecents(bool activer);
  // Back on a grid screen: the grid and its labels shown, the OK button hidden.
  void montrerGrille();
  // The score pane (and its scroll bar) shown again if the page hid it.
  void rendrePanneau();
  bool panneauCache_ = false, barreCachee_ = false;
  // The key-help label beside the grid, placed and styled.
  plat::Control& labelAideGrille();
};

}  // namespace app
