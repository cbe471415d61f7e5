/*
 * Replays drawing operations in list order, so later ones cover earlier ones; positions are scaled
 * separately on each axis, while line widths and font sizes are not.
 */
#include "views/Drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "platform/qt/QtPictures.h"

namespace views {

// Red is the low byte: 0xFF8000 gives red 0, green 128, blue 255; bits above the third byte are
// ignored.
QColor couleur(uint32_t v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

void dessinerOps(QPainter& p, const std::vector<plat::DrawOp>& ops, double sx, double sy, const QFont& police) {
  for (const plat::DrawOp& d : ops) {
    const QColor col = couleur(d.color);
    switch (d.kind) {
      case plat::DrawOp::Kind::Line: {
        QPen pen(col, d.lineWidth);
        if (d.dotted) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawLine(QPointF(d.x1 * sx, d.y1 * sy), QPointF(d.x2 * sx, d.y2 * sy));
        break;
      }
      case plat::DrawOp::Kind::Pixel:
        p.setPen(col);
        p.drawPoint(QPointF(d.x1 * sx, d.y1 * sy));
        break;
      case plat::DrawOp::Kind::FilledRect:
        p.fillRect(QRectF(QPointF(d.x1 * sx, d.y1 * sy), QPointF(d.x2 * sx, d.y2 * sy)), col);
        break;
      case plat::DrawOp::Kind::Text: {
        QFont f = police;
        if (!d.fontName.empty()) f.setFamily(plat::systemFamily(d.fontName));
        if (d.bold) f.setBold(true);
        // Qt refuses a point size of zero or less, which this floor rules out.
        f.setPointSizeF(std::max(4.0, d.fontSize));
        p.setFont(f);
        p.setPen(col);
        // drawText takes the baseline, so adding the ascent makes y1 the top of the text.
        p.drawText(QPointF(d.x1 * sx, d.y1 * sy + QFontMetricsF(f).ascent()), QString::fromStdString(d.text));
        break;
      }
      case plat::DrawOp::Kind::FilledCircle:
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        // Here x2 is the radius, so unequal scales give an ellipse.
        p.drawEllipse(QPointF(d.x1 * sx, d.y1 * sy), d.x2 * sx, d.x2 * sy);
        p.setBrush(Qt::NoBrush);
        break;
    }
  }
}

}  // namespace views
