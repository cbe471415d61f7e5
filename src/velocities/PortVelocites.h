// The velocities subsystem as the work grid reaches it.
#pragma once
#include <string>

#include "grid/Ports.h"

namespace velocities {

class Velocites;

class PortVelocites : public grid::VelocitiesPort {
 public:
  explicit PortVelocites(Velocites& v) : v_(v) {}
  PortVelocites(const PortVelocites&) = delete;
  PortVelocites& operator=(const PortVelocites&) = delete;

  void VervolgFg2KeyPressTempo(const std::string& car, int keyAscii) override;
  void SuiteFg2KeyUp(int keyCode, int shift) override;
  // keyCode is a reference, so a change made while handling the key reaches the caller;
  // SuiteFg2KeyUp gets a copy.
  void commandesVelocites(int index, int& keyCode, int shift) override;
  void pedaleInsert() override;
  void Decor() override;
  void CompleterLignePed() override;
  void SuitePoserPed() override;
  void AfficherArpege() override;

 private:
  // Not owned: the Velocites given to the constructor must outlive this port.
  Velocites& v_;
};

}  // namespace velocities
