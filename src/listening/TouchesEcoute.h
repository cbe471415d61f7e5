// The keys of the listen grid: Space starts and stops the player, "+" and
// "-" change a track's setting or a local tempo entry, the function keys
// move the play position, delete a tempo entry, open the bar list and count
// bars by bar lines.
#pragma once

#include <cstdint>
#include <string_view>

namespace listening {

class Ecoute;
class EcranEcoute;

// Whether track `piste` is listed in `liste` ("2_5_": tracks 2 and 5).
bool pisteListee(std::string_view liste, int32_t piste);

class TouchesEcoute {
 public:
  TouchesEcoute(Ecoute& e, EcranEcoute& ecran) : e_(e), ecran_(ecran) {}

  // A character typed on the grid.
  void KeyPress(int keyAscii);
  // A key released on the grid.
  void KeyUp(int keyCode, int shift);

 private:
  Ecoute& e_;
  EcranEcoute& ecran_;

  void espace();
  // Sends the program change of every track, read from its grid cells.
  void envoyerProgrammes();
  void plusMoinsPiste(int rangee, int colonne, bool plus, int pas);
  void plusMoinsTempo(int rangee, int colonne, bool plus, int pas);
  void mesureSuivante();
  void mesurePrecedente();
  void supprimerTempo();
  void mesuresParBarres();
  // The score pane, when shown, turned to the bar reached.
  void tournerPartition();
};

}  // namespace listening
