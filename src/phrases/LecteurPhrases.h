// The phrase-list player: one step per wait, the message of a row, the stop.
#pragma once

namespace phrases {

class Phrases;

class LecteurPhrases {
 public:
  explicit LecteurPhrases(Phrases& p) : p_(p) {}

  // One step of the playback (the tick calls it when the wait is over).
  void PlayMldAccpt();
  // Sends row LigneCourante with the status in StatutMidi.
  void EmettreMidi();
  // Stops the playback.
  void Interrompre();

 private:
  Phrases& p_;
};

}  // namespace phrases
