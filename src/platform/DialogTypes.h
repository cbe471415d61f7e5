// The buttons, icons and answers of message boxes.
#pragma once

namespace plat {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { OK, Cancel, Yes, No };

}  // namespace plat
