// Zone copy and cut on the velocities grid (Enter while a copy waits).
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class ZoneVelo {
 public:
  explicit ZoneVelo(Velocites& v) : v_(v) {}
  ZoneVelo(const ZoneVelo&) = delete;
  ZoneVelo& operator=(const ZoneVelo&) = delete;

  // Enter while WorkGrid::CopieZone is set.
  void entree();

 private:
  Velocites& v_;
};

}  // namespace velocities
