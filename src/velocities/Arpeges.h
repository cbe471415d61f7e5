// Arpeggios of the velocity table: a block chord spread into an arpeggio
// (F3), and its removal bringing the chord back.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class Arpeges {
 public:
  explicit Arpeges(Velocites& v) : v_(v) {}
  Arpeges(const Arpeges&) = delete;
  Arpeges& operator=(const Arpeges&) = delete;

  // Placement (or removal with Shift) at the cursor.
  void F3Arpege(int shift);
  // Removes the arpeggio at LigneCourante.
  void SupprimerArpege();
  // Restores the chord of a refused placement.
  void RestaurerArpege();
  // Row jj to kk, rows between up by one; durations stay.
  void PlacerJJenKKSupprArpege(int32_t jj, int32_t kk);

 private:
  Velocites& v_;
};

}  // namespace velocities
