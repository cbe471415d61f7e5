#include "platform/Dialogs.h"

namespace plat {

Answer ScriptedDialogs::message(const std::string& text, Buttons buttons, const std::string& title,
                                Icon icon) {
  shown.push_back({"message", text, title, buttons, icon});
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::OK;
}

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
