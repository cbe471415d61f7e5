// The program's key codes of a Qt key event, for the views of the grid's
// companions (cell editor, list boxes).
#pragma once
#include "platform/Keys.h"

class QKeyEvent;

namespace grid {

plat::KeyCodes codesTouche(QKeyEvent* e, bool relache);

}  // namespace grid
