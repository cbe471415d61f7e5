#include "platform/qt/GridWidget.h"
#include "platform/qt/QtKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/Keys.h"

namespace plat {

namespace {

QColor couleur(uint32_t v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

int shiftDe(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? 1 : 0) + ((m & Qt::ControlModifier) ? 2 : 0) + ((m & Qt::AltModifier) ? 4 : 0);
}


// The Alt chords of the work grid's own commands: Alt+C a cadence bar,
// Alt+I the key help to the clipboard, Alt+J the next switch row, Alt+W the
// next wrong bar, Alt+Y the copy of the previous bar, Alt+( and Alt+) the
// bar numbers on the score. While the grid has the focus they are its keys,
// not the access keys of the menu bar ("S&ynth"); any other Alt chord still
// opens its menu.
bool accordAltDeLaGrille(const QKeyEvent* e) {
  const KeyCodes k = keyCodesFrom(e, false);
  if (k.drop || k.shift != vk::AltMask) return false;
  switch (k.keyCode) {
    case 'C':
    case 'I':
    case 'J':
    case 'W':
    case 'Y':
    case '5':
    case vk::Oem4:
      return true;
    default:
      return false;
  }
}

}  // namespace

GridWidget::GridWidget(GridControl& model, QWidget* parent) : QWidget(parent), model_(model) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  vue_ = model_.addView([this] { update(); });
}

GridWidget::~GridWidget() { model_.removeView(vue_); }

double GridWidget::echelleX() const {
  return model_.Width() > 0 && width() > 0 ? model_.Width() / double(width()) : 15.0;
}

double GridWidget::echelleY() const {
  return model_.Height() > 0 && height() > 0 ? model_.Height() / double(height()) : 15.0;
}

void GridWidget::fini() {
  if (apresEvenement) apresEvenement();
  update();
}

bool GridWidget::event(QEvent* e) {
  // The grid's Alt commands reach its key handlers before the menu bar's
  // access keys are looked up.
  if (e->type() == QEvent::ShortcutOverride && accordAltDeLaGrille(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  // Tab and Shift+Tab are keys of the grid, not focus moves.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(e);
}

void GridWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double sx = echelleX(), sy = echelleY();
  p.fillRect(rect(), palette().color(QPalette::Base));
  const GridControl& g = model_;
  const QColor fixe = palette().color(QPalette::Button);
  const QColor ligne = palette().color(QPalette::Mid);
  const int selA = std::min(g.Row(), g.RowSel()), selB = std::max(g.Row(), g.RowSel());
  const bool selection = selA != selB;
  const QFont base = font();
  // The font of the last text drawn (none yet): set again only when a
  // cell's differs.
  struct Police {
    double taille = -2;
    bool gras = false, italique = false, souligne = false, barre = false;
    bool operator==(const Police&) const = default;
  } police;
  auto dessinerRangee = [&](int r, int y, int h) {
    // Whole pixels: the cells' edges meet, and the painter takes its fast path.
    const int y0 = static_cast<int>(std::lround(y / sy)), y1 = static_cast<int>(std::lround((y + h) / sy));
    int x = 0;
    for (int c = 0; c < g.Cols(); ++c) {
      const int w = g.ColWidth(c);
      const int x0 = static_cast<int>(std::lround(x / sx)), x1 = static_cast<int>(std::lround((x + w) / sx));
      const QRect rc(x0, y0, x1 - x0, y1 - y0);
      const GridCell& cell = g.cell(r, c);
      const bool fixeCell = r < g.FixedRows() || c < g.FixedCols();
      QColor fond = cell.back == kWindowColour ? (fixeCell ? fixe : QColor(Qt::white)) : couleur(cell.back);
      QColor texte = couleur(cell.fore);
      if (!fixeCell && selection && r >= selA && r <= selB && !(r == g.Row() && c == g.Col())) {
        fond = palette().color(QPalette::Highlight);
        texte = palette().color(QPalette::HighlightedText);
      }
      p.fillRect(rc, fond);
      // The cell's outline, one pixel wide, as plain fills.
      p.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), ligne);
      p.fillRect(QRect(x0, y1, x1 - x0 + 1, 1), ligne);
      p.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), ligne);
      p.fillRect(QRect(x1, y0, 1, y1 - y0 + 1), ligne);
      if (!cell.text.empty()) {
        const Police voulue{cell.fontSize > 0 ? cell.fontSize : -1, cell.bold, cell.italic, cell.underline,
                            cell.strike};
        if (!(voulue == police)) {
          QFont f = base;
          if (cell.fontSize > 0) f.setPointSizeF(cell.fontSize);
          f.setBold(cell.bold);
          f.setItalic(cell.italic);
          f.setUnderline(cell.underline);
          f.setStrikeOut(cell.strike);
          p.setFont(f);
          police = voulue;
        }
        p.setPen(texte);
        p.drawText(rc.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(cell.text));
      }
      if (!fixeCell && r == g.Row() && c == g.Col() && hasFocus()) {
        QPen pen(palette().color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rc.adjusted(1, 1, -2, -2));
      }
      x += w;
    }
  };
  int y = 0;
  for (int r = 0; r < g.FixedRows() && r < g.Rows(); ++r) {
    dessinerRangee(r, y, g.RowHeight(r));
    y += g.RowHeight(r);
  }
  for (int r = g.TopRow(); r < g.Rows() && y < g.Height(); ++r) {
    dessinerRangee(r, y, g.RowHeight(r));
    y += g.RowHeight(r);
  }
}

