/*
 * Keeps a grid of text cells in one row-major vector, with row heights, column widths, a current
 * cell, a selection end and a first scrolled row beside it. Changes to shape, size or selection go
 * through clamping against the fixed rows and columns, then through touch(), which raises version_
 * and asks the registered views to repaint. Keys, wheel and mouse input end in the same moveTo(),
 * setRowSel() and setTopRow() paths that program assignments use, and the event callbacks run
 * inside those calls. A handler may therefore call back into the grid, which is why state is
 * stored before most events are raised.
 */
#include "platform/GridControl.h"

#include <algorithm>

namespace plat {

namespace {
// Out-of-range reads return references, so they need an object that outlives the call.
const std::string kEmpty;
const GridCell kEmptyCell;
// These equal the vk codes of the same keys in platform/Keys.h and must stay equal to them.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kPageUp = 33, kPageDown = 34, kEnd = 35,
              kHome = 36;
}  // namespace

GridControl::GridControl() {
  cells_.resize(static_cast<size_t>(rows_) * cols_);
  rowHeights_.assign(static_cast<size_t>(rows_), defaultRowHeight_);
  colWidths_.assign(static_cast<size_t>(cols_), defaultColWidth_);
}

// version_ grows even while redraw_ is off, so a change made in that time can still be noticed by
// its count.
void GridControl::touch() {
  ++version_;
  if (!redraw_ || views_.empty()) return;
  // A repaint request may add or remove views: those added wait for the
  // next change, those removed are only emptied until the outermost call
  // is done with the list. Each request runs from a copy of its own, so
  // that neither the list growing (and moving) nor the request's view
  // being removed destroys it while it runs.
  ++repainting_;
  const size_t n = views_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!views_[i].repaint) continue;
    const std::function<void()> repaint = views_[i].repaint;
    repaint();
  }
  // Only the outermost call erases. A nested touch() that did so would shift the entries under the
  // index of the loop still running outside it.
  if (--repainting_ == 0)
    std::erase_if(views_, [](const View& v) { return !v.repaint; });
}

int GridControl::addView(std::function<void()> repaint) {
  const int id = nextViewId_++;
  views_.push_back({id, std::move(repaint)});
  return id;
}

void GridControl::removeView(int id) {
  auto it = std::find_if(views_.begin(), views_.end(), [id](const View& v) { return v.id == id; });
  if (it == views_.end()) return;
  if (repainting_ > 0)
    it->repaint = nullptr;
  else
    views_.erase(it);
}

size_t GridControl::viewCount() const {
  return std::count_if(views_.begin(), views_.end(), [](const View& v) { return bool(v.repaint); });
}

void GridControl::resize(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  // The column count is compared as well because equal totals can hide a new layout: going from
  // 2x6 to 3x4 keeps 12 cells, yet cell (1, 0) moves from index 6 to index 4.
  if (static_cast<size_t>(rows) * cols != cells_.size() || cols != cols_) {
    std::vector<GridCell> next(static_cast<size_t>(rows) * cols);
    int cr = std::min(rows, rows_), cc = std::min(cols, cols_);
    for (int r = 0; r < cr; ++r)
      for (int c = 0; c < cc; ++c)
        next[static_cast<size_t>(r) * cols + c] = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
    cells_ = std::move(next);
    ++textVersion_;
  }
  rowHeights_.resize(static_cast<size_t>(rows), defaultRowHeight_);
  colWidths_.resize(static_cast<size_t>(cols), defaultColWidth_);
  rows_ = rows;
  cols_ = cols;
  // At least one row stays scrollable unless the grid is empty: with one row left, fixedRows_
  // becomes 0. The clamps below read rows_, cols_ and the fixed counts, so these must be set
  // first.
  fixedRows_ = std::min(fixedRows_, std::max(rows_ - 1, 0));
  fixedCols_ = std::min(fixedCols_, std::max(cols_ - 1, 0));
  // The current cell and selection are pulled back inside the new shape without raising any cell
  // event.
  row_ = clampRow(row_);
  rowSel_ = clampRow(rowSel_);
  col_ = clampCol(col_);
  colSel_ = clampCol(colSel_);
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, maxTopRow()));
  touch();
}

