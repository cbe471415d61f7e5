// The listening subsystem's state between procedures: the copy of the
// durations table kept while listening, the screen's flags and the
// durations player's per-track positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace listening {

struct EtatEcoute {
  // --- The listening screen (13) ---------------------------------------------
  // Columns 1..3 of rows 1..NbreLignesEcoute, restored when listening ends.
  std::vector<std::string> MesuresLignes, TexteEcoute1, TexteEcoute2;
  int32_t NbreLignesEcoute = 0;
  int32_t NumeroMesure = 1;
  int32_t PisteReference = 1;
  bool ProgrammesAEnvoyer = true;
  bool PauseLecture = false;  // Space still held since the last start
  bool PasDix = false;        // D held: "+"/"-" step by 10

  // --- The durations player ------------------------------------------------
  bool EnLecture = false;
};

}  // namespace listening
