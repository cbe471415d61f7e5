/*
 * Gives the dialog interface defaults that need no window, and a scripted implementation that
 * answers from queues filled beforehand. A scripted call records what was asked before it answers,
 * so the record is complete even when another Dialogs object or an empty queue decides the result.
 * Queued answers are used up from the front, so they must be in the order in which the dialogs
 * come up.
 */
#include "platform/Dialogs.h"

namespace plat {

std::string Dialogs::openSave(OpenSaveRequest& request) {
  request.chosenPath.clear();
  return {};
}

std::optional<std::string> Dialogs::chooseFolder(const DirListRequest&) { return std::nullopt; }

Dialogs::PrintResult Dialogs::printText(const std::string&) { return PrintResult::NoPrinter; }

void Dialogs::trackDialog(TrackDialogModel& model, TrackDialogController& controller) {
  TrackDialogSession(model, controller).closeBox();
}

void ScriptedDialogs::trackDialog(TrackDialogModel& model, TrackDialogController& controller) {
  shown.push_back({"track", model.label, model.caption, Buttons::OKCancel, Icon::None});
  TrackDialogSession session(model, controller);
  if (!trackScripts.empty()) {
    // Taken off the queue before it runs, so a script that leads to another track dialog meets the
    // next script there, not itself.
    auto script = std::move(trackScripts.front());
    trackScripts.pop_front();
    if (script) script(session);
  }
  // Copied before the close box acts, so the record holds what the script left and nothing that
  // closing may change.
  trackModels.push_back(model);
  session.closeBox();
}

std::string ScriptedDialogs::openSave(OpenSaveRequest& request) {
  shown.push_back({"openSave", {}, request.title, Buttons::OKCancel, Icon::None});
  // Recorded before the path is cleared, so the copy keeps the request as the caller passed it.
  openSaveRequests.push_back(request);
  request.chosenPath.clear();
  if (openSaveWindow) return openSaveWindow->openSave(request);
  if (!openSaveScripts.empty()) {
    auto script = std::move(openSaveScripts.front());
    openSaveScripts.pop_front();
    {
      // Boxes the model raises come back through message(), so they are recorded in `shown` and
      // use up `answers`.
      OpenSaveModel model(request, [this](const std::string& text, Buttons b, const std::string& title) {
        return message(text, b, title, Icon::None);
      });
      if (script) script(model);
      model.close();
    }
    return request.chosenPath;
  }
  if (!openSaveAnswers.empty()) {
    request.chosenPath = openSaveAnswers.front();
    openSaveAnswers.pop_front();
    if (!request.chosenPath.empty()) {
      // "/a/b.mid" gives the folder "/a/" and the name "b.mid"; without a slash the folder is
      // empty and the whole answer is the name.
      size_t slash = request.chosenPath.rfind('/');
      request.chosenFolder = slash == std::string::npos ? std::string() : request.chosenPath.substr(0, slash + 1);
      request.name = slash == std::string::npos ? request.chosenPath : request.chosenPath.substr(slash + 1);
    }
  }
  return request.chosenPath;
}

std::optional<std::string> ScriptedDialogs::chooseFolder(const DirListRequest& request) {
  shown.push_back({"dirList", request.label, request.caption, Buttons::OKCancel, Icon::None});
  dirListRequests.push_back(request);
  if (folderAnswers.empty()) return std::nullopt;
  auto a = folderAnswers.front();
  folderAnswers.pop_front();
  return a;
}

Dialogs::PrintResult ScriptedDialogs::printText(const std::string& text) {
  printed.push_back(text);
  // Printing through a real printing service
  if (printer) return printer->printText(text);
  return printAnswer;
}

Answer ScriptedDialogs::message(const std::string& text, Buttons buttons, const std::string& title,
                                Icon icon) {
  shown.push_back({"message", text, title, buttons, icon});
  if (messageWindow) return messageWindow->message(text, buttons, title, icon);
  // One box may use several replies: Escape then No on a Yes/No box gives No, while on an
  // OK/Cancel box Escape gives Cancel and No stays for the next box.
  while (!answers.empty()) {
    const Reply r = answers.front();
    answers.pop_front();
    if (r.gesture == Reply::Gesture::Button) return r.button;
    if (const std::optional<Answer> a = escapeAnswer(buttons)) return *a;
  }
  // Also reached when the queue held only gestures that leave the box open: a lone Escape on a
  // Yes/No box ends as Yes.
  return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::OK;
}

// The default text is ignored: an empty queue gives "", as Cancel does.
std::string ScriptedDialogs::input(const std::string& prompt, const std::string& title,
                                   const std::string&) {
  shown.push_back({"input", prompt, title, Buttons::OKCancel, Icon::None});
  if (inputs.empty()) return {};
  std::string s = inputs.front();
  inputs.pop_front();
  return s;
}

int ScriptedDialogs::chooseLanguage(const std::vector<std::string>&, const std::string& title) {
  shown.push_back({"language", {}, title, Buttons::OK, Icon::None});
  if (languages.empty()) return -1;
  int l = languages.front();
  languages.pop_front();
  return l;
}

bool ScriptedDialogs::deviceDialog(DeviceDialogModel& model) {
  shown.push_back({"device", {}, model.caption, Buttons::OKCancel, Icon::None});
  if (devices.empty()) return false;
  DeviceAnswer a = devices.front();
  devices.pop_front();
  // A Cancel is used up too, but leaves the model's selections as they were.
  if (!a.ok) return false;
  model.inputIndex = a.inputIndex;
  model.outputIndex = a.outputIndex;
  return true;
}

std::vector<std::string> ScriptedDialogs::messages() const {
  std::vector<std::string> out;
  for (const auto& s : shown)
    if (s.kind == "message") out.push_back(s.text);
  return out;
}

}  // namespace plat