void GridControl::setRows(int n) { resize(n, cols_); }
void GridControl::setCols(int n) { resize(rows_, n); }

void GridControl::setFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, std::max(rows_ - 1, 0));
  // Resizing to the same shape leaves the cells alone and serves to pull the current cell,
  // selection and top row out of the new fixed area.
  resize(rows_, cols_);
}

void GridControl::setFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, std::max(cols_ - 1, 0));
  resize(rows_, cols_);
}

int GridControl::ColWidth(int c) const {
  return c >= 0 && c < cols_ ? colWidths_[static_cast<size_t>(c)] : 0;
}

void GridControl::setColWidth(int c, int twips) {
  if (c < 0 || c >= cols_) return;
  colWidths_[static_cast<size_t>(c)] = std::max(twips, 0);
  touch();
}

int GridControl::RowHeight(int r) const {
  return r >= 0 && r < rows_ ? rowHeights_[static_cast<size_t>(r)] : 0;
}

void GridControl::setRowHeight(int r, int twips) {
  if (r < 0 || r >= rows_) return;
  rowHeights_[static_cast<size_t>(r)] = std::max(twips, 0);
  touch();
}

void GridControl::setAllRowHeights(int twips) {
  // Changing the default too gives rows added later the same height.
  defaultRowHeight_ = std::max(twips, 0);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  touch();
}

void GridControl::setHeight(int twips) {
  height_ = std::max(twips, 0);
  touch();
}

void GridControl::setWidth(int twips) {
  width_ = std::max(twips, 0);
  touch();
}

const std::string& GridControl::TextArray(long i) const {
  if (i < 0 || i >= static_cast<long>(cells_.size())) return kEmpty;
  return cells_[static_cast<size_t>(i)].text;
}

void GridControl::setTextArray(long i, std::string_view value) {
  if (i < 0 || i >= static_cast<long>(cells_.size())) return;
  std::string& t = cells_[static_cast<size_t>(i)].text;
  // Writing the same text again is no change: neither counter moves and no view repaints.
  if (t == value) return;
  t = value;
  ++textVersion_;
  touch();
}

const std::string& GridControl::TextMatrix(int r, int c) const {
  return valid(r, c) ? cells_[static_cast<size_t>(r) * cols_ + c].text : kEmpty;
}

void GridControl::setTextMatrix(int r, int c, std::string_view value) {
  // Both coordinates are checked before they become one index. With 5 columns, (2, 1) is element
  // 11, but an unchecked (0, 5) would land on element 5, which is cell (1, 0).
  if (valid(r, c)) setTextArray(static_cast<long>(c) + static_cast<long>(cols_) * r, value);
}

void GridControl::Clear() {
  for (auto& c : cells_) c.text.clear();
  ++textVersion_;
  touch();
}

int GridControl::clampRow(int r) const {
  // Holds only for a grid without rows, where the result is 0 although no such cell exists. It
  // also keeps std::clamp from getting a lower bound above its upper one.
  if (rows_ <= fixedRows_) return std::max(rows_ - 1, 0);
  return std::clamp(r, fixedRows_, rows_ - 1);
}

int GridControl::clampCol(int c) const {
  if (cols_ <= fixedCols_) return std::max(cols_ - 1, 0);
  return std::clamp(c, fixedCols_, cols_ - 1);
}

// Finds the first row that still lets the last one show, by adding heights from the bottom up.
// With 20 rows of 240, one fixed, and a height of 3000, 2760 is left; rows 19 to 9 take 2640 and
// row 8 would make 2880, so the result is 9. A last row too tall to fit is still allowed as top
// row.
int GridControl::maxTopRow() const {
  int avail = height_;
  for (int r = 0; r < fixedRows_ && r < rows_; ++r) avail -= rowHeights_[static_cast<size_t>(r)];
  int t = rows_ - 1;
  int used = 0;
  while (t >= fixedRows_) {
    used += rowHeights_[static_cast<size_t>(t)];
    if (used > avail) break;
    --t;
  }
  return std::max(fixedRows_, std::min(t + 1, rows_ - 1));
}

