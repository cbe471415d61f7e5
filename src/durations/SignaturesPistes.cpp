#include "durations/SignaturesPistes.h"

#include "app/Context.h"
#include "durations/Durees.h"
#include "durations/StructureKeys.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"

namespace durations {

SignaturesPistes::SignaturesPistes(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
                                   TouchesStructure& structure)
    : app_(app), durees_(durees), grille_(grille), touches_(touches), structure_(structure) {}

bool SignaturesPistes::f7() { return false; }
void SignaturesPistes::entrerRecherche() {}
bool SignaturesPistes::sortie(int keyCode, int shift) {
  (void)keyCode, (void)shift;
  return false;
}
void SignaturesPistes::commandes(int keyCode, int shift) { (void)keyCode, (void)shift; }

}  // namespace durations
