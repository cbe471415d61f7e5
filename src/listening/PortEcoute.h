// What the main window, the work grid and the tick reach of the listening
// subsystem.
#pragma once

#include <cstdint>

#include "context/Ports.h"
#include "grid/Ports.h"
#include "midi/Ports.h"

namespace listening {

class Ecoute;

class PortEcoute : public app::ListeningScreen, public grid::ListeningPort, public midi::StepPlayer {
 public:
  explicit PortEcoute(Ecoute& e) : e_(e) {}

  // The main window.
  void OuvrirMidDefinitif() override;
  void fermeture() override;

  // The work grid.
  void ecouteKeyPress(int keyAscii) override;
  void commandesEcoute(int keyCode, int shift) override;
  void NiemeF1EecouterDur(int32_t mesure) override;
  void optMKeyPress(int keyAscii) override;

  // The tick.
  void pas() override;

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
