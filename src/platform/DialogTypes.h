// The buttons, icons and answers of message boxes.
#pragma once
#include <optional>

namespace plat {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { OK, Cancel, Yes, No };

// What Escape, or the window's close box, answers in a box of these buttons:
// Cancel where the box has it, OK in a box of OK alone. A box of Yes and No
// only is answered by one of them, as the system's own Yes/No box: Escape
// does nothing there and the window shows no close box.
inline std::optional<Answer> escapeAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return Answer::OK;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::YesNo: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace plat
