// The 4 ms tick: what it does on each screen. Each step of a wait is due at a
// time on the monotonic clock, and the next wait counts from that due time,
// not from the tick that acted, so late ticks never add up. After each tick
// the timer is re-armed for the time left (4 ms at most), so a step comes on
// its due time rather than on the next 4 ms tick after it.
//
// With an output that schedules (MidiOut::avanceMs() > 0) the players' steps
// run that much ahead of their due time and hand their notes over with it,
// so that the sound does not depend on when this thread wakes up; a stop
// cancels what was handed over beyond it.
#pragma once
#include <cstdint>

#include "midi/Ports.h"

namespace app { class Context; }

namespace midi {

class MidiOut;

class TimerTick {
 public:
  TimerTick(app::Context& app, MidiOut& midiOut) : app_(app), midiOut_(midiOut) {}

  int32_t NbreTicks = 0;      // ticks counted since the last action
  int32_t AttenteMs = 0;      // the wait before the next action
  int32_t TicsDepuisEvt = 0;  // 4 ms units since the last recorded event

  // Sets the wait and turns the timer on. When it was off the wait counts
  // from now; when it is already on, the running wait keeps its start.
  void demarrer(int32_t attenteMs);
  // Turns the timer off and forgets the ticks counted.
  void arreter();
  // The tick handler.
  void Timer();

  // The phrase-list player (phrases screen) and the durations player
  // (listening screen): one step each time their wait is over.
  // Installed by the wiring before the timer first ticks.
  StepPlayer* PlayMldAccpt = nullptr;
  StepPlayer* PlayDur = nullptr;

 private:
  int64_t echeance() const { return debut_ + AttenteMs; }
  bool echu(int64_t maintenant) const { return maintenant >= echeance(); }
  // A player's step may run `avance` ms before its due time.
  bool echuAvecAvance(int64_t maintenant) const { return maintenant + avance_ >= echeance(); }
  // The step due now: the next wait starts at its due time.
  void action() {
    NbreTicks = 0;
    debut_ = echeance();
  }
  // Asks for the next tick: on the due time of a running wait when it comes
  // before the next 4 ms tick, else in 4 ms.
  void rearmer(int64_t maintenant);
  void repartir(int64_t depuis);

  app::Context& app_;
  MidiOut& midiOut_;
  bool enMarche_ = false;     // started through demarrer() and not stopped since
  int64_t debut_ = 0;         // start of the running wait, on the clock
  int64_t dernierTick_ = 0;   // clock at the previous tick
  int64_t resteMs_ = 0;       // the recording clock's time short of a whole unit
  int64_t avance_ = 0;        // the look-ahead of the players' steps (ms)
};

}  // namespace midi
