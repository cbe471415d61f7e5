// The listening screen (13): its set-up from the durations screen, the listen
// grid of per-track settings and local tempi, its keys and the way back.
#pragma once

namespace listening {

class Ecoute;

class EcranEcoute {
 public:
  explicit EcranEcoute(Ecoute& e) : e_(e) {}

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
