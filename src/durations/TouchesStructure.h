// The keys with which the user edits the structure of the song table on the
// durations screen: the naming, the track-start, rest, time- and key-signature and bar-line
// rows, the bars not counted, the next pianist's warning, the whole-bar
// selection, the arpeggio with ties, the insertion of another *.Dur file at
// the cursor, and the redistribution of the bar lines. The duration key interpreter calls them.
#pragma once
#include <cstdint>
#include <string>

#include "durations/FichierDurees.h"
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
class EcranDurees;
class TouchesDurees;

class TouchesStructure {
 public:
  // `touchesDurees`: the bar check and the move on to the next row to time.
  TouchesStructure(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                   FenetreDurees& fenetre, TouchesDurees& touchesDurees);
  TouchesStructure(const TouchesStructure&) = delete;
  TouchesStructure& operator=(const TouchesStructure&) = delete;

  // How the duration key interpreter goes on after a key of this class.
  enum class Suite {
    PasPourMoi,  // not a key of this class: the interpreter goes on
    Fin,         // the key is finished: no hand-over
    Transmettre  // the hand-over to the common characters follows
  };

  // The structure letters of the interpreter's dispatch: "A" (in columns 2
  // and 3), "U", "I", "@", "P", "M", "!", "?", "S", "K", "$". `lettre` may
  // be rewritten (the bar line written by "!").
  Suite lettre(std::string& lettre, int& keyAscii);

  // Each key.
  void nommage();                   // U
  void piste();                     // P
  void silence();                   // S
  Suite mesure();                   // M
  Suite armature();                 // K
  void barre(std::string& lettre);  // ! (and the apostrophe)
  void pasCompte();                 // ?
  void avertissementSuivant();      // @
  Suite selectionMesures();         // $
  Suite arpegeLiaisons();           // A
  Suite insererFichier();           // I

  // Redistribution of the plain bar lines from the cursor (Ctrl with the
  // apostrophe or "_", and "!" on an imported table). Marks the work changed.
  void RedisposerBarresMesures();

  // The track dialog of "$", F7 and "&", installed by the application's
  // wiring.
  DialoguePistes* dialoguePistes = nullptr;
  // The durations screen, installed by the wiring: an inserted file's
  // error list goes to it.
  EcranDurees* ecranDurees = nullptr;

 private:
  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  FenetreDurees& fenetre_;
  TouchesDurees& touchesDurees_;

  const std::string& col(int32_t r, int c) const;
  void Comptage();
  void BarreMesMajorite();
};

// The bar numbering of the durations screen through the work grid (rows
// inserted for a track without a first bar line, the painting flag).
void comptageGrille(app::Context& app, Durees& durees, grid::WorkGrid& grille);

}  // namespace durations
