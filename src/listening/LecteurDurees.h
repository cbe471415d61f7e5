// The durations player: the event list played step by step on the tick, with
// the local tempi and their ramps, and the positioning by bar and by onset.
#pragma once

#include <cstdint>
#include <string>

namespace listening {

class Ecoute;

class LecteurDurees {
 public:
  explicit LecteurDurees(Ecoute& e) : e_(e) {}

  // The player's per-track arrays sized to cover `pistes` tracks; values
  // already there are kept.
  void dimensionner(int32_t pistes);
  // Space: playback starts from the current position, after the silent pass.
  void demarrer();
  // Space while playing: stop, every sounding note ended; positions kept.
  void arreter();
  // Steps until a wait is needed or the song ends (the tick's call).
  void PlayDur();
  // Every track placed at the start of bar NumeroMesure. An empty `origine`
  // shows the bar label afterwards, "Ecouter" does not.
  void NiemeF1EecouterDur(std::string& origine);
  // F3: every track on to the next onset of a note.
  void DureeSuivanteEcouterDur();
  // F4: back to the previous onset.
  void DureePrecedenteEcouterDur();
  // NumeroMesure and PositionMesure from track 1's position; `apparent` 1
  // also shows the bar label.
  void ChercherNMesEcouterDur(int apparent);

 private:
  [[maybe_unused]] Ecoute& e_;
};

}  // namespace listening
