// The window model: controls placed on the logical 12000 x 8295 surface,
// control arrays by index and the menu bar. Plain C++; a Qt view paints it
// (app/MainWindow) and tests read it directly.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace plat {

constexpr int kLogicalWidth = 12000;
constexpr int kLogicalHeight = 8295;
constexpr double kTwipsPerPixel = 15.0;

// Scale of the logical surface: window inner size in twips over 12000 x 8295.
struct Surface {
  int64_t LargeurEcranTwips = 0;
  int64_t HauteurEcranTwips = 0;
  float FacteurLargeur = 1.0f;
  float FacteurEchelle = 1.0f;
  // Measures a window of `widthPx` x `heightPx` device-independent pixels.
  void measure(int widthPx, int heightPx);
  // The window's own font size: 10 when FacteurEchelle is below 1.1, else 12.
  int windowFontSize() const { return FacteurEchelle < 1.1f ? 10 : 12; }
};

// Colours are numbers in the order blue, green, red (255 is red).
constexpr uint32_t kRed = 255, kGreen = 65280, kBlue = 16711680, kCyan = 16776960,
                   kWhite = 16777215, kBlack = 0, kWindowColour = 0xFFFFFFFF;

enum class Kind { Button, Label, ListBox, ComboBox, TextBox, Frame, Option, CheckBox, Picture, Image,
                  Grid, ScrollBar };

struct Rect {
  int top = 0, left = 0, height = 0, width = 0;
  bool operator==(const Rect&) const = default;
};

// Whether two rectangles share some area.
inline bool overlaps(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// One retained drawing operation on a picture box, in the box's own scale.
struct DrawOp {
  // FilledCircle: centre (x1, y1), radius x2.
  enum class Kind { Line, Pixel, FilledRect, Text, FilledCircle } kind = Kind::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t color = 0;
  std::string text;
  double fontSize = 10;
  double lineWidth = 1;  // lines, in pixels
  // Line style and text font
  bool dotted = false;   // lines
  bool bold = false;     // text: bold (else the box's own font weight)
  std::string fontName = {};  // text: "" for the box's own font
  bool operator==(const DrawOp&) const = default;
};

// A part of a picture or of a box: left, top, width, height. A width of 0
// stands for the whole.
struct Area {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Area&) const = default;
};

// A mouse event on a picture box: button 1 left, 2 right, 4 middle (0 for a
// move without a button); shift state 1 Shift, 2 Ctrl, 4 Alt; the place in
// the box's scale (scaleWidth x scaleHeight, else its logical size).
struct MouseEvent {
  int button = 0;
  int shift = 0;
  double x = 0, y = 0;
  bool operator==(const MouseEvent&) const = default;
};

// A caption as a window title or a plain label shows it, where "&" marks
// no access key: each "&" before a character dropped, "&&" one "&".
// "Enre&gistrer sous *.Pia" gives "Enregistrer sous *.Pia".
std::string withoutAccessKeys(const std::string& caption);

struct Control {
  std::string name;
  int index = -1;  // -1: not a member of an array
  Kind kind = Kind::Label;
  std::string parent;  // frame holding it, "" for the window
  Rect r;
  std::string caption;
  bool visible = true;
  bool enabled = true;
  bool bold = false;
  bool border = false;
  bool value = false;  // option buttons, check boxes
  int alignment = 0;   // 0 left, 1 right, 2 centre
  double fontSize = 12;
  std::string fontName;  // "" : the window's font
  uint32_t foreColor = kBlack;
  uint32_t backColor = kWindowColour;
  std::vector<std::string> items;  // list and combo boxes
  int listIndex = -1;
  std::string picture;  // image and picture boxes: path of the picture shown
  bool stretch = false;
  // Picture boxes: what was drawn on them, kept until cleared, in a scale of
  // scaleWidth x scaleHeight units (0: the box's own logical size).
  std::vector<DrawOp> drawing;
  double scaleWidth = 0, scaleHeight = 0;
  // Scroll bars: the value within scrollMin..scrollMax and the steps of a
  // click on an arrow (small) and on the track (large). Set the value with
  // Form::setScrollValue, which raises the change event.
  int scrollValue = 0, scrollMin = 0, scrollMax = 32767, smallChange = 1, largeChange = 1;
  // Picture boxes: the part of `picture` shown, in page units (pixels x 15),
  // painted over `destination`, in the box's scale; width 0: the whole
  // picture, the whole box. The drawing goes over the picture.
  Area source, destination;
  // The style of the lines drawn next: width in pixels, dotted.
  double drawWidth = 1;
  bool drawDotted = false;
  // Sets the box's scale to its size in twips on a surface (15 per pixel).
  void scaleToTwips(const Surface& s) {
    scaleWidth = r.width * static_cast<double>(s.FacteurLargeur);
    scaleHeight = r.height * static_cast<double>(s.FacteurEchelle);
  }
  void circle(double x, double y, double radius, uint32_t c) {
    drawing.push_back({DrawOp::Kind::FilledCircle, x, y, radius, radius, c, {}, 0});
  }
  void line(double x1, double y1, double x2, double y2, uint32_t c) {
    DrawOp op{DrawOp::Kind::Line, x1, y1, x2, y2, c, {}, 0};
    op.lineWidth = drawWidth;
    op.dotted = drawDotted;
    drawing.push_back(std::move(op));
  }
  void pset(double x, double y, uint32_t c) { drawing.push_back({DrawOp::Kind::Pixel, x, y, x, y, c, {}, 0}); }
  void fillRect(double x1, double y1, double x2, double y2, uint32_t c) {
    drawing.push_back({DrawOp::Kind::FilledRect, x1, y1, x2, y2, c, {}, 0});
  }
  // Text whose top left corner is (x, y), in the box's font name and weight.
  void print(double x, double y, std::string t, uint32_t c, double size) {
    DrawOp op{DrawOp::Kind::Text, x, y, x, y, c, std::move(t), size};
    op.bold = bold;
    op.fontName = fontName;
    drawing.push_back(std::move(op));
  }
  void cls() { drawing.clear(); }
};

