// The track dialog: one modal dialog that asks, by the caller's screen and
// request, for the extreme notes of a MIDI file (9), the time signature that
// applies across tracks (49), the melody tracks, a range of whole bars ("$")
// or a transposition from an unfamiliar clef (41, 42, 43).
#pragma once
#include <array>

namespace pitch {

// The extreme notes of a MIDI file of step-entered notes: from its six
// lowest keys (ascending, 25000 empty) and six highest (descending, -1
// empty), the user's choice of the highest low command key and the lowest
// high command key. False (bounds left 0) when the user chose none.
class ChoixBornesImport {
 public:
  virtual ~ChoixBornesImport() = default;
  virtual bool choisirBornes(const std::array<int, 6>& notesBasses, const std::array<int, 6>& notesHautes,
                             int& borneBasse, int& borneHaute) = 0;
};

class Pisteur : public ChoixBornesImport {
 public:
  bool choisirBornes(const std::array<int, 6>& notesBasses, const std::array<int, 6>& notesHautes, int& borneBasse,
                     int& borneHaute) override {
    (void)notesBasses, (void)notesHautes;
    borneBasse = borneHaute = 0;
    return false;
  }
};

}  // namespace pitch
