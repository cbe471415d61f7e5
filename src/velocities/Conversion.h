// The "&Velo" conversion: checks and repairs the durations table, builds
// the event list and, in menu mode, the velocities screen on it (screen 3);
// in events-only mode (screen 14) it stops once the per-track event list is
// built, for listening and the MIDI export.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"

namespace velocities {

class Velocites;

// What the per-track event list of a durations table came to.
struct EvenementsPistes {
  int32_t taille = 0;      // size of the event arrays (5 per table row)
  int pisteCourante = 0;   // number of tracks
  int pisteReference = 0;  // the track whose signatures became events
};

// TODO(events): the per-track event list of rows 1..NbreLignes of the
// repaired durations table into s.evenements (kinds 1 "NoteOn", 2
// "NoteOff"); `pistesMuettes` "2_5_" lists the tracks whose events last 2
// ticks. False when the table gives no list.
bool construireEvenements(tl::Song& s, const std::string& pistesMuettes, EvenementsPistes& r);

// TODO(events): the per-track list into the merged list of the velocities
// screen, events 1..`nbre` of s.evenements, with their kinds as texts in
// `genres` (index from 1; a note-off's kind is its note-on's index).
// `pistesChoisies` (index from 1): 1 for a melody track. False when the
// list could not be merged.
bool fusionnerEvenements(tl::Song& s, int pisteCourante, const std::vector<int>& pistesChoisies,
                         std::vector<std::string>& genres, int32_t& nbre);

class Conversion {
 public:
  explicit Conversion(Velocites& v) : v_(v) {}
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  // The menu "&Velo" (and the events-only call). The result is left in the
  // grid keys' ValeurRelais: the size of the event arrays on success, -1 a
  // check refused the table, 0 stopped, -5 the track dialog was left.
  void mnuMidiClick();

 private:
  Velocites& v_;
};

}  // namespace velocities