void GridControl::moveTo(int r, int c, bool programme) {
  if (programme) {
    // The program may put the current cell on a fixed row or column (as the
    // re-captioning does with the header); the user's keys and clicks may not.
    r = std::clamp(r, 0, std::max(rows_ - 1, 0));
    c = std::clamp(c, 0, std::max(cols_ - 1, 0));
  } else {
    r = clampRow(r);
    c = clampCol(c);
  }
  if (r != row_ || c != col_) {
    // Runs before row_ and col_ change, so the handler still sees the cell being left.
    if (LeaveCell) LeaveCell();
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    touch();
    if (SelChange) SelChange();
    if (EnterCell) EnterCell();
    if (RowColChange) RowColChange();
  } else if (rowSel_ != r || colSel_ != c) {
    // The current cell stays, so only a selection that reached elsewhere collapses onto it.
    rowSel_ = r;
    colSel_ = c;
    touch();
    if (SelChange) SelChange();
  }
}

void GridControl::setRow(int r) { moveTo(r, col_, true); }
void GridControl::setCol(int c) { moveTo(row_, c, true); }

// row_ is left alone and acts as the fixed end of the selection.
void GridControl::setRowSel(int r) {
  r = clampRow(r);
  if (r == rowSel_) return;
  rowSel_ = r;
  touch();
  if (SelChange) SelChange();
}

void GridControl::setColSel(int c) {
  c = clampCol(c);
  if (c == colSel_) return;
  colSel_ = c;
  touch();
  if (SelChange) SelChange();
}

void GridControl::setTopRow(int r) {
  r = std::clamp(r, fixedRows_, std::max(fixedRows_, maxTopRow()));
  if (r == topRow_) return;
  topRow_ = r;
  touch();
  if (Scroll) Scroll();
}

bool GridControl::RowIsVisible(int r) const {
  if (r < 0 || r >= rows_) return false;
  int y = 0;
  if (r < fixedRows_) {
    for (int i = 0; i <= r; ++i) y += rowHeights_[static_cast<size_t>(i)];
    // A row that ends exactly at the bottom edge counts as visible.
    return y <= height_;
  }
  if (r < topRow_) return false;
  for (int i = 0; i < fixedRows_; ++i) y += rowHeights_[static_cast<size_t>(i)];
  for (int i = topRow_; i <= r; ++i) {
    y += rowHeights_[static_cast<size_t>(i)];
    if (y > height_) return false;
  }
  return true;
}

int GridControl::lastVisibleRow() const {
  // This value stays when not even the top row fits; keyDown() then computes a page of 0 and
  // raises it to 1.
  int last = topRow_ - 1;
  int y = 0;
  for (int i = 0; i < fixedRows_; ++i) y += rowHeights_[static_cast<size_t>(i)];
  for (int i = topRow_; i < rows_; ++i) {
    y += rowHeights_[static_cast<size_t>(i)];
    if (y > height_) break;
    last = i;
  }
  return last;
}

const GridCell& GridControl::cell(int r, int c) const {
  return valid(r, c) ? cells_[static_cast<size_t>(r) * cols_ + c] : kEmptyCell;
}

GridCell& GridControl::cellAt(int r, int c) {
  if (!valid(r, c)) {
    // The scratch cell is reset each time so that values written to it by an earlier caller do not
    // show up in the next.
    scratch_ = GridCell{};
    return scratch_;
  }
  // Counted on access, since the caller may write through the reference. No view is asked to
  // repaint here; that takes repaint(). The reference ends with the next reshaping, which replaces
  // the vector.
  ++version_;
  return cells_[static_cast<size_t>(r) * cols_ + c];
}

uint32_t GridControl::CellBackColor() const { return cell(row_, col_).back; }
uint32_t GridControl::CellForeColor() const { return cell(row_, col_).fore; }
float GridControl::CellFontSize() const { return cell(row_, col_).fontSize; }
bool GridControl::CellFontBold() const { return cell(row_, col_).bold; }
bool GridControl::CellFontItalic() const { return cell(row_, col_).italic; }
bool GridControl::CellFontUnderline() const { return cell(row_, col_).underline; }
bool GridControl::CellFontStrikeThrough() const { return cell(row_, col_).strike; }

