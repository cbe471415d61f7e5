// The dialogs interface shown as real modal Qt windows.
#pragma once
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/Dialogs.h"

namespace plat {

// A message box shown modally over `parent` and answered as the dialogs
// interface says (escapeAnswer); `firstFocus` is the button that has the
// focus when the box opens, else Qt's choice.
Answer showMessageBox(QWidget* parent, const QString& title, const std::string& text, Buttons buttons,
                      Icon icon = Icon::None, std::optional<Answer> firstFocus = std::nullopt);

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* p) { parent_ = p; }
  // Called before every modal window, so that the window behind is current.
  std::function<void()> beforeModal;

  Answer message(const std::string& text, Buttons buttons, const std::string& title, Icon icon) override;
  std::string input(const std::string& prompt, const std::string& title, const std::string& def) override;
  int chooseLanguage(const std::vector<std::string>& captions, const std::string& title) override;
  bool deviceDialog(DeviceDialogModel& model) override;
  void trackDialog(TrackDialogModel& model, TrackDialogController& controller) override;
  void beep() override;
  void busyCursor(bool on) override;
  void setClipboardText(const std::string& text) override;
  std::string openSave(OpenSaveRequest& request) override;
  std::optional<std::string> chooseFolder(const DirListRequest& request) override;
  PrintResult printText(const std::string& text) override;
  // printText prints on the default printer; when this names a file, it
  // writes the pages to that PDF file instead (the tests' printer).
  std::string printToPdf;

 private:
  QWidget* parent_;
  int busy_ = 0;
};

}  // namespace plat
