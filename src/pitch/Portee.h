// The staff diagram beside the grid of the computer-keyboard screens: a
// staff in the clef of the track, every line and space named, and a ball on
// the note of the cursor row. Drawn into the window's retained drawing
// (plat::Form::drawing); the ball and its erasing are changes of that model.
#pragma once
#include <cstdint>
#include <string>

#include "pitch/EtatKeyPC.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
}

namespace pitch {

class Portee {
 public:
  Portee(app::Context& app, EtatKeyPC& etat, grid::WorkGrid& grille);

  // The diagram of each clef: fills the position table, sets ClefKeyPC and
  // shows that clef's picture alone.
  void PorteeClefSol();
  void PorteeClefFa();
  void PorteeClefUt();
  // The diagram of `clef` (1 G, 2 F, 3 C; anything else G).
  void dessiner(int32_t clef);
  // The ball of the note of `ligne`; `note` "nouveau" takes the label the
  // grid's NoteString just built, "" the row's column 1.
  void AfficherBouleKeyPC(int32_t ligne, const std::string& note);
  // A click on the clef picture (screens 30 and 31): the next clef.
  void Image1Click(int index);

  // Distance between two lines of the diagram drawn last: 232, or 153 beside
  // the score pane.
  int32_t ecart() const;

 private:
  app::Context& app_;
  EtatKeyPC& etat_;
  grid::WorkGrid& grille_;
  double facteur_ = 1.0;  // scale of the diagram drawn last

  void montrerImage(int32_t clef);
  // The line or space of a note label ("67 - G5", "61  Do#5"), or nullptr.
  const PositionPortee* position(const std::string& label) const;
  void effacerBoule();
};

}  // namespace pitch
