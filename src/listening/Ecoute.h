// Listening and MIDI files: the listening screen and its durations player,
// listening to the MIDI keyboard, the MIDI file writers and their export
// command, and the import of a finished MIDI file. One owner of its state
// and of its parts; the parts reach each other and the shared objects
// through this object.
#pragma once

#include "listening/EcouteMidiIn.h"
#include "listening/EcranEcoute.h"
#include "listening/EtatEcoute.h"
#include "listening/ExportMidi.h"
#include "listening/ImportMidi.h"
#include "listening/LecteurDurees.h"
#include "listening/PortEcoute.h"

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
namespace durations {
class Durees;
}
namespace velocities {
class Velocites;
}
namespace phrases {
class Phrases;
}

namespace listening {

class Ecoute {
 public:
  Ecoute(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, midi::MidiOut& midiOut,
         midi::TimerTick& tick, durations::Durees& durees, velocities::Velocites& velocites,
         phrases::Phrases& phrases)
      : app(app), grille(grille), touchesGrille(touches), midiOut(midiOut), tick(tick), durees(durees),
        velocites(velocites), phrases(phrases) {}
  Ecoute(const Ecoute&) = delete;
  Ecoute& operator=(const Ecoute&) = delete;

  // Shared objects.
  app::Context& app;
  grid::WorkGrid& grille;
  grid::GridKeys& touchesGrille;
  midi::MidiOut& midiOut;
  midi::TimerTick& tick;
  durations::Durees& durees;          // the *.Dur listening values, the bar labels
  velocities::Velocites& velocites;   // the events-only conversion, the import's velocities screen
  phrases::Phrases& phrases;          // the *.Qvx command after an import

  EtatEcoute etat;

  // The parts.
  EcranEcoute ecran{*this};
  LecteurDurees lecteur{*this};
  EcouteMidiIn midiIn{*this};
  ExportMidi exportMidi{*this};
  ImportMidi importMidi{*this};

  // What the main window, the grid and the tick reach.
  PortEcoute port{*this};
};

}  // namespace listening
