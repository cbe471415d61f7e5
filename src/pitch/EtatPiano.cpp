/*
 * Resets the pianist's log and the capture state, each independently.
 */
#include "pitch/EtatPiano.h"

namespace pitch {

void LogPianiste::demarrer() {
  CapaciteLog = 100000;
  NbreLog = 1;
  // One extra element makes index 100000 valid.
  const size_t n = static_cast<size_t>(CapaciteLog) + 1;
  LogType.assign(n, std::string());
  LogData1.assign(n, 0);
  LogData2.assign(n, 0);
  LogDelai.assign(n, 0);
  LogTemps.assign(n, 0);
}

// The extreme notes, their bounds and the log are kept, so a calibration outlasts the recording.
void EtatPiano::nouvelEnregistrement() {
  enr.vider();
  NbrePistes = 1;
  PisteCourante = 1;
  IndexBarre = 1;
  NumeroMesure = 1;
  PremiereToucheExtreme = SecondeToucheExtreme = HauteurNoteEnCours = CompteurTapes = ToucheTenue = 0;
  EtatAccordNonHomogene = AccordNonHomogene::Aucun;
  SustainEnfonce = SourdineEnfoncee = false;
  ToucheEnfoncee.fill(0);
  ChoixPisteEnAttente = IgnorerClicListe = false;
}

}  // namespace pitch
