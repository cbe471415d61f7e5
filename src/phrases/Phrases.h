// The phrases subsystem: the phrases screen and its player, the route
// screen, the checks of the velocity table and the performance file. One
// owner of its state and of its parts; the parts reach each other and the
// shared objects through this object.
#pragma once

#include "phrases/CommandeQvx.h"
#include "phrases/EcranParcours.h"
#include "phrases/EcranPhrases.h"
#include "phrases/EtatPhrases.h"
#include "phrases/FichierQvx.h"
#include "phrases/LecteurPhrases.h"
#include "phrases/PortPhrases.h"
#include "phrases/TouchesListes.h"
#include "phrases/Verifications.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
class TimerTick;
}  // namespace midi
namespace velocities {
class Velocites;
}

namespace phrases {

class Phrases {
 public:
  Phrases(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, midi::MidiOut& midiOut,
          midi::TimerTick& tick, velocities::Velocites& velocites)
      : app(app), grille(grille), touchesGrille(touches), midiOut(midiOut), tick(tick), velocites(velocites) {}
  Phrases(const Phrases&) = delete;
  Phrases& operator=(const Phrases&) = delete;

  // Shared objects.
  app::Context& app;
  grid::WorkGrid& grille;
  grid::GridKeys& touchesGrille;
  midi::MidiOut& midiOut;
  midi::TimerTick& tick;
  velocities::Velocites& velocites;  // the velocities screen rebuilt on the way back

  EtatPhrases etat;

  // The parts.
  EcranPhrases ecran{*this};
  TouchesListes touches{*this};
  LecteurPhrases lecteur{*this};
  EcranParcours parcours{*this};
  Verifications verifications{*this};
  FichierQvx fichierQvx{*this};
  CommandeQvx commandeQvx{*this};

  // What the main window, the grid and the tick reach.
  PortPhrases port{*this};
};

}  // namespace phrases
