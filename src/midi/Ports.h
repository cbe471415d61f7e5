// What the tick asks of the two players that step on it: the durations
// player of the listening screen and the phrase-list player of the phrases
// screen. Installed by the application's wiring; the default does nothing
// (the player is not built, so nothing starts it).
#pragma once

namespace midi {

class StepPlayer {
 public:
  virtual ~StepPlayer() = default;
  // One step, due now; the player sets the wait before its next step.
  virtual void pas() {}
};

// The player that is not built.
StepPlayer& lecteurAbsent();

}  // namespace midi
