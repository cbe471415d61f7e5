// Key translation: a Qt key event becomes the original's key codes
// (Windows virtual-key codes with a shift value Shift 1, Ctrl 2, Alt 4 as a
// whole number) and, for a press that types a character, its Windows-1252
// code. A pure function over a small record so it is tested without widgets.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace plat {

struct KeyInput {
  int key = 0;            // Qt::Key
  std::string text;       // the text the event types (UTF-8)
  int modifiers = 0;      // Qt::KeyboardModifiers as an int
  uint32_t nativeScanCode = 0;
  bool isAutoRepeat = false;
  bool release = false;   // a key release (else a press)
};

struct KeyCodes {
  bool drop = false;  // nothing to deliver (an auto-repeat release)
  int keyCode = 0;    // virtual-key code, 0 when the key has none
  int shift = 0;      // 1 Shift, 2 Ctrl, 4 Alt, added
  int keyAscii = 0;   // typed character (Windows-1252), 0 when none (an Alt chord, AltGr aside; Ctrl
                      // with a key other than a letter, Enter, Backspace, Tab or Esc); presses only
};

KeyCodes translateKey(const KeyInput& in);

// The keys held down, each with the modifiers it went down with. A key's
// release is read with those: a chord whose Ctrl or Alt is let go a moment
// before its letter is still that chord (Ctrl+J, not J). Shift, Ctrl and Alt
// themselves are read as they come (Ctrl let go with Shift still held is
// Shift); an auto-repeated press is the same key still down.
class HeldKeys {
 public:
  // translateKey, a release taking the modifiers of its key's press.
  KeyCodes translate(const KeyInput& in);
  // A key let go where the program does not read keys (a modal box): its
  // press is forgotten.
  void forget(const KeyInput& in);

 private:
  std::map<int, int> shift_;  // key code -> shift when it went down
};

// The main keyboard's plus and minus by the character the key types, on any
// layout: "+" 187 and "-" 189 (the French "-" lies on the digit row, whose
// keys are taken by their place). The keypad's keep 107 and 109; any other
// key keeps `keyCode`.
int codeSigneTape(const KeyInput& in, int keyCode);

// Virtual-key codes used by the program.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
              Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112, F2 = 113, F3 = 114, F4 = 115,
              F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123,
              Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
              Oem1 = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190, Oem2 = 191,
              Oem3 = 192, Oem4 = 219, Oem5 = 220, Oem6 = 221, Oem7 = 222, Oem8 = 223, Oem102 = 226;
constexpr int Numpad1 = 97, Numpad2 = 98, Numpad3 = 99, Numpad4 = 100, Numpad5 = 101, Numpad6 = 102,
              Numpad7 = 103, Numpad8 = 104, Numpad9 = 105;
// The shift state of a key event: these bits, added.
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
}

}  // namespace plat
