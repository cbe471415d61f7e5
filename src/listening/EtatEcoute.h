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
  // Per track, from 1: the current event, and the ticks before the track's
  // next group sounds (0: the group ending at IndexPiste sounds at the next
  // step; -1: the track has ended).
  std::vector<int32_t> IndexPiste, AttentePiste;
  int32_t ProchainPas = 0;       // ticks of the current step
  int32_t PositionMesure = 0;    // ticks already played in the current bar
  int32_t LongueurMesure = 0;    // ticks of the current bar; 0 unknown
  int32_t TempoEcoute = 120;     // quarter notes a minute, 1..240
  bool EcouteArretee = false;    // the bar number has just advanced
  bool ResteEnAttente = false;   // the last step crossed a bar line
  bool PasseSilencieuse = false; // the silent pass is due or running
  bool NoteTrouvee = false;      // positioning at bar 1 shows no label
  // Per bar, from 1: the ramp count the silent pass met at the bar's start.
  std::vector<int32_t> CompteRallMesure;
  int32_t EtatRall = -1;         // onsets since the running ramp began; -1 none
  double PasRall = 0;            // tempo change per onset x 1000
  int32_t TempoDebutRall = 120;  // tempo at the running ramp's start
  // --- end of the player's fields ---
};

}  // namespace listening
