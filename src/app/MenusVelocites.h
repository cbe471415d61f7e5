// The velocity work file as the main window offers it: the menus
// "Ouvrir ... *.Wek" (also reached from the recent-file items) and
// "Enregistrer sous *.Wek", and what the velocities subsystem asks of the
// window (caption, recent list, the automatic save, the melody tracks).
#pragma once
#include <string>
#include <vector>

#include "velocities/FenetreVelocites.h"
#include "velocities/FichierWek.h"

namespace app {

class App;

// ValeurRelais after the *.Wek writer: choosing or writing the file failed.
inline constexpr int kEcritureWekEchouee = 385;
// ValeurRelais after the *.Wek reader in Notepad mode: the import stops.
inline constexpr int kLectureWekArretee = 97531;

class MenusVelocites : public velocities::FenetreVelocites {
 public:
  explicit MenusVelocites(App& app) : app_(app) {}

  std::string legendeFichierWek() override;
  void montrerRecentsWek() override;
  bool enregistrerWek() override;
  bool choisirPistesMelodie(int n, std::vector<int>& choisies) override;
  // Whole bars
  bool selectionMesures() override;
  // The recording at the MIDI keyboard
  pitch::LogPianiste* logPianiste() override;
  void demarrerEcoutePianiste() override;
  void arreterEcoutePianiste() override;
  void EcranEntree() override;
  std::string choisirFichierWek() override;

  // frmMain.mnuOuvrirWik: on the velocities screen only; the whole file is
  // read before the song is replaced.
  void mnuOuvrirWikClick();
  // frmMain.mnuSousWik: the save dialog, then the file (through a temporary
  // file); a failure is reported and the work stays marked changed.
  void mnuSousWikClick();

  // The folder of the last velocity file opened or saved ("" none yet).
  std::string DossierWek;

 private:
  App& app_;
  // The save dialog and the writing (the work is marked changed first by
  // the callers). True when the file was written; false when the dialog was
  // cancelled or the file could not be written (then the message shown, the
  // work still marked changed, ValeurRelais 385).
  bool HDwik();
  // The song in hand replaced by a file read whole, and the screen on it.
  void afficherFichierLu(velocities::FichierWek& lu);
};

}  // namespace app
