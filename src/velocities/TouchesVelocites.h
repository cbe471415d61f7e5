// The velocity key interpreter: every character typed on the velocities
// grid (upper-cased), with its letter and sign commands.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class TouchesVelocites {
 public:
  explicit TouchesVelocites(Velocites& v) : v_(v) {}
  TouchesVelocites(const TouchesVelocites&) = delete;
  TouchesVelocites& operator=(const TouchesVelocites&) = delete;

  // A typed character.
  void VervolgFg2KeyPressTempo(const std::string& car, int keyAscii);

 private:
  Velocites& v_;
};

}  // namespace velocities
