// The MIDI-file export: the options screen (40) and the command that writes
// the durations or the velocities as a standard MIDI file.
#pragma once

namespace listening {

class Ecoute;

class ExportMidi {
 public:
  explicit ExportMidi(Ecoute& e) : e_(e) {}

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
