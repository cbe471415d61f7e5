// The durations work file as the main window offers it: the menus
// "Ouvrir ... *.Dur" (also reached from the recent-file items) and
// "Enregistrer sous ... *.Dur", and what the durations screen asks of the
// window (its caption, recent list, the open dialog of an inserted file).
#pragma once
#include <string>

#include "durations/EcranDurees.h"

namespace app {

class App;

// ValeurRelais after the *.Dur writer: the file could not be written.
inline constexpr int kEcritureDureesEchouee = 384;
// ValeurRelais after the *.Dur reader in Notepad mode: the import stops
// (the user chose to save first, cancelled, or the file could not be read).
inline constexpr int kLectureDureesArretee = 8844;

class MenusDurees : public durations::FenetreDurees {
 public:
  explicit MenusDurees(App& app) : app_(app) {}

  std::string legendeFichierDurees() override;
  void montrerRecentsDurees() override;
  std::string choisirFichierDur() override;
  void reprendreFichier(const durations::FichierDurees& f) override;

  // frmMain.mnuOuvrirDur: asks about unsaved work, takes the file from the
  // dialog or the recent list and, only when the whole file was read,
  // replaces the song and shows the durations screen on it. A file that
  // cannot be read is named in a message and the song in hand stays.
  void mnuOuvrirDurClick();
  // frmSynth.MenuSousDurClick: the save dialog, then the file. False when
  // the file could not be written (the file message shown, the work still
  // marked changed, ValeurRelais 384); true when it was written or the
  // dialog was cancelled.
  bool MenuSousDurClick();

 private:
  App& app_;
};

}  // namespace app
