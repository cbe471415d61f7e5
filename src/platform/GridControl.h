// The work-grid control: a table of text cells with a fixed heading row and
// a fixed row-number column, a current cell, a row selection, a first
// scrolled row, per-cell colours and fonts, and cell events raised inside
// the assignments that cause them. Plain C++: a Qt widget paints it
// (platform/qt/GridWidget) and tests drive it directly.
//
// Sizes are in twips of the logical surface (the same units as plat::Rect).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Form.h"

namespace plat {

struct GridCell {
  std::string text;
  uint32_t back = kWhite;  // kWindowColour: the window's own colour
  uint32_t fore = kBlack;
  float fontSize = 0;  // 0: the grid's font size
  bool bold = false, italic = false, underline = false, strike = false;
};

class GridControl {
 public:
  GridControl();

  // --- Shape --------------------------------------------------------------
  int Rows() const { return rows_; }
  void setRows(int n);  // keeps the cells of the rows that stay
  int Cols() const { return cols_; }
  void setCols(int n);  // keeps the cells of the columns that stay
  int FixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void setFixedCols(int n);
  int ColWidth(int c) const;
  void setColWidth(int c, int twips);
  int RowHeight(int r) const;
  void setRowHeight(int r, int twips);
  // Every row (the fixed one included) gets this height.
  void setAllRowHeights(int twips);
  // The control's own size on the surface (the visible area).
  int Height() const { return height_; }
  void setHeight(int twips);
  int Width() const { return width_; }
  void setWidth(int twips);
  double fontSize = 10;  // the grid's font size in points

  // --- Cell texts -----------------------------------------------------------
  // Element i = c + Cols() * r. Out of range reads as "" and writes are dropped.
  const std::string& TextArray(long i) const;
  void setTextArray(long i, std::string_view value);
  const std::string& TextMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, std::string_view value);
  // Empties every cell's text (colours and fonts stay).
  void Clear();

  // --- Current cell, selection, scrolling ----------------------------------
  // Assigning Row or Col to another cell raises LeaveCell before the move,
  // then SelChange, EnterCell and RowColChange; it also collapses the
  // selection onto the new current cell (SelChange alone when only the
  // selection collapses). Assigning RowSel/ColSel raises SelChange. Assigning
  // TopRow raises Scroll. All events run inside the assignment. Values are
  // clamped into the scrollable area.
  int Row() const { return row_; }
  void setRow(int r);
  int Col() const { return col_; }
  void setCol(int c);
  int RowSel() const { return rowSel_; }
  void setRowSel(int r);
  int ColSel() const { return colSel_; }
  void setColSel(int c);
  int TopRow() const { return topRow_; }
  void setTopRow(int r);
  // Whether row r lies wholly in the visible area (fixed rows are visible).
  bool RowIsVisible(int r) const;
  // The last scrollable row wholly visible with the current TopRow.
  int lastVisibleRow() const;

  // --- Formatting of the current cell --------------------------------------
  uint32_t CellBackColor() const;
  void setCellBackColor(uint32_t v);
  uint32_t CellForeColor() const;
  void setCellForeColor(uint32_t v);
  float CellFontSize() const;
  void setCellFontSize(float v);
  bool CellFontBold() const;
  void setCellFontBold(bool v);
  bool CellFontItalic() const;
  void setCellFontItalic(bool v);
  bool CellFontUnderline() const;
  void setCellFontUnderline(bool v);
  bool CellFontStrikeThrough() const;
  void setCellFontStrikeThrough(bool v);
  // The current cell's place inside the control, in twips (for the editor
  // laid over it). A cell scrolled out of view gives an empty rectangle.
  Rect CellRect() const;
  // Any cell's place inside the control, same rule.
  Rect cellRect(int r, int c) const;

  // Direct access for painters and the view (no events, no current cell).
  const GridCell& cell(int r, int c) const;
  // A cell's format, to change in place (a scratch cell when out of range);
  // its text goes through setTextMatrix().
  GridCell& cellAt(int r, int c);
  // Tells the view to repaint after direct cell changes.
  void repaint() { touch(); }
  bool valid(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }

  // --- Drawing, state, focus ------------------------------------------------
  bool Redraw() const { return redraw_; }
  void setRedraw(bool on);  // switching it on repaints
  bool Enabled = true;
  bool Visible = true;
  bool hasFocus() const { return focus_; }
  // Gives the grid the focus; GotFocus runs before it returns (only when the
  // grid did not have the focus already).
  void SetFocus();
  // The focus went elsewhere; LostFocus runs.
  void killFocus();

  // --- What the user does (the view calls these) ---------------------------
  // A key down: KeyDown runs first (it may set the code to 0 to swallow the
  // key); then the grid's own moves: arrows, Page Up/Down, Home/End and Tab
  // move the current cell (with Shift they extend the selection; Ctrl+Home,
  // Ctrl+End go to the first/last row) and scroll it into view.
  void keyDown(int keyCode, int shift);
  void keyPress(int keyAscii);
  void keyUp(int keyCode, int shift);
  // The mouse wheel: each notch is an Up or Down arrow through the same path
  // as the keys (key down then key up).
  void wheel(int notchesDown);
  // A press on cell (r, c): with Shift it extends the selection, else it
  // moves the current cell; Click follows the release.
  void mousePress(int r, int c, int shift);
  void mouseDrag(int r);  // moves RowSel while the button is held
  void mouseRelease(int button, int shift, int x, int y);
  // The cell at a point inside the control (twips); false outside the cells.
  bool hitTest(int x, int y, int& r, int& c) const;

  // --- Events ----------------------------------------------------------------
  std::function<void()> EnterCell, LeaveCell, RowColChange, SelChange, Scroll;
  std::function<void()> GotFocus, LostFocus, Click;
  std::function<void(int button, int shift, int x, int y)> MouseUp;
  std::function<void(int& keyCode, int shift)> KeyDown;
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void(int& keyCode, int shift)> KeyUp;

  // The views' repaint requests, called after changes while Redraw is on.
  // Each view adds its own and takes away exactly that one when it goes, so
  // that views may come and go in any order (the window deletes an unloaded
  // grid's widget later, while a new one may already show the same model).
  int addView(std::function<void()> repaint);
  void removeView(int id);
  size_t viewCount() const;
  // Grows on every change (the view repaints when it moved).
  uint64_t version() const { return version_; }
  // Grows when a cell's text changes or cells come and go (not on moves or
  // formats): equal counts mean every cell holds the same text.
  uint64_t textVersion() const { return textVersion_; }

 private:
  int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1, topRow_ = 1;
  int height_ = 3000, width_ = 3000;
  bool redraw_ = true, focus_ = false;
  std::vector<GridCell> cells_;
  std::vector<int> rowHeights_, colWidths_;
  GridCell scratch_;
  uint64_t version_ = 0;
  struct View {
    int id;
    std::function<void()> repaint;  // empty once removed during a repaint
  };
  std::vector<View> views_;
  int nextViewId_ = 1;
  int repainting_ = 0;  // depth of touch() calling the views
  uint64_t textVersion_ = 0;
  int defaultRowHeight_ = 240, defaultColWidth_ = 1000;

  void touch();
  void resize(int rows, int cols);
  int clampRow(int r) const;
  int clampCol(int c) const;
  int maxTopRow() const;
  void moveTo(int r, int c, bool programme = false);
  void ensureVisible(int r);
};

}  // namespace plat
