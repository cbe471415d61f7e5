// The velocity key interpreter: every character typed on the velocities
// grid (upper-cased), with its letter and sign commands.
#pragma once
#include <cstdint>
#include <string>

namespace app {
class Context;
}
namespace tl {
struct Song;
}

namespace velocities {

class Velocites;

class TouchesVelocites {
 public:
  explicit TouchesVelocites(Velocites& v) : v_(v) {}
  TouchesVelocites(const TouchesVelocites&) = delete;
  TouchesVelocites& operator=(const TouchesVelocites&) = delete;

  // A typed character: `car` upper-cased, `keyAscii` as typed.
  void VervolgFg2KeyPressTempo(const std::string& car, int keyAscii);

 private:
  Velocites& v_;

  app::Context& app();
  tl::Song& song();
  const std::string& cellule(int32_t r, int c);
  void ecrire(int32_t r, int c, const std::string& texte);
  // Row r takes the function `fct`; its Velo% and Durée follow the new kind.
  void ecrireFonction(int32_t r, const std::string& fct);
  void beep();
  void situation(int32_t ligne);
  // Positionner at `ligne`, then the position label; LignePrecedente follows.
  void allerA(int32_t ligne);
  // The next row, unless the cursor stands in the grid's last row.
  void ligneSuivante();
  // Rows past the end of the table made part of it (up to `ligne`).
  void agrandirJusqua(int32_t ligne);

  // The cell editor over the current cell, holding the typed character.
  void ouvrirEditeur(const std::string& car, int keyAscii);
  // The relative-velocity mode (F11).
  void toucheModeVeloParNote(int keyAscii);
  void finModeVeloParNote();
  bool noteDeLaPiste(int32_t r);
  int32_t noteSuivanteDeLaPiste(int32_t r);
  // Enter, "+"/"-" and Esc.
  void entreeNormale();
  void entreeFonction();
  void plusMoins(bool plus);
  void plusMoinsFonction(bool plus);
  void plusMoinsNote(bool plus);
  void plusMoinsAccent(bool plus);
  void echap();

  // Letter and sign commands.
  void graduel();
  void glisser(bool versLeBas);
  void demanderNoteOff();
  void poserNoteOff();
  void retenirNoteOn();
  void remettreAccents();
  void transposer();
  void basculerNomsNotes();
  void selectionnerMesures();
  void arpegeVoisin();
  void ecrireNote(int32_t ligne, int32_t hauteur, const std::string& mode);
};

// Row kinds by their Fct cell (blanks ignored).
bool estFctNote(const std::string& fct);    // FM, FM+, FA, FA+, FA-
bool estFctBarre(const std::string& fct);   // F1E...
// The rows whose Velo% holds no accent but a signature or a value of its own.
bool veloPctReserve(const std::string& fct);  // FMes, FArm, FI

}  // namespace velocities