struct MenuItem {
  std::string name;
  int index = -1;
  std::string parent;  // "" for a menu of the bar
  std::string caption;
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
};

class Form {
 public:
  // Adds a control at design time (member 0 of an array, or a lone control).
  Control& add(std::string name, Kind kind, int index = -1, std::string parent = {});
  // Loads a further member of a control array as a copy of member 0, hidden,
  // as the original platform does. A member that exists is left as it is.
  Control& load(const std::string& name, int index);
  // Removes a member created at run time; a missing member is passed over.
  void unload(const std::string& name, int index);

  // The control, or nullptr.
  Control* find(const std::string& name, int index = -1);
  const Control* find(const std::string& name, int index = -1) const;
  bool has(const std::string& name, int index = -1) const { return find(name, index) != nullptr; }
  // The control; a missing one yields a scratch control whose changes go
  // nowhere (a statement on a control the screen lacks has no effect).
  Control& ctl(const std::string& name, int index = -1);

  // Adds a menu item at the end of the bar, or a further member of a menu
  // array right after the members it has.
  MenuItem& addMenu(std::string name, std::string parent, std::string caption, int index = -1);
  MenuItem* findMenu(const std::string& name, int index = -1);
  MenuItem& menu(const std::string& name, int index = -1);  // scratch when missing
  void unloadMenu(const std::string& name, int index);

  // Names looked up (find, ctl, menu) that no form ever created (a
  // misspelt control or menu), in the order met; kept for the whole process
  // so that the tests can fail on one.
  static const std::vector<std::string>& unknownNames();

  // Controls and menus in creation order.
  const std::list<Control>& controls() const { return controls_; }
  const std::list<MenuItem>& menus() const { return menus_; }

  std::string caption;  // the window caption
  bool keyPreview = false;
  std::string focus;    // name of the control that has the focus ("name(index)")
  int focusIndex = -1;
  void setFocus(const std::string& name, int index = -1) {
    focus = name;
    focusIndex = index;
  }

  // Drawings on the window, in logical units, painted under the controls in
  // this order: the filled boxes first, then `drawing`. Both cleared by Cls.
  std::vector<std::pair<Rect, uint32_t>> filledRects;
  std::vector<DrawOp> drawing;
  void line(double x1, double y1, double x2, double y2, uint32_t c, double width = 1) {
    DrawOp op{DrawOp::Kind::Line, x1, y1, x2, y2, c, {}, 0};
    op.lineWidth = width;
    drawing.push_back(std::move(op));
  }
  void fillRect(double x1, double y1, double x2, double y2, uint32_t c) {
    drawing.push_back({DrawOp::Kind::FilledRect, x1, y1, x2, y2, c, {}, 0});
  }
  // Text whose top left corner is (x, y).
  void print(double x, double y, std::string t, uint32_t c, double size) {
    drawing.push_back({DrawOp::Kind::Text, x, y, x, y, c, std::move(t), size});
  }
  void fillCircle(double x, double y, double radius, uint32_t c) {
    drawing.push_back({DrawOp::Kind::FilledCircle, x, y, radius, radius, c, {}, 0});
  }
  void cls() {
    filledRects.clear();
    drawing.clear();
  }

  // What the program does on these events, by control name (the index is
  // the member's). The view raises them for the user's actions.
  std::map<std::string, std::function<void(int index)>> changeEvents;  // scroll bars
  std::map<std::string, std::function<void(int index, const MouseEvent&)>> mouseDownEvents, mouseMoveEvents,
      mouseUpEvents;  // picture boxes
  // Sets a scroll bar's value, bounded by its range; a value that differs
  // from the one it had raises the change event before this returns.
  void setScrollValue(const std::string& name, int value, int index = -1);
  // Raises a control's change or mouse event (nothing when it has none).
  void raiseChange(const std::string& name, int index);
  void raiseMouse(std::map<std::string, std::function<void(int, const MouseEvent&)>>& events,
                  const std::string& name, int index, const MouseEvent& m);

 private:
  std::list<Control> controls_;  // references stay valid while others come and go
  std::list<MenuItem> menus_;
  Control scratch_;
  MenuItem scratchMenu_;
  std::set<std::string> names_;  // every control and menu name ever created here
  void lookedUpUnknown(const std::string& name) const;
  // Look-ups that notice nothing (for the form's own creation).
  Control* chercher(const std::string& name, int index);
  MenuItem* chercherMenu(const std::string& name, int index);
};

}  // namespace plat
