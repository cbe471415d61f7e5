// Row operations of the durations table: opening an empty row at the
// cursor; the durations grid's help label back to its own look.
#include "context/Context.h"
#include "common/InsertionLigne.h"
#include "grid/WorkGrid.h"

namespace grid {

void WorkGrid::Inserer() {
  // The table grows when the new row would pass its capacity: no row is lost.
  tl::insererLigneVide(app_.song, app_.song.LigneCurseur, app_.ModeBlocNotes ? TrilleStaccato_ : nullptr);
}

void WorkGrid::restaurerAideGrille() {
  plat::Control& aide = app_.form.ctl("lblLabel", 0);
  aide.backColor = plat::kWindowColour;
  aide.foreColor = plat::kBlack;
  aide.fontSize = 10;
  afficherAideGrille(&aide);
}

}  // namespace grid
