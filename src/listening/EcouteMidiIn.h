// Listening to the MIDI keyboard (screen 52): what comes in is echoed to MIDI
// out without being kept.
#pragma once

namespace listening {

class Ecoute;

class EcouteMidiIn {
 public:
  explicit EcouteMidiIn(Ecoute& e) : e_(e) {}

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
