// The Notepad imports: texts typed in any editor replayed into the work
// screens. One owner of the imports' state and of their parts; the parts
// reach each other and the shared objects through this object.
#pragma once

#include <cstdint>
#include <string>

#include "grid/Ports.h"
#include "notepad/CorrectionPalm.h"
#include "notepad/FenetreBlocNotes.h"
#include "notepad/ImportDurees.h"
#include "notepad/ImportLettres.h"
#include "notepad/ImportVelo.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class Voice;
}
namespace velocities {
class Velocites;
}

namespace notepad {

class BlocNotes;

// What the work grid asks of the imports.
class PortBlocNotes : public grid::NotepadPort {
 public:
  explicit PortBlocNotes(BlocNotes& b) : b_(b) {}
  void AfficherErreurKeyOuFg2PalmDurees() override;
  void txtPalmKeyUp(int keyCode, int shift) override;
  void NmesureNdureePalmVelo(std::string& ligne) override;
  void PositionnerTxtPalm(int32_t& ligne) override;
  void compteursHorsGrille() override;

 private:
  BlocNotes& b_;
};

class BlocNotes {
 public:
  BlocNotes(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, midi::Voice& voix,
            velocities::Velocites& velocites, FenetreBlocNotes& fenetre)
      : app(app), grille(grille), touchesGrille(touches), voix(voix), velocites(velocites), fenetre(fenetre) {}
  BlocNotes(const BlocNotes&) = delete;
  BlocNotes& operator=(const BlocNotes&) = delete;

  // Shared objects.
  app::Context& app;
  grid::WorkGrid& grille;
  grid::GridKeys& touchesGrille;
  midi::Voice& voix;
  velocities::Velocites& velocites;
  FenetreBlocNotes& fenetre;

  // An import runs: the next call of the durations import resumes it.
  bool ImportBlocNotesEnCours = false;
  // The value of the letter "n" (an "n=" row sets it).
  int32_t ValeurN = 0;
  // Notepad row where the durations merge resumes, and where it stopped.
  int32_t LigneRepriseBlocNotes = 0;
  int32_t RangeeBlocNotes = 0;
  // The stop message of the durations merge.
  std::string MessageBlocNotes;

  // The list the Notepad grid or lstBloc shows beside the grid: either
  // (Fg2(1) with txtPalm, or lstBloc), by EtatListeBlocNotes.
  void AfficherErreurKeyOuFg2Palm();

  // The File-menu entries of the imports shown on the screen each works on
  // and hidden on every other: the durations text, its save and its help on
  // the durations screen; the velocities text and its help on the
  // velocities screen; the letters text, a new entry as "Nouveau" starts
  // one, on the three stages of the computer-keyboard entry.
  void menusSelonEcran();

  // The parts.
  ImportVelo velo{*this};
  ImportDurees durees{*this};
  CorrectionPalm correction{*this};
  ImportLettres lettres{*this};
  PortBlocNotes port{*this};
};

}  // namespace notepad
