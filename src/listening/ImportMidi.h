// The import of a finished standard MIDI file into the velocities screen.
#pragma once

namespace listening {

class Ecoute;

class ImportMidi {
 public:
  explicit ImportMidi(Ecoute& e) : e_(e) {}

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
