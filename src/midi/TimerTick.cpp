#include "midi/TimerTick.h"

#include "app/App.h"

namespace midi {

void TimerTick::demarrer(int32_t attenteMs) { AttenteMs = attenteMs; }
void TimerTick::arreter() {}
void TimerTick::Timer() {}

}  // namespace midi
