// The durations player: the event list played step by step on the tick, with
// the local tempi and their ramps, and the positioning by bar and by onset.
#pragma once

namespace listening {

class Ecoute;

class LecteurDurees {
 public:
  explicit LecteurDurees(Ecoute& e) : e_(e) {}

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
