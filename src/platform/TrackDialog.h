// The track dialog's content as a plain model: what each control shows and
// where (in logical units, 15 to a pixel), and a controller that answers the
// user's actions. The Qt window (platform/qt/QtTrackDialog) shows the model
// and hands the actions to a session; tests drive the same session.
#pragma once
#include <string>
#include <vector>

#include "platform/Form.h"

namespace plat {

struct TrackDialogModel {
  // Where the window goes: at `window`'s top and left, centred on the
  // screen, or centred on the main window (its size from `window`).
  enum class Placement { Absolute, CentreScreen, CentreOwner };

  struct Button {
    std::string caption;
    bool visible = true;
    Rect r;
  };
  struct Frame {
    std::string caption;
    bool visible = false;
    Rect r;
    std::vector<std::string> options;  // one option button each
    std::vector<Rect> optionRects;     // inside the frame
    double optionFontSize = 10;        // bold
    int selected = -1;                 // the option chosen, -1 none
  };
  struct Check {
    std::string caption;
    bool checked = false;
    bool visible = false;
    Rect r;
  };
  struct TextBox {
    std::string text;
    bool visible = false;
    Rect r;
    std::string label;  // the label under it
    bool labelVisible = false;
    Rect labelRect;
  };
  struct List {
    std::vector<std::string> items;
    bool visible = false;
    Rect r;
    int selected = -1;
    int topIndex = 0;  // the first item shown
  };

  std::string caption;
  std::string iconPath;  // "" none
  Rect window;           // the inner area
  Placement placement = Placement::Absolute;
  std::string label;  // lblNPiste
  Rect labelRect;
  bool labelBorder = false;
  Frame frame1, frame2;           // optNoteBasse, optNoteHaute
  std::vector<Check> checks;      // Check(0), Check(1), ...
  TextBox debut, fin;             // txtNMesDebut with Label1, txtNMesFin with Label2
  List clefs, notes;              // lstClef, lstNotes
  Button ok{"OK", true, {}}, cancel{"Annuler", true, {}};
  // The control that takes the focus: "lstClef", "txtNMesDebut" or "".
  std::string focus;
};

// What the dialog's owner does with the user's actions. The model already
// holds the user's edit (selection, tick, text) when an event comes.
class TrackDialogController {
 public:
  virtual ~TrackDialogController() = default;
  // OK and Cancel: true when the dialog closes.
  virtual bool ok() = 0;
  virtual bool cancel() = 0;
  // The window's close box (or Esc): the dialog closes.
  virtual void closeBox() = 0;
  virtual void checkClicked(int index) { (void)index; }
  virtual void clefClicked() {}
  virtual void noteClicked() {}
};

// One showing of the dialog: applies a user's action to the model, hands it
// to the controller and tells whether the dialog has closed.
class TrackDialogSession {
 public:
  TrackDialogSession(TrackDialogModel& m, TrackDialogController& c) : model(m), controller_(c) {}
  TrackDialogModel& model;
  bool closed() const { return closed_; }

  void ok() {
    if (!closed_ && model.ok.visible) closed_ = controller_.ok();
  }
  void cancel() {
    if (!closed_ && model.cancel.visible) closed_ = controller_.cancel();
  }
  void closeBox() {
    if (closed_) return;
    controller_.closeBox();
    closed_ = true;
  }
  // A click on a check box: its tick toggles, then the click event.
  void check(int index) {
    if (closed_ || index < 0 || index >= static_cast<int>(model.checks.size()) || !model.checks[index].visible) return;
    model.checks[index].checked = !model.checks[index].checked;
    controller_.checkClicked(index);
  }
  // An option of frame 1 or 2.
  void option(int frame, int index) {
    TrackDialogModel::Frame& f = frame == 1 ? model.frame1 : model.frame2;
    if (!closed_ && f.visible && index >= 0 && index < static_cast<int>(f.options.size())) f.selected = index;
  }
  void clef(int index) {
    if (closed_ || !model.clefs.visible || index < 0 || index >= static_cast<int>(model.clefs.items.size())) return;
    model.clefs.selected = index;
    controller_.clefClicked();
  }
  void note(int index) {
    if (closed_ || !model.notes.visible || index < 0 || index >= static_cast<int>(model.notes.items.size())) return;
    model.notes.selected = index;
    controller_.noteClicked();
  }
  // Text typed into txtNMesDebut (box 1) or txtNMesFin (box 2).
  void type(int box, const std::string& text) {
    TrackDialogModel::TextBox& t = box == 1 ? model.debut : model.fin;
    if (!closed_ && t.visible) t.text = text;
  }

 private:
  TrackDialogController& controller_;
  bool closed_ = false;
};

}  // namespace plat
