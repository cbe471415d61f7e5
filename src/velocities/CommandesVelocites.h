// The key-up commands of the velocities grid: insertion and deletion of
// rows with their ramps, F1/F2, F3 (arpeggio), F4/F5, F7, Esc, the bar
// search and list, F9, F11, F12, Ctrl+M and the J keys.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class CommandesVelocites {
 public:
  explicit CommandesVelocites(Velocites& v) : v_(v) {}
  CommandesVelocites(const CommandesVelocites&) = delete;
  CommandesVelocites& operator=(const CommandesVelocites&) = delete;

  // The command block of the key-up interpreter.
  void commandesVelocites(int index, int& keyCode, int shift);
  // The function keys reached from the grid's own handlers.
  void SuiteFg2KeyUp(int keyCode, int shift);

 private:
  Velocites& v_;
};

}  // namespace velocities
