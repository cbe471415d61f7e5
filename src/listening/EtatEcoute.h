// The listening subsystem's state between procedures: the copy of the
// durations table kept while listening, the screen's flags and the
// durations player's per-track positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace listening {

struct EtatEcoute {
  // --- The listening screen (13), shared with the player ---------------------
  // Columns 1..3 of rows 1..NbreLignesEcoute, restored when listening ends.
  // (The reference track is the song's PisteReference, the D key's step
  // the grid keys' drapeaux.PasDix, the muted tracks the grid keys'
  // PistesMuettes.)
  std::vector<std::string> MesuresLignes, TexteEcoute1, TexteEcoute2;
  int32_t NbreLignesEcoute = 0;
  // The bar played or reached; the song's NumeroMesure mirrors it for the
  // re-captioning, the bar list and the ramp count.
  int32_t NumeroMesure = 1;
  bool EcouteDepuisCurseur = false;  // F9: bars counted by the bar-line events
  int32_t EcouteDemarree = 0;
  bool ProgrammesAEnvoyer = true;  // program changes due before the next start
  bool PauseLecture = false;       // Space still held since the last start
  bool MesuresParBarres = false;   // F9: bars counted by bar lines
  int32_t MesureSuspendue = 0;
  bool EnLecture = false;          // playing

  // --- The durations player (its own fields) -------------------------------
  // --- end of the player's fields ---
};

}  // namespace listening
