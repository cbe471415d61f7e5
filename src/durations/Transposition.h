// Transposition of a zone of the durations table: F3 opens the zone choice
// (screen 15), whose buttons lead to the threshold note (38) and the
// note-by-note screen (16); "&" transposes from an unfamiliar clef through
// the track dialog. RetourEcranDurees brings every side screen of the
// durations screen back to it.
#pragma once
#include <cstdint>
#include <vector>

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace durations {

class Durees;
class TouchesStructure;

// Leaves a side screen (15, 38, 16 and the listening screen) for the
// durations screen: help label, message labels, buttons, menus. The grid
// is not moved.
void RetourEcranDurees(app::Context& app, grid::WorkGrid& grille);

class Transposition {
 public:
  Transposition(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                TouchesStructure& structure);
  Transposition(const Transposition&) = delete;
  Transposition& operator=(const Transposition&) = delete;

  void F3();
  // The "&" key released on the durations screen.
  void toucheEt();
  // Keys of screen 15: "$" and Esc.
  void commandes(int keyCode, int shift);
  // The command buttons of screens 15, 38 and 16.
  void clic(int index);

  int32_t LigneRetourTransposition = 0;
  bool PartitionMasqueeTransposition = false;
  int32_t SeuilTransposition = 0;
  bool TransposerSousSeuil = false;
  int32_t IntervalleTransposition = 0;

  // The zone being transposed, first and last table rows (first <= last).
  int32_t debutZone() const { return debut_; }
  int32_t finZone() const { return fin_; }

 private:
  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  TouchesStructure& structure_;

  int32_t debut_ = 0, fin_ = 0;
  // The rows of the zone already moved in this run (index: row - debut_),
  // so that "&Tout" never moves a row twice.
  std::vector<bool> transposees_;

  // The screens' buttons.
  void clicZone(int index);
  void clicSeuil(int index);
  void clicPas(int index);

  // The leading number of column 1 (0 for a track start, a bar line, a rest).
  int32_t valeur(int32_t ligne) const;
  bool eligible(int32_t ligne) const;
  // Moves the row's note by the interval when the result stays a note.
  void transposer(int32_t ligne);
  // Moves LigneCurseur to the next eligible row of the zone; false past it.
  bool suivante();
  bool dejaTransposee(int32_t ligne) const;

  // The ways back to the durations screen.
  // AbandonZone: Abandon on the zone choice, the cursor stays; the others put
  // it back on the row of F3: AbandonSeuil (Abandon or Cancel before the
  // note-by-note screen), FinPas (Abandon, "&Suivant" past the zone), Tout,
  // FinTransposer ("Trans&poser" past the zone).
  enum class Sortie { AbandonZone, AbandonSeuil, FinPas, Tout, FinTransposer };
  void sortir(Sortie s);
};

}  // namespace durations