// Each setter works on the current cell and does nothing when there is none. An equal value
// returns before touch(), so it causes no repaint.
#define GRID_CELL_SETTER(Name, field, Type) \
  void GridControl::Name(Type v) {          \
    if (!valid(row_, col_)) return;         \
    GridCell& g = cellAt(row_, col_);       \
    if (g.field == v) return;               \
    g.field = v;                            \
    touch();                                \
  }
GRID_CELL_SETTER(setCellBackColor, back, uint32_t)
GRID_CELL_SETTER(setCellForeColor, fore, uint32_t)
GRID_CELL_SETTER(setCellFontSize, fontSize, float)
GRID_CELL_SETTER(setCellFontBold, bold, bool)
GRID_CELL_SETTER(setCellFontItalic, italic, bool)
GRID_CELL_SETTER(setCellFontUnderline, underline, bool)
GRID_CELL_SETTER(setCellFontStrikeThrough, strike, bool)
#undef GRID_CELL_SETTER

Rect GridControl::cellRect(int r, int c) const {
  if (!valid(r, c)) return {};
  int x = 0;
  // Columns are summed from 0 because only rows scroll.
  for (int i = 0; i < c; ++i) x += colWidths_[static_cast<size_t>(i)];
  int y = 0;
  if (r < fixedRows_) {
    for (int i = 0; i < r; ++i) y += rowHeights_[static_cast<size_t>(i)];
  } else {
    if (r < topRow_) return {};
    for (int i = 0; i < fixedRows_; ++i) y += rowHeights_[static_cast<size_t>(i)];
    for (int i = topRow_; i < r; ++i) {
      y += rowHeights_[static_cast<size_t>(i)];
      // A row starting at or below the bottom edge gives an empty rectangle, while one that is
      // partly cut off keeps its full height.
      if (y >= height_) return {};
    }
  }
  if (y >= height_) return {};
  return Rect{y, x, rowHeights_[static_cast<size_t>(r)], colWidths_[static_cast<size_t>(c)]};
}

Rect GridControl::CellRect() const { return cellRect(row_, col_); }

bool GridControl::hitTest(int x, int y, int& r, int& c) const {
  if (x < 0 || y < 0 || y >= height_) return false;
  int cx = 0;
  c = -1;
  for (int i = 0; i < cols_; ++i) {
    cx += colWidths_[static_cast<size_t>(i)];
    // The strict comparison gives a boundary to the next column: with widths of 1000, x = 1000 is
    // column 1. Columns of width 0 are never hit.
    if (x < cx) {
      c = i;
      break;
    }
  }
  if (c < 0) return false;
  int cy = 0;
  for (int i = 0; i < fixedRows_; ++i) {
    cy += rowHeights_[static_cast<size_t>(i)];
    if (y < cy) {
      r = i;
      return true;
    }
  }
  // Rows between the fixed ones and topRow_ are scrolled away and take no space.
  for (int i = topRow_; i < rows_; ++i) {
    cy += rowHeights_[static_cast<size_t>(i)];
    if (y < cy) {
      r = i;
      return true;
    }
  }
  return false;
}

void GridControl::setRedraw(bool on) {
  if (on == redraw_) return;
  redraw_ = on;
  // One repaint stands for all the changes made while redraw was off.
  if (on) touch();
}

void GridControl::SetFocus() {
  if (focus_) return;
  // Set before the event, so a handler that calls SetFocus() again returns at once.
  focus_ = true;
  if (GotFocus) GotFocus();
}

void GridControl::killFocus() {
  if (!focus_) return;
  focus_ = false;
  if (LostFocus) LostFocus();
}

