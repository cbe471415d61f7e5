// Local tempo changes and gradual accents: the local tempo table written
// into the velocity table, the ramps counted over the listening voices,
// and the accents of a gradual change computed in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velocities {

class Velocites;

// Where a voice of the listening engine stands: its current event and the
// ticks it waits before that event.
struct PositionVoix {
  int32_t evenement = 0;
  int32_t attente = 0;
};

// The listening engine's voices as the ramp count reads them (voices 1 to
// nbreVoix, events numbered in one list). The listening subsystem implements
// it over its own positions; the wiring installs it.
class VoixEcoute {
 public:
  virtual ~VoixEcoute() = default;
  virtual int nbreVoix() const = 0;
  // Every voice at the start of bar `mesure` (the n-th bar line from the top).
  virtual void placerALaMesure(int32_t mesure) = 0;
  virtual PositionVoix position(int voix) const = 0;
  virtual void retablir(int voix, PositionVoix p) = 0;
  virtual int32_t dernierEvenement(int voix) const = 0;
  // An event's code (pitch, 177 rest, 20000 + n time signature, 30000 ± n
  // key signature...) and its duration in ticks.
  virtual int32_t code(int32_t evenement) const = 0;
  virtual int32_t duree(int32_t evenement) const = 0;
};

// Whether an event starts an onset: it lasts, and it is a note or pedal, a
// rest, a time signature or a key signature.
bool compteCommeAttaque(int32_t code, int32_t duree);

// The onsets from the positions `depart` to the end marks `fins` (one per
// voice, index from 1); the voices themselves are not moved.
int32_t compterAttaques(const VoixEcoute& voix, const std::vector<PositionVoix>& depart,
                        const std::vector<int32_t>& fins);

// The tempo change per onset × 1000 from tempo `avant` to tempo `apres`
// over `attaques` onsets (0 when there is none), negative when it falls.
int32_t pasRampe(int32_t avant, int32_t apres, int32_t attaques);

class TempoLocal {
 public:
  explicit TempoLocal(Velocites& v) : v_(v) {}
  TempoLocal(const TempoLocal&) = delete;
  TempoLocal& operator=(const TempoLocal&) = delete;

  // The listening player's voices, installed by the wiring.
  VoixEcoute* voix = nullptr;

  // TempoLocal into column 7 of the bar rows.
  void AppliquerTempoLocal();
  // Numbers in column 4 for every ">" between two values.
  void CalculerVeloCrescendo();
  // The ramp of TempoLocal entry k (k >= 2) over the listening voices.
  void CompterNotesRallTempoLocal(int k);

 private:
  Velocites& v_;

  // The a-th bar row of the velocity table, 0 when there is none.
  int32_t ligneDeMesure(int32_t a) const;
};

}  // namespace velocities
