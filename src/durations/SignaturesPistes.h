// Time and key signatures across tracks: F7 on a time-signature row compares
// that bar's signature in every track (and offers the track dialog when they
// differ, or undoes an earlier adaptation); Alt+F9 enters the search of
// time and key signatures (screen 53), with its own keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
  // The row of every track start, in order, then NbreLignes + 1 (from
  // index 1): entry k (from 2) is the track of rows LignesDebutPiste[k - 1]
  // to LignesDebutPiste[k] - 1.
  std::vector<int32_t> LignesDebutPiste;

 private:
  const std::string& col(int32_t r, int c) const;
  // Fills LignesDebutPiste and empties `mesures`.
  void debutsPistes();
  // The bar line of entry k's track labelled `label`; 0 when none.
  int32_t barreDePiste(int k, const std::string& label) const;
  // The label of the bar holding `ligne` (its bar line's column 2); `barre`
  // false when the row lies before its track's first bar line.
  std::string labelMesure(int32_t ligne, bool& barre) const;
  // F7 answered Yes: the signatures an earlier adaptation replaced come back.
  void defaireAdaptation();
  // F7: the bar's signature in every track; the track dialog when they differ.
  void comparer();
  // Screen 53: the cursor and the grid to row `ligne`.
  void aller(int32_t ligne);

  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  TouchesStructure& structure_;
};

}  // namespace durations
