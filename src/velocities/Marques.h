// The per-row marks beside the velocity table (arpeggios) and their
// display in the grid's cell fonts; gradual changes kept across a rewrite.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class Marques {
 public:
  explicit Marques(Velocites& v) : v_(v) {}
  Marques(const Marques&) = delete;
  Marques& operator=(const Marques&) = delete;

  // The marks of the rows shown.
  void AfficherArpege();

 private:
  Velocites& v_;
};

}  // namespace velocities
