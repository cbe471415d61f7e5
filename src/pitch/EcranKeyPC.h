// The computer-keyboard entry screen (stages 29 letters, 30 octaves, 31
// chords): its set-up, a new entry, the place label, and the record button
// that steps through the stages.
#pragma once
#include <cstdint>

#include "context/Ports.h"
#include "pitch/EtatKeyPC.h"
#include "pitch/FenetreKeyPC.h"
#include "pitch/Portee.h"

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

// The texts of a stage (29 letters, 30 octaves, 31 chords): the record
// button's caption (naming the stage after it), the stage label and the key
// help beside the staff.
struct TextesEtape {
  int record, message, aide;
};
TextesEtape textesEtape(int ecran);

class EcranKeyPC : public app::PitchEntryScreens {
 public:
  EcranKeyPC(app::Context& app, EtatKeyPC& etat, Portee& portee, grid::WorkGrid& grille, grid::GridKeys& touches,
             midi::MidiOut& midiOut, FenetreKeyPC& fenetre);

  // Builds the screen with a fresh entry (one "P" row).
  void PreparerEcranKeyPC() override;
  // Back from a help page: the diagram of the clef in use and the ball.
  void dessinerPorteeKeyPC() override;
  // "Nouveau": a fresh entry on stage 29 (the caller has asked about
  // unsaved work).
  void nouvelleEntree();
  // The track and bar of the cursor row in lblEndroit; sets LigneCurseur
  // and NumeroMesure.
  void AfficherEndroitKey();
  // The record button on screens 29-31: the next stage (29 -> 30 -> 31 -> 29).
  void etapeSuivante();
  // The places and looks of the screen's labels and buttons (captions and
  // visibility apart), as the set-up and the way back from help give them.
  void disposerControles();
  // The menus of the screen: the other screens' menus hidden, the *.Key
  // menus shown and enabled.
  void menusEcran();

 private:
  // The song table and the grid back to one "P" row (the rows below emptied).
  void viderTable();
  // The stage label beside the grid (lblMessage1) with text `texte`.
  void messageEtape(int texte);
  // The G clef's picture shown alone, the G clef and octave 5 in force.
  void clefSolEnVigueur();
  // The clef pictures: created, placed, hidden, with their files.
  void placerImagesClefs();

  app::Context& app_;
  EtatKeyPC& etat_;
  Portee& portee_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::MidiOut& midiOut_;
  FenetreKeyPC& fenetre_;
};

}  // namespace pitch
