// The durations screen (EcranCourant 3): its set-up from the song table or
// from a *.Dur file just read, its labels, menus and key help.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "context/Ports.h"
#include "durations/BarNumbering.h"
#include "durations/FichierDurees.h"
#include "durations/FenetreDurees.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid
namespace midi {
class MidiOut;
class Voice;
}  // namespace midi

namespace durations {

class Durees;
class TouchesDurees;

// The numbering's requests, carried out on the work grid.
class GrilleTravail : public GrillePort {
 public:
  explicit GrilleTravail(grid::WorkGrid& g) : g_(g) {}
  void Inserer(tl::Song& s) override;
  void EffacerRougePaint() override;
  void Positionner(int32_t& ligne) override;
  void PeintureGrilleEnCours(bool enCours) override;

 private:
  grid::WorkGrid& g_;
};

class EcranDurees : public app::DurationsScreen {
 public:
  EcranDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
              TouchesDurees& touchesDurees, midi::MidiOut& midiOut, midi::Voice& voix, FenetreDurees& fenetre);

  // The durations screen from the rows the song table holds: runs of rests
  // left by the piano or mouse entry reduced, chord notes in ascending
  // order, the bars numbered, then the screen itself.
  void PreparerEcranDurees() override;
  // The screen around a song a *.Dur file just replaced (numbered by the
  // reader): the screen itself, then the counts, the side list of the
  // computer-keyboard errors, the cursor on the row the file names, the
  // bar listening starts from and the key help.
  void afficherFichierLu(const FichierDurees& lu, app::ScoreFiles& partition);

  // The error list named by a *.Dur inserted at the cursor becomes the
  // song's; the side list shows it, unless a Notepad list holds the side.
  void prendreListeErreurs(const std::string& chemin);
  // The side list of the computer-keyboard errors holds `lignes` under its
  // two lines of help, hidden until the key O shows it.
  void montrerListeErreurs(const std::vector<std::string>& lignes);

  // The numbering's context on the current screen.
  Contexte contexte() const;

  // The computer-keyboard error list named by the last file read.
  std::string FichierErreursBlo;

  // Installed by the wiring: the piano recording's key codes per track,
  // dropped once their rows are on the durations screen; the conversion's
  // note that it completed the first bar, forgotten when a file replaces the
  // song.
  std::vector<std::vector<int16_t>>* codesPiano = nullptr;
  bool* PremiereMesureCompletee = nullptr;

  GrilleTravail grille;

 private:
  // The screen's grid, labels, menus, key help and entry state; `ecranQuitte`
  // is the screen being left.
  void monterEcran(int ecranQuitte);
  void rangerLignes(int ecranQuitte);
  void remplirListeErreurs();
  int32_t mesureDuCurseur() const;

  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  TouchesDurees& touchesDurees_;
  midi::MidiOut& midiOut_;
  midi::Voice& voix_;
  FenetreDurees& fenetre_;
};

}  // namespace durations
