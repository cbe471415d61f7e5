// The phrase-list player: one step per wait, the message of a row, the stop.
//
// Each step sounds one time slice of the part heard and leaves in the tick's
// AttenteMs the wait before the next step; the tick calls the next step on
// its due time. The rows of the parts not heard add their durations to the
// wait, so the part heard keeps its rhythm; a phrase start pauses 2000 ms.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace phrases {

class Phrases;

class LecteurPhrases {
 public:
  explicit LecteurPhrases(Phrases& p) : p_(p) {}

  // Starts the playback at `ligne` (kept within the rows in use): the
  // playback state, the pedal state of the table's marks up to that row
  // (the negative entries of EvenementsPedale and the pedal indicator), the
  // timer on, and the first step at once.
  void demarrer(int32_t ligne);
  // One step of the playback (the tick calls it when the wait is over).
  void PlayMldAccpt();
  // Sends row LigneCourante with the status in StatutMidi.
  void EmettreMidi();
  // Stops the playback: a pedal passage held with Enter ends at the current
  // row, every note the players left sounding stops, the timer goes off.
  void Interrompre();

  // The pedal indicator: "Pédale" on red or blue while the pedal is down.
  void indicateurPedale(bool enfoncee);

  // The row heard now. With an output that schedules, the steps run ahead
  // of their due time and LigneCourante is the row handed over last; a key
  // that marks "this row" by ear takes the row of the last step due by now
  // (by the step's due time when a step is running).
  int32_t ligneEntendue() const;

 private:
  // Notes the row the step hands over, with the step's due time.
  void noterLigne();
  std::deque<std::pair<int64_t, int32_t>> lignesEnAvance_;
  // The row's code, its part code (first five characters, trimmed) and
  // whether the part is heard with the screen's settings.
  const std::string& type(int32_t r) const;
  std::string codePartie(int32_t r) const;
  bool partieEntendue(const std::string& code) const;
  // The row of the note-on a note-off row refers to, 0 for any other row.
  int32_t ligneNoteOn(int32_t r) const;
  // Classifies row r: true for a row that is played, with StatutMidi set.
  bool jouee(int32_t r);
  // Whether an FA- note-on at row r sounds without its accent.
  bool sansAccentFAMoins(int32_t r) const;

  Phrases& p_;
};

}  // namespace phrases
