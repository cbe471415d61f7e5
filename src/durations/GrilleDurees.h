// The moving, searching and editing commands of the durations grid (screen
// 3, Fg2(0)): next and previous bar, the out-of-range note search, the
// search by row kind, Goto, Esc, the bar selection; Delete, row insertion
// and deletion, the cadence bar, sharps and flats. The durations port
// registers them as keys of its command table.
#pragma once
#include <cstdint>
#include <string>

namespace app {
class Context;
}
namespace midi {
class Voice;
}

namespace grid {
class GridKeys;
class WorkGrid;
}  // namespace grid

namespace durations {

class TouchesDurees;

// Sharps and flats (F7 on any row but a time signature): NomsBemols is
// switched and every note label of the table rewritten. Also what F7 sent
// to GridKeys::SuiteFg2KeyUp does on the durations screen.
void dieseBemol(app::Context& app, grid::WorkGrid& grille);
// F7 as a key signature just written sends it: on the durations tables the
// sharps and flats above, elsewhere the grid's F7 (GridKeys::SuiteFg2KeyUp).
void dieseBemolApresArmature(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches);

class GrilleDurees {
 public:
  // `durees`: the move on to the next row to time (TouchesDurees::Descendre).
  GrilleDurees(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, midi::Voice& voix,
               TouchesDurees& durees);
  GrilleDurees(const GrilleDurees&) = delete;
  GrilleDurees& operator=(const GrilleDurees&) = delete;

  // The F9 search state, run before every durations key of Fg2(index).
  void etatRecherche(int index, int keyCode);

  // --- Moving and searching ----------------------------------------------
  // F1 (Shift: the score pane is not turned) and Ctrl+F1.
  void mesureSuivante(bool maj);
  void barreSpecialeSuivante();
  // F2 and Ctrl+F2.
  void mesurePrecedente(bool maj);
  void barreSpecialePrecedente();
  // Shift+F4 (upwards) and Ctrl+F4 (downwards): notes outside a limit.
  void horsLimites(bool versLeHaut);
  // F9 (Shift: backwards).
  void rechercheGenre(bool arriere);
  // F12: go to a row.
  void allerALigne();
  // Esc on Fg2(0).
  void echap();
  // Ctrl with "<": the bar up to the cursor selected.
  void selectionMesure();

  // --- Editing -------------------------------------------------------------
  void effacerCellule();  // Delete
  void insererLigne();    // F4
  // F5: deletes the selected rows after a question (none while a cut
  // completes, while the caller gave the rows with ValeurRelais -3322, or
  // while a conversion deletes rows).
  void supprimerLignes();
  // Alt+C: C released after it went down with Alt.
  void cadence();
  // F7 on any row but a time signature.
  void dieseBemolHorsMesure();
  void bemolMuet();  // Ctrl with "="
  // F8 (from screen 3 only, not the signature search): the bar list of the
  // cursor's track (screen 45), its current bar selected.
  void ouvrirListeMesures();

  // The remembered bound of the out-of-range search.
  int32_t BorneHorsLimites = 0;

 private:
  app::Context& app_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  midi::Voice& voix_;
  TouchesDurees& durees_;

  const std::string& col(int32_t r, int c) const;
  int32_t derniereBarre() const;
  void situation(int32_t ligne);
  void montrerMesure(int32_t depuis, bool maj);
  void rafraichirCompteurs();
  void fermerCadre();
};

}  // namespace durations
