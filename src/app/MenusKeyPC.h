// The computer-keyboard entry as the main window offers it: the menus
// "Ouvrir ... *.Key" (also from the recent-file items), "Enregistrer sous
// ... *.Key" and "Nouveau", and the hand-over button "Terminer : vers
// D&urees" that turns the entry into rows of the durations screen.
#pragma once
#include <string>
#include <vector>

#include "pitch/FichierKey.h"

namespace app {

class App;

class MenusKeyPC {
 public:
  explicit MenusKeyPC(App& app) : app_(app) {}

  // Asks about unsaved work, takes the file from the dialog or the recent
  // list and, only when the whole file was read, replaces the entry (the
  // stage in hand stays). A file that cannot be read is named in a message
  // and the entry in hand stays.
  void mnuOuvrirKeyPCClick();
  // The save dialog, then the file, written whole or not at all. A file
  // that cannot be written (a value past 16 bits included) is named in a
  // message and the entry stays marked changed.
  void mnuSousKeyPCClick();
  // A fresh entry, after the question about unsaved work; it is in no file
  // until it is saved (the Notepad letters import starts here too).
  void mnuNouveauKeyPCClick();
  // frmSynth.SuiteKeyPc: from a computer-keyboard screen to the durations
  // screen: the questions, the pending key signatures applied, the rows
  // converted and numbered, the error list written to *.blo, and the *.Dur
  // save dialog.
  void SuiteKeyPc();

  // The entry in hand as the file keeps it.
  pitch::FichierKey fichierEnMain() const;

 private:
  // The save question of the entry when it was changed: true when the user
  // keeps it in hand (Yes).
  bool garderTravailNonEnregistre();
  void reprendreEntree(pitch::FichierKey lu, const std::string& chemin);
  void appliquerArmaturesEnAttente();
  void demonterEcran();
  void ecrireListeErreurs(bool avecListe, const std::vector<std::string>& liste);

  App& app_;
};

}  // namespace app
