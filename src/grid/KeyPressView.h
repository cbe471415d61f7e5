// The program's key codes of a Qt key event, for the views of the grid's
// companions (cell editor, list boxes).
#pragma once
#include "platform/Keys.h"

class QKeyEvent;

namespace app {
class App;
}

namespace grid {

plat::KeyCodes codesTouche(QKeyEvent* e, bool relache);

// The window's views of the work grids, the cell editor and the list boxes.
void enregistrerVueGrille();
void enregistrerEditeurCellule(app::App& a);
void enregistrerListes(app::App& a);

}  // namespace grid
