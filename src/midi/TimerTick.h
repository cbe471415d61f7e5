// The 4 ms tick: what it does on each screen.
#pragma once
#include <cstdint>
#include <functional>

namespace app { class App; }

namespace midi {

class TimerTick {
 public:
  explicit TimerTick(app::App& app) : app_(app) {}

  int32_t NbreTicks = 0;
  int32_t AttenteMs = 0;
  int32_t TicsDepuisEvt = 0;

  // Turns the timer on with a wait; the due time counts from now.
  void demarrer(int32_t attenteMs);
  void arreter();
  // The tick handler.
  void Timer();

  // One step of the phrase player and of the listening player (filled by
  // the screens that own them).
  std::function<void()> PlayMldAccpt;
  std::function<void()> PlayDur;

 private:
  app::App& app_;
};

}  // namespace midi
