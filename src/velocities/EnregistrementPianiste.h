// The pianist's recording (screen 60): free playing at the MIDI keyboard,
// logged by the MIDI input, turned into the velocity table.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class EnregistrementPianiste {
 public:
  explicit EnregistrementPianiste(Velocites& v) : v_(v) {}
  EnregistrementPianiste(const EnregistrementPianiste&) = delete;
  EnregistrementPianiste& operator=(const EnregistrementPianiste&) = delete;

  // Start button 15.
  void demarrer();
  // The buttons of screen 60.
  void clic(int index);
  // The log into the velocity table.
  void ConvertirLogPianiste();

 private:
  Velocites& v_;
};

}  // namespace velocities
