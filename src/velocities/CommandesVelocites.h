// The key-up commands of the velocities grid: Delete with its ramps, F1/F2
// and the dispatch of the function keys (F3 arpeggio, F4 insert, F5 delete,
// F7 accidental names, Esc), with the made-up codes other procedures use.
// The searches, the relief and the J rows are in RechercheVelocites; row
// insertion and deletion in CommandesVelocitesLignes.cpp.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

// A row mark with the row numbers it holds (the leading number, and the
// number between "!" and "?") moved by `delta` where they are above `seuil`;
// the rest of the mark is kept as it is.
std::string decalerReferencesMarque(const std::string& marque, int32_t seuil, int32_t delta);

class CommandesVelocites {
 public:
  explicit CommandesVelocites(Velocites& v) : v_(v) {}
  CommandesVelocites(const CommandesVelocites&) = delete;
  CommandesVelocites& operator=(const CommandesVelocites&) = delete;

  // The command block of the key-up interpreter.
  void commandesVelocites(int index, int& keyCode, int shift);
  // The function keys of the velocities grid (also the made-up codes
  // 114 F3, 115 F4, 116 F5, 118 F7, 120 F9 of other procedures).
  void SuiteFg2KeyUp(int keyCode, int shift);

  // F4: an empty row at LigneCurseur, every reference kept.
  void insererLigne();
  // F5: the selected rows deleted (no question while ArpegeModifie is -1).
  void supprimerLignes();
  // F7: sharps and flats swapped in every note label.
  void dieseBemol();

  // After an empty row was opened at `x` (Inserer_Tempo): the row numbers
  // held in marks that lie below it and the phrase starts at or below it
  // follow their rows; the work is marked changed. The pedal row of Insert
  // needs the same.
  void referencesApresInsertion(int32_t x);

 private:
  Velocites& v_;

  // Delete: the value of the cursor cell, with the ramps that lead to it.
  void effacer();
  void effacerValeurRampe(int c);
  // F1 / F2: the next or previous bar line (Ctrl: restart or uncounted).
  void mesureSuivante(bool ctrl);
  void mesurePrecedente(bool ctrl);
  // The F9 frame closed, the help label and messages back.
  void fermerCadreRecherche(bool escEnSaisie);
  // Positionner at `ligne`, the selection and LignePrecedente on it, the
  // position label.
  void allerA(int32_t ligne);
  // Deletion helpers.
  void rafraichirApresSuppression(int32_t debut);
  void decalerReferencesSuppression(int32_t debut, int32_t fin);
};

}  // namespace velocities
