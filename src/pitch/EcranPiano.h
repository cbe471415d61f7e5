// The piano screen (1): its set-up for a new recording, its layout whenever
// the user comes back to it, the place label, and the track frame (the track
// list, "Continuer la Piste", "Ecrire la Piste depuis le début").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "context/Ports.h"
#include "pitch/EtatPiano.h"
#include "pitch/FenetrePiano.h"

namespace app {
class Context;
class Texts;
}  // namespace app
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
}

namespace pitch {

// The 32 lines (at least) of the track list for `nbrePistes` tracks (the
// last one free): "  1 - contient notes", ..., "  n - piste vide", then the
// numbers alone.
std::vector<std::string> lignesPistes(const app::Texts& t, int nbrePistes);

class EcranPiano : public app::PianoScreen {
 public:
  EcranPiano(app::Context& app, EtatPiano& etat, grid::WorkGrid& grille, grid::GridKeys& touches,
             midi::MidiOut& midiOut, FenetrePiano& fenetre)
      : app_(app), etat_(etat), grille_(grille), touches_(touches), midiOut_(midiOut), fenetre_(fenetre) {}

  // Start button 1: a new recording, the screen shown.
  void DemarrerEncodagePiano() override;
  // Lays the screen out again (closes MIDI input, bar counter back to 1).
  void EcranPiano_();
  // The bar counter (and the staff-start mark of the score) in lblMax.
  void AfficherEndroitPiano();
  // The track list refilled from NbrePistes, entry `choisie` (from 0)
  // selected. No click event follows (the list raises one only for the
  // user's clicks; a caller that wants the click calls lstListeClick).
  void remplirListePistes(int choisie);
  // The track frame's events.
  void lstListeClick();
  void optPisteViergeMouseDown();
  void optContinuerPisteClick();

 private:
  // The track frame and its controls placed.
  void disposerCadrePistes();
  // The buttons, the record button and the help frame placed and captioned.
  void disposerBoutons();
  void menusEcran();
  // lblLabelPiste: "Choix de " / "la Piste".
  void legendeChoixPiste();
  // One of the two options selected.
  void choisirOption(bool vierge);
  // Bar 1 again: the score pane turned to it, the place shown.
  void revenirMesure1();
  bool enregistrementEnCours();
  app::Context& app_;
  EtatPiano& etat_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::MidiOut& midiOut_;
  FenetrePiano& fenetre_;
};

}  // namespace pitch
