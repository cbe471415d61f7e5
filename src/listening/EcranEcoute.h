// The listening screen (13): its set-up from the durations screen, the listen
// grid of per-track settings and local tempi, its keys and the way back.
#pragma once

#include <cstdint>
#include <string>

#include "listening/TouchesEcoute.h"

namespace app {
class DurationsScreen;
}

namespace listening {

class Ecoute;

class EcranEcoute {
 public:
  explicit EcranEcoute(Ecoute& e) : touches(e, *this), e_(e) {}
  EcranEcoute(const EcranEcoute&) = delete;
  EcranEcoute& operator=(const EcranEcoute&) = delete;

  // The listen grid's keys (Space, "+"/"-", the function keys).
  TouchesEcoute touches;

  // The menu "Ecouter la musique" on the durations screen: checks the
  // table, converts it into the event list and builds the listen grid.
  void mnuEcouterClick();
  // The return button: the durations table as it was, the cursor on the
  // bar reached; `ecranDurees` builds the durations screen again.
  void quitter(app::DurationsScreen& ecranDurees);
  // A click in the instrument list lstPiste(2): the program of the track
  // row in hand.
  void lstPisteClick(int index);

  // The listen grid's layout: track rows 1..pistes(), tempo entry k on row
  // premiereRangeeTempo() + k - 1.
  int32_t pistes() const;
  int32_t premiereRangeeTempo() const { return pistes() + 4; }
  // The label of bar `mesure` as the screen shows it ("" when none).
  std::string nomMesure(int32_t mesure) const;
  // lblEndroit: "Mesure = " and the label of the bar reached.
  void afficherMesure();
  // The bar reached, kept with its mirror in the song.
  void placerMesure(int32_t mesure);

 private:
  Ecoute& e_;

  // The start bar from the bar line at or above the cursor.
  int32_t mesureDuCurseur() const;
  // The checks before the conversion; false stops the entry (message
  // shown, cursor on the row at fault).
  bool verifierTable();
  bool mesuresEntieres();
  // The table copy back into rows 1..NbreLignesEcoute; `marquesGardees`
  // keeps the conversion's ",,,,,,, ??" marks in column 3.
  void restaurerTable(bool marquesGardees);
  void construireEcran();
  void reglagesPistes();
  void egaliserPistes();
  void remplirGrille();
};

}  // namespace listening
