#include "durations/Transposition.h"

#include "app/Context.h"
#include "durations/Durees.h"
#include "durations/StructureKeys.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"

namespace durations {

void RetourEcranDurees(app::Context& app, grid::WorkGrid& grille) { (void)app, (void)grille; }

Transposition::Transposition(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                             TouchesStructure& structure)
    : app_(app), durees_(durees), grille_(grille), touches_(touches), structure_(structure) {}

void Transposition::F3() {}
void Transposition::toucheEt() {}
void Transposition::commandes(int keyCode, int shift) { (void)keyCode, (void)shift; }
void Transposition::clic(int index) { (void)index; }

}  // namespace durations
