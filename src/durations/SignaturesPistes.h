// Time and key signatures across tracks: F7 on a time-signature row compares
// that bar's signature in every track (and offers the track dialog when they
// differ, or undoes an earlier adaptation); Alt+F9 enters the search of
// time and key signatures (screen 53), with its own keys.
#pragma once

#include "durations/FenetreDurees.h"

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

class SignaturesPistes {
 public:
  SignaturesPistes(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                   TouchesStructure& structure);
  SignaturesPistes(const SignaturesPistes&) = delete;
  SignaturesPistes& operator=(const SignaturesPistes&) = delete;

  // F7 on the durations screen: false when the cursor row is not a time
  // signature (the key then goes to its other meaning).
  bool f7();
  // Alt+F9: the search mode (screen 53).
  void entrerRecherche();
  // Screen 53: true when the key ends the mode (before the screen's own
  // commands); then the keys that stay in it.
  bool sortie(int keyCode, int shift);
  void commandes(int keyCode, int shift);

  // What the track dialog was shown last (for the undo and the tests).
  MesuresPisteur mesures;

 private:
  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  TouchesStructure& structure_;
};

}  // namespace durations
