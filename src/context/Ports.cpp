#include "context/Ports.h"

namespace app {

namespace {
// The "not built" screens: the defaults of each interface.
PianoScreen pasDePiano;
PitchEntryScreens pasDeSaisie;
DurationsScreen pasDeDurees;
VelocitiesScreen pasDeVelocites;
ListeningScreen pasDEcoute;
PhrasesScreen pasDePhrases;
ScoreFiles pasDePartition;
}  // namespace

Ports::Ports()
    : piano(&pasDePiano),
      pitch(&pasDeSaisie),
      durations(&pasDeDurees),
      velocities(&pasDeVelocites),
      listening(&pasDEcoute),
      phrases(&pasDePhrases),
      score(&pasDePartition) {}

}  // namespace app