KeyCodes GridWidget::traduire(const QKeyEvent* e, bool release, bool& vu) const {
  vu = false;
  const KeyInput in = keyInputFrom(e, release);
  return traduireTouche ? traduireTouche(in, &vu) : translateKey(in);
}

void GridWidget::keyPressEvent(QKeyEvent* e) {
  bool vu = false;
  KeyCodes k = traduire(e, false, vu);
  if (k.drop) return;
  if (k.keyCode) model_.keyDown(k.keyCode, k.shift);
  if (k.keyAscii) model_.keyPress(k.keyAscii);
  fini();
}

void GridWidget::keyReleaseEvent(QKeyEvent* e) {
  bool vu = false;
  KeyCodes k = traduire(e, true, vu);
  if (k.drop || (!k.keyCode && !vu)) return;
  if (k.keyCode) model_.keyUp(k.keyCode, k.shift);
  fini();
}

bool GridWidget::cellule(const QPointF& pt, int& r, int& c) const {
  return model_.hitTest(static_cast<int>(pt.x() * echelleX()), static_cast<int>(pt.y() * echelleY()), r, c);
}

void GridWidget::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  int r = 0, c = 0;
  if (e->button() == Qt::LeftButton && cellule(e->position(), r, c)) {
    glisse_ = true;
    model_.mousePress(r, c, shiftDe(e->modifiers()));
    fini();
  }
}

// The second press of a double-click stays on the cell the first chose: the
// first click's reload may have scrolled another row under the pointer.
void GridWidget::mouseDoubleClickEvent(QMouseEvent*) { setFocus(Qt::MouseFocusReason); }

void GridWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!glisse_) return;
  int r = 0, c = 0;
  if (e->position().y() < 0) {
    model_.mouseDrag(model_.TopRow() - 1);
  } else if (cellule(e->position(), r, c)) {
    model_.mouseDrag(r);
  } else {
    return;
  }
  fini();
}

void GridWidget::mouseReleaseEvent(QMouseEvent* e) {
  glisse_ = false;
  const int bouton = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
  model_.mouseRelease(bouton, shiftDe(e->modifiers()), static_cast<int>(e->position().x() * echelleX()),
                      static_cast<int>(e->position().y() * echelleY()));
  fini();
}

void GridWidget::wheelEvent(QWheelEvent* e) {
  // Touchpads and fine wheels send steps smaller than a notch (120): they
  // add up until a whole notch is reached; a turn the other way starts over.
  const int pas = e->angleDelta().y();
  if (pas == 0) return;
  e->accept();
  if ((pas > 0) != (resteMolette_ > 0)) resteMolette_ = 0;
  const int64_t total = static_cast<int64_t>(resteMolette_) + pas;
  const int crans = static_cast<int>(total / 120);
  resteMolette_ = static_cast<int>(total - int64_t{crans} * 120);
  if (crans == 0) return;
  model_.wheel(-crans);
  fini();
}

void GridWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  model_.SetFocus();
  update();
}

void GridWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  model_.killFocus();
  update();
}

}  // namespace plat
