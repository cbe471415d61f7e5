// What the tick asks of the two players that step on it: the durations
// player of the listening screen and the phrase-list player of the phrases
// screen. Both are installed by the application's wiring.
#pragma once

namespace midi {

class StepPlayer {
 public:
  virtual ~StepPlayer() = default;
  // One step, due now; the player sets the wait before its next step.
  virtual void pas() = 0;
};

}  // namespace midi
