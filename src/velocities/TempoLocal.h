// Local tempo changes and gradual accents: the local tempo table written
// into the velocity table, the ramps counted over the listening voices,
// and the accents of a gradual change computed in place.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

// The listening engine's voices as the ramp count reads them: for each
// voice, its current event, its wait before that event and its last event.
// The listening subsystem implements it; until then there are no voices.
class VoixEcoute {
 public:
  virtual ~VoixEcoute() = default;
  virtual int nbreVoix() const { return 0; }
  virtual int32_t evenementCourant(int voix) const {
    (void)voix;
    return 0;
  }
  virtual int32_t attente(int voix) const {
    (void)voix;
    return 0;
  }
  virtual int32_t dernierEvenement(int voix) const {
    (void)voix;
    return 0;
  }
};

class TempoLocal {
 public:
  explicit TempoLocal(Velocites& v) : v_(v) {}
  TempoLocal(const TempoLocal&) = delete;
  TempoLocal& operator=(const TempoLocal&) = delete;

  // Installed by the wiring once listening is built.
  VoixEcoute* voix = &sansVoix_;

  // TempoLocal into column 7 of the bar rows.
  void AppliquerTempoLocal();
  // Numbers in column 4 for every ">" between two values.
  void CalculerVeloCrescendo();
  // The ramp of TempoLocal entry k (k >= 2) over the listening voices.
  void CompterNotesRallTempoLocal(int k);

 private:
  Velocites& v_;
  VoixEcoute sansVoix_;
};

}  // namespace velocities
