// The Notepad velocities import: a text of lines such as "17*3=40" read into
// the list beside the velocities grid, each line written at the row it
// names (a velocity, an accent, a ramp), the lines that cannot be placed
// marked "error", then the arpeggios the text asks for placed one by one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace notepad {

class BlocNotes;
struct LigneVelo;

class ImportVelo {
 public:
  explicit ImportVelo(BlocNotes& b) : b_(b) {}

  // File menu "Ouvrir ... Bloc-Notes.Velo".
  void mnuOuvrirVeloPalmClick();
  // Its help.
  void mnuAideVeloPalmClick();
  // Reads one line (blanks removed) and moves the grid to its row. The
  // line becomes what follows its value; the value, or "-1" when the line
  // cannot be placed, or nothing when it is ignored, goes to ValeurBlocNotes.
  void NmesureNdureePalmVelo(std::string& ligne);

 private:
  void terminer(bool faute);
  void abandonner();
  void marquer(int index);
  // A value placed at the target row; false when the line had to be marked.
  bool appliquer(int index, const LigneVelo& l, const std::string& suffixe);
  bool poserAccent(int index, const LigneVelo& l);
  void rampe(int colonne, int32_t ligne, const std::string& rejeu);
  bool PlacerArpegesPalm();

  BlocNotes& b_;
  bool arpeges_ = false;  // a "w" line was met
};

}  // namespace notepad
