// Transposition of a zone of the durations table: F3 opens the zone choice
// (screen 15), whose buttons lead to the threshold note (38) and the
// note-by-note screen (16); "&" transposes from an unfamiliar clef through
// the track dialog. RetourEcranDurees brings every side screen of the
// durations screen back to it.
#pragma once
#include <cstdint>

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

 private:
  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  TouchesStructure& structure_;
};

}  // namespace durations
