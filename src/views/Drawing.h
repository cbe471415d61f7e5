// Painting of the model's retained drawings, shared by the window's canvas
// and the picture boxes.
#pragma once
#include <QColor>
#include <QFont>
#include <cstdint>
#include <vector>

#include "platform/Form.h"

class QPainter;

namespace views {

// A colour of the model (blue, green, red from the high byte down).
QColor couleur(uint32_t v);
// Paints `ops` scaled by (sx, sy) from their units to pixels; text in
// `police` unless the op names its own font.
void dessinerOps(QPainter& p, const std::vector<plat::DrawOp>& ops, double sx, double sy, const QFont& police);

}  // namespace views