void GridControl::ensureVisible(int r) {
  if (r < fixedRows_) return;
  if (r < topRow_) {
    setTopRow(r);
    return;
  }
  if (RowIsVisible(r)) return;
  // The smallest TopRow that shows r.
  int avail = height_;
  // Walks up from r while the rows still fit, which scrolls down no further than needed. With rows
  // of 240, one fixed, and a height of 3000, row 12 gives a top row of 2: rows 12 to 2 take 2640
  // of the 2760 left.
  for (int i = 0; i < fixedRows_; ++i) avail -= rowHeights_[static_cast<size_t>(i)];
  int t = r, used = rowHeights_[static_cast<size_t>(r)];
  while (t - 1 >= fixedRows_ && used + rowHeights_[static_cast<size_t>(t - 1)] <= avail) {
    --t;
    used += rowHeights_[static_cast<size_t>(t)];
  }
  setTopRow(t);
}

void GridControl::keyDown(int keyCode, int shift) {
  // The handler gets this call's keyCode by reference, so a code it changes is the one handled
  // below. The page size and start row are read afterwards because the handler may have moved or
  // resized things.
  if (KeyDown) KeyDown(keyCode, shift);
  if (keyCode == 0) return;
  const bool extend = (shift & 1) != 0;
  const bool ctrl = (shift & 2) != 0;
  int page = std::max(1, lastVisibleRow() - topRow_ + 1);
  // With Shift, movement continues from the moving end of the selection, not from the current
  // cell.
  int from = extend ? rowSel_ : row_;
  int target = from;
  int targetCol = col_;
  switch (keyCode) {
    case kDown: target = from + 1; break;
    case kUp: target = from - 1; break;
    case kPageDown: target = from + page; break;
    case kPageUp: target = from - page; break;
    case kLeft: targetCol = col_ - 1; break;
    case kRight: targetCol = col_ + 1; break;
    case kHome:
      if (ctrl) target = fixedRows_;
      else targetCol = fixedCols_;
      break;
    case kEnd:
      if (ctrl) target = rows_ - 1;
      else targetCol = cols_ - 1;
      break;
    default: return;
  }
  target = clampRow(target);
  targetCol = clampCol(targetCol);
  // Extending works on rows. Left and Right move the current cell even with Shift, onto the row of
  // rowSel_.
  if (extend && keyCode != kLeft && keyCode != kRight) {
    ensureVisible(target);
    setRowSel(target);
  } else {
    // Scrolling first means Scroll runs before LeaveCell, and the move's handlers see the new
    // topRow_.
    ensureVisible(target);
    moveTo(target, targetCol);
  }
}

void GridControl::keyPress(int keyAscii) {
  if (KeyPress) KeyPress(keyAscii);
}

void GridControl::keyUp(int keyCode, int shift) {
  if (KeyUp) KeyUp(keyCode, shift);
}

void GridControl::wheel(int notchesDown) {
  const int code = notchesDown > 0 ? kDown : kUp;
  // Widened before std::abs because the lowest int has no positive counterpart. A count of 0 sends
  // nothing.
  for (int64_t n = std::abs(static_cast<int64_t>(notchesDown)); n > 0; --n) {
    keyDown(code, 0);
    keyUp(code, 0);
  }
}

void GridControl::mousePress(int r, int c, int shift) {
  if (r < fixedRows_ || c < fixedCols_) return;
  if (shift & 1) {
    // This can raise SelChange twice, the first time with the old colSel_.
    setRowSel(r);
    setColSel(c);
  } else {
    moveTo(r, c);
  }
}

void GridControl::mouseDrag(int r) {
  // Dragging above the scrollable rows steps back one row per call: with topRow_ 5 and one fixed
  // row, r = 0 becomes 4, and the grid scrolls to it.
  if (r < fixedRows_) r = topRow_ > fixedRows_ ? topRow_ - 1 : fixedRows_;
  // Clamped here because ensureVisible() uses the row as an index; setRowSel() does its own
  // clamping.
  ensureVisible(clampRow(r));
  setRowSel(r);
}

void GridControl::mouseRelease(int button, int shift, int x, int y) {
  // MouseUp is raised for any button, and Click follows it for button 1 alone.
  if (MouseUp) MouseUp(button, shift, x, y);
  if (button == 1 && Click) Click();
}

}  // namespace plat
