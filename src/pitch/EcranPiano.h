// The piano screen (1): its set-up for a new recording, its layout whenever
// the user comes back to it, the place label, and the track frame (the track
// list, "Continuer la Piste", "Ecrire la Piste depuis le début").
#pragma once
#include <cstdint>

#include "app/Ports.h"
#include "pitch/EtatPiano.h"
#include "pitch/FenetrePiano.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
}

namespace pitch {

class EcranPiano : public app::PianoScreen {
 public:
  EcranPiano(app::Context& app, EtatPiano& etat, grid::WorkGrid& grille, grid::GridKeys& touches,
             midi::MidiOut& midiOut, FenetrePiano& fenetre)
      : app_(app), etat_(etat), grille_(grille), touches_(touches), midiOut_(midiOut), fenetre_(fenetre) {}

  bool pianoDisponible() const override { return true; }
  // Start button 1: a new recording, the screen shown.
  void DemarrerEncodagePiano() override;
  // Lays the screen out again (closes MIDI input, bar counter back to 1).
  void EcranPiano_();
  // The bar counter (and the staff-start mark of the score) in lblMax.
  void AfficherEndroitPiano();
  // The 32 lines of the track list, `choisie` (from 0) selected without its
  // click being taken as the user's.
  void remplirListePistes(int choisie);
  // The track frame's events.
  void lstListeClick();
  void optPisteViergeMouseDown();
  void optContinuerPisteClick();

 private:
  app::Context& app_;
  EtatPiano& etat_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::MidiOut& midiOut_;
  FenetrePiano& fenetre_;
};

}  // namespace pitch
