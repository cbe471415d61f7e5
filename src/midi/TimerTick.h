// The 4 ms tick: what it does on each screen. A waiting step is due when the
// time measured on the monotonic clock since its start (the timer's start or
// the last action) reaches `AttenteMs`, so late ticks do not make it drift.
#pragma once
#include <cstdint>
#include <functional>

namespace app { class App; }

namespace midi {

class TimerTick {
 public:
  explicit TimerTick(app::App& app) : app_(app) {}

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

  // One step of the phrase player and of the listening player (filled by
  // the screens that own them).
  std::function<void()> PlayMldAccpt;
  std::function<void()> PlayDur;

 private:
  bool echu(int64_t maintenant) const { return maintenant - debut_ >= AttenteMs; }
  void action(int64_t maintenant) {
    NbreTicks = 0;
    debut_ = maintenant;
  }

  app::App& app_;
  bool enMarche_ = false;     // started through demarrer() and not stopped since
  int64_t debut_ = 0;         // start of the running wait, on the clock
  int64_t dernierTick_ = 0;   // clock at the previous tick
};

}  // namespace midi
