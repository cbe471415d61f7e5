// The velocities subsystem: one owner of its state and of its parts. The
// parts reach each other and the shared objects through this object.
#pragma once

#include "velocities/Arpeges.h"
#include "velocities/CommandesVelocites.h"
#include "velocities/Conversion.h"
#include "velocities/EcranVelocites.h"
#include "velocities/EnregistrementPianiste.h"
#include "velocities/EtatVelocites.h"
#include "velocities/FenetreVelocites.h"
#include "velocities/InsertionWek.h"
#include "velocities/Marques.h"
#include "velocities/Pedales.h"
#include "velocities/PortVelocites.h"
#include "velocities/RechercheVelocites.h"
#include "velocities/TempoLocal.h"
#include "velocities/TouchesVelocites.h"
#include "velocities/ZoneVelo.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
class Voice;
}  // namespace midi
namespace durations {
class Durees;
}

namespace velocities {

class Velocites {
 public:
  Velocites(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, midi::MidiOut& midiOut,
            midi::Voice& voix, durations::Durees& durees, FenetreVelocites& fenetre)
      : app(app), grille(grille), touchesGrille(touches), midiOut(midiOut), voix(voix), durees(durees),
        fenetre(fenetre) {}
  Velocites(const Velocites&) = delete;
  Velocites& operator=(const Velocites&) = delete;

  // Shared objects.
  app::Context& app;
  grid::WorkGrid& grille;
  grid::GridKeys& touchesGrille;
  midi::MidiOut& midiOut;
  midi::Voice& voix;
  durations::Durees& durees;  // the bar numbering (Comptage, NbreMesures) on this screen too
  FenetreVelocites& fenetre;

  EtatVelocites etat{app};

  // The parts.
  Conversion conversion{*this};
  EcranVelocites ecran{*this};
  TouchesVelocites touches{*this};
  CommandesVelocites commandes{*this};
  RechercheVelocites recherche{*this};
  TempoLocal tempo{*this};
  Marques marques{*this};
  Pedales pedales{*this};
  Arpeges arpeges{*this};
  ZoneVelo zone{*this};
  InsertionWek insertion{*this};
  EnregistrementPianiste pianiste{*this};

  // The work grid's port.
  PortVelocites port{*this};
};

}  // namespace velocities
