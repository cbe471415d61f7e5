// Editing steps of the durations grid that the durations port runs: "+" and
// "-" (a semitone, a key signature, the start of a sum of durations), the
// staccato lengths "<" and ">", the copy of the own durations (column 2) into
// the following durations (column 3) asked by F11 and run by Enter, and Enter
// on the arpeggio-with-ties screen.
#pragma once
#include <cstdint>
#include <string>

namespace app {
class Context;
}
namespace midi {
class MidiOut;
class TimerTick;
class Voice;
}  // namespace midi

namespace grid {
class GridKeys;
class WorkGrid;
}  // namespace grid

namespace durations {

class DurationSteps {
 public:
  DurationSteps(app::Context& app, grid::WorkGrid& grid, grid::GridKeys& keys, midi::Voice& voice, midi::MidiOut& midiOut,
                midi::TimerTick& tick);
  DurationSteps(const DurationSteps&) = delete;
  DurationSteps& operator=(const DurationSteps&) = delete;

  // "+" or "=" (one up), "-" or "_" (one down) in the cursor cell.
  void plusMoinsCar(const std::string& car);
  // "<" (shorter) or ">" (longer) right after a staccato length was placed.
  void staccato(const std::string& car);
  // F11: asks for the copy of column 2 onto column 3 (the next Enter runs it).
  void demanderCopieCol2();
  // Enter while the copy is asked: the copy over the whole table.
  void entreeCopieCol2();
  // Enter on the arpeggio-with-ties screen: the rows from the arpeggio's
  // first note to the cursor sound until the end of the final chord.
  void entreeArpegeLiaisons();

 private:
  app::Context& app_;
  grid::WorkGrid& grid_;
  grid::GridKeys& keys_;
  midi::Voice& voice_;
  midi::MidiOut& midiOut_;
  midi::TimerTick& tick_;

  void plusMoinsNote(int sens);
  void plusMoinsDuree(int sens);
  void plusMoinsArmature(const std::string& c1, int sens);
  // Pass 1 of the copy: lists the tracks without a starting duration in
  // PistesMuettes; false when the user chose to correct first.
  bool listerPistesMuettes();
  void finCopieCol2();
};

}  // namespace durations
