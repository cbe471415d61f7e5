/*
 * Forwards the calls of the main window, the work grid and the tick to the parts of Phrases, and
 * gives the grid range-checked reads of the per-row texts in EtatPhrases.
 */
#include "phrases/PortPhrases.h"

#include "phrases/Phrases.h"

namespace phrases {

bool PortPhrases::phrasesEnLecture() const { return p_.etat.EnLecture; }

void PortPhrases::Interrompre() { p_.lecteur.Interrompre(); }

void PortPhrases::lstPisteKeyDown(int index, int keyCode, int shift) {
  p_.touches.lstPisteKeyDown(index, keyCode, shift);
}

void PortPhrases::lstPisteKeyPress(int index, int keyAscii) { p_.touches.lstPisteKeyPress(index, keyAscii); }

void PortPhrases::CalculerNFRnF1E(std::string& item) {
  // Before the screen's arrays are built, the bar chosen in the list stands.
  if (p_.etat.Capacite > 0) item = p_.ecran.CalculerNFRnF1E();
}

bool PortPhrases::etiquetteMesurePhrases(int32_t row, std::string& label) {
  const EtatPhrases& e = p_.etat;
  // Rows count from 1, so row 0 is refused although the vector has that element. On false the
  // caller's label is left untouched; typeLignePhrases works the same way.
  if (row < 1 || static_cast<size_t>(row) >= e.MesuresLignes.size()) return false;
  label = e.MesuresLignes[static_cast<size_t>(row)];
  return true;
}

bool PortPhrases::typeLignePhrases(int32_t row, std::string& type) {
  const EtatPhrases& e = p_.etat;
  if (row < 1 || static_cast<size_t>(row) >= e.TypeEvenement.size()) return false;
  type = e.TypeEvenement[static_cast<size_t>(row)];
  return true;
}

void PortPhrases::pas() { p_.lecteur.PlayMldAccpt(); }

}  // namespace phrases
