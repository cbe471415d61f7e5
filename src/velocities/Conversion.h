// The "&Velo" conversion: checks and repairs the durations table, builds
// the event list and, in menu mode, the velocities screen on it (screen 3);
// in events-only mode (screen 14) it stops once the per-track event list is
// built, for listening and the MIDI export.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class Conversion {
 public:
  explicit Conversion(Velocites& v) : v_(v) {}
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  // The menu "&Velo" (and the events-only call).
  void mnuMidiClick();

 private:
  Velocites& v_;
};

}  // namespace velocities
