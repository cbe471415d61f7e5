#include "grid/Ports.h"

namespace grid {

namespace {
// The "not built" ports: the defaults of each interface.
DurationsPort pasDeDurees;
VelocitiesPort pasDeVelocites;
ListeningPort pasDEcoute;
PhrasesPort pasDePhrases;
ScorePanePort pasDePartition;
PitchEntryPort pasDeSaisie;
NotepadPort pasDeBlocNotes;
WindowPort pasDeFenetre;
}  // namespace

Ports::Ports()
    : durations(&pasDeDurees),
      velocities(&pasDeVelocites),
      listening(&pasDEcoute),
      phrases(&pasDePhrases),
      score(&pasDePartition),
      pitch(&pasDeSaisie),
      notepad(&pasDeBlocNotes),
      window(&pasDeFenetre) {}

}  // namespace grid
