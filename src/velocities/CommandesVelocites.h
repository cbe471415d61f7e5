// The key-up commands of the velocities grid: Delete with its ramps, F1/F2
// and the dispatch of the function keys (F3 arpeggio, F4 insert, F5 delete,
// F7 accidental names, Esc), with the made-up codes other procedures use.
// The searches, the relief and the J rows are in RechercheVelocites.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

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

  // --- cmds: ---
  // --- end cmds ---

 private:
  Velocites& v_;
};

}  // namespace velocities
