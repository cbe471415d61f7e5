// Spoken note names and signals from the voice file.
#pragma once
#include <cstdint>

namespace app { class App; }

namespace midi {

class Voice {
 public:
  explicit Voice(app::App& app) : app_(app) {}

  bool ToutMuet = false;
  bool BemolMuet = true;
  int32_t LigneAnnoncee = 1;
  bool AnnonceFaite = false;
  bool SignalASonner = false;
  int32_t EtatTotalMesure = 0;  // bar-total check of the durations screen
  bool FocusGrille = true;

  // Opens the voice file of the program folder (start-up).
  void ouvrir();
  void fermer();
  // Speaks a row of the song table or plays a signal (codes of the callers).
  void Sonner(int32_t& valeur);
  void sonner(int32_t valeur) { Sonner(valeur); }
  // Completion of a play.
  void Done();
  // The mute menus.
  void mnuBemolMuet();
  void mnuToutMuet();
  void mnuSonore();

 private:
  app::App& app_;
};

}  // namespace midi
