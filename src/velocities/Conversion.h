// The "&Velo" conversion: checks and repairs the durations table, builds
// the event list and, in menu mode, the velocities screen on it (screen 3);
// in events-only mode (screen 14) it stops once the per-track event list is
// built, for listening and the MIDI export.
#pragma once

namespace velocities {

class Velocites;

class Conversion {
 public:
  explicit Conversion(Velocites& v) : v_(v) {}
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  // The menu "&Velo" (and the events-only call). The result is left in the
  // grid keys' ValeurRelais: the size of the event arrays on success, -1 a
  // check refused the table, 0 stopped, -5 the track dialog was left.
  void mnuMidiClick();

 private:
  Velocites& v_;
};

}  // namespace velocities
