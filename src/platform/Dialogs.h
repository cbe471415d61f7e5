// Message boxes, input boxes and the program's modal dialogs, reached through
// one interface: the Qt implementation shows real windows, the scripted one
// answers tests from a queue and records what was shown.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/DialogTypes.h"
#include "platform/OpenSave.h"
#include "platform/TrackDialog.h"

namespace plat {

// The MIDI device dialog's content: filled by its owner, edited by the user.
struct DeviceDialogModel {
  std::string caption;            // window caption
  std::string labelIn = "MIDI In Device";
  std::string labelOut = "MIDI Out Device";
  std::string okText = "OK";
  std::string cancelText;
  std::vector<std::string> inputs, outputs;
  int inputIndex = -1, outputIndex = -1;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box; `title` "" shows the program's name. Escape and the close
  // box answer as escapeAnswer says; a Yes/No box waits for Yes or No.
  virtual Answer message(const std::string& text, Buttons buttons = Buttons::OK,
                         const std::string& title = {}, Icon icon = Icon::None) = 0;
  // An input box: the text typed, or "" on Cancel or the close box.
  virtual std::string input(const std::string& prompt, const std::string& title = {},
                            const std::string& defaultText = {}) = 0;
  // The language dialog: 0 French, 1 Dutch, 2 English; -1 when closed by its
  // close box. `captions` are the three buttons' texts.
  virtual int chooseLanguage(const std::vector<std::string>& captions, const std::string& title) = 0;
  // The MIDI device dialog: true on OK (selections written back), false on Cancel.
  virtual bool deviceDialog(DeviceDialogModel& model) = 0;
  // The track dialog: shown modally until the controller closes it; the
  // close box closes it through the controller too.
  virtual void trackDialog(TrackDialogModel& model, TrackDialogController& controller);
  virtual void beep() = 0;
  // The hourglass pointer; always restored by a matching call with false.
  virtual void busyCursor(bool on) = 0;
  // The clipboard's text.
  virtual void setClipboardText(const std::string& text) = 0;
  // The program's open/save dialog: the chosen path ("" when cancelled, by
  // Cancel, Esc or the close box); the request's results are filled.
  virtual std::string openSave(OpenSaveRequest& request);
  // The folder chooser: the chosen folder, or nullopt when cancelled.
  virtual std::optional<std::string> chooseFolder(const DirListRequest& request);
  // Prints a text as one item on the default printer.
  enum class PrintResult { OK, NoPrinter, Failed };
  virtual PrintResult printText(const std::string& text);
};

// Holds the hourglass pointer for a scope.
class BusyCursor {
 public:
  explicit BusyCursor(Dialogs& d) : d_(d) { d_.busyCursor(true); }
  ~BusyCursor() { d_.busyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Dialogs& d_;
};

// What the user does in a message box: clicks one of its buttons, presses
// Escape, or clicks the window's close box. A button converts to it.
struct Reply {
  enum class Gesture { Button, Escape, CloseBox };
  Reply(Answer a) : button(a) {}  // a click on that button
  static Reply escape() { return Reply(Gesture::Escape); }
  static Reply closeBox() { return Reply(Gesture::CloseBox); }
  Gesture gesture = Gesture::Button;
  Answer button = Answer::OK;

 private:
  explicit Reply(Gesture g) : gesture(g) {}
};

// Answers from a script; records what was shown.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string kind;  // "message", "input", "language", "device", "track"...
    std::string text, title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
  };
  std::vector<Shown> shown;
  // Message answers, as the user gives them: a gesture that leaves the box
  // open (see escapeAnswer) is followed by the next one; empty: the first
  // button.
  std::deque<Reply> answers;
  // When set, message boxes are shown through it and answered as the user
  // there does (the window tests show the program's Qt box).
  Dialogs* messageWindow = nullptr;
  std::deque<std::string> inputs;  // input answers; empty: "" (Cancel)
  std::deque<int> languages;       // language answers; empty: -1 (close box)
  // Device dialog answers: empty: Cancel; otherwise OK with these selections.
  struct DeviceAnswer {
    bool ok = true;
    int inputIndex = -1, outputIndex = -1;
  };
  std::deque<DeviceAnswer> devices;
  // Track dialog: each script acts as the user on one showing (click, tick,
  // type, OK...); a showing left open when its script ends, or with no
  // script, is closed by its close box. Every model is kept as last shown.
  std::deque<std::function<void(TrackDialogSession&)>> trackScripts;
  std::vector<TrackDialogModel> trackModels;
  int beeps = 0;
  int busyDepth = 0;
  std::string clipboard;
  // Open/save dialog: every request shown; answers from `openSaveScripts`
  // (each drives a real dialog model; what it leaves chosen is the answer),
  // else from `openSaveAnswers`; with neither, Cancel.
  std::vector<OpenSaveRequest> openSaveRequests;
  std::deque<std::function<void(OpenSaveModel&)>> openSaveScripts;
  std::deque<std::string> openSaveAnswers;
  // When set, the open/save dialog is shown through it and answers as the
  // user there does (the window tests show the program's Qt dialog).
  Dialogs* openSaveWindow = nullptr;
  // Folder chooser: every request shown; answers (nullopt: Cancel); empty: Cancel.
  std::vector<DirListRequest> dirListRequests;
  std::deque<std::optional<std::string>> folderAnswers;
  // Printing: every text printed; the answer given.
  std::vector<std::string> printed;
  PrintResult printAnswer = PrintResult::OK;
  // When set, texts are printed through it and its answer is given (the
  // window tests print through Qt's printing to a PDF file).
  Dialogs* printer = nullptr;

  Answer message(const std::string& text, Buttons buttons, const std::string& title, Icon icon) override;
  std::string input(const std::string& prompt, const std::string& title, const std::string& def) override;
  int chooseLanguage(const std::vector<std::string>& captions, const std::string& title) override;
  bool deviceDialog(DeviceDialogModel& model) override;
  void trackDialog(TrackDialogModel& model, TrackDialogController& controller) override;
  void beep() override { ++beeps; }
  void busyCursor(bool on) override { busyDepth += on ? 1 : -1; }
  void setClipboardText(const std::string& text) override { clipboard = text; }
  std::string openSave(OpenSaveRequest& request) override;
  std::optional<std::string> chooseFolder(const DirListRequest& request) override;
  PrintResult printText(const std::string& text) override;

  // Messages shown so far, in order.
  std::vector<std::string> messages() const;
};

}  // namespace plat
