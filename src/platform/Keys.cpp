#include "platform/Keys.h"

#include <QtCore/qnamespace.h>

#include "common/Cp1252.h"

namespace plat {

namespace {

// X11 and Wayland give the evdev code + 8 as the native scan code: the digit
// row 1..9, 0 is 10..19 whatever the layout.
constexpr uint32_t kScanDigit1 = 10, kScanDigit0 = 19;

int navigation(int key) {
  switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: case Qt::Key_AltGr: return vk::Menu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::PageUp;
    case Qt::Key_PageDown: return vk::PageDown;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
  }
}

// The keypad: digits and operators.
int pave(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::Numpad0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    case Qt::Key_Period: case Qt::Key_Comma: return vk::Decimal;
    case Qt::Key_Slash: return vk::Divide;
    default: return 0;
  }
}

// Punctuation and the digit-row characters by the key that gives them on a
// French keyboard (either level).
int caractereFrancais(int key) {
  switch (key) {
    case Qt::Key_Dollar: case Qt::Key_sterling: case Qt::Key_currency: return vk::Oem1;
    case Qt::Key_Equal: case Qt::Key_Plus: case Qt::Key_BraceRight: return vk::OemPlus;
    case Qt::Key_Colon: case Qt::Key_Slash: return vk::Oem2;
    case Qt::Key_ParenRight: case Qt::Key_degree: case Qt::Key_BracketRight: return vk::Oem4;
    case Qt::Key_Less: case Qt::Key_Greater: return vk::Oem102;
    case Qt::Key_AsciiCircum: case Qt::Key_Dead_Circumflex: case Qt::Key_diaeresis:
    case Qt::Key_Dead_Diaeresis: return vk::Oem6;
    case Qt::Key_Ugrave: case Qt::Key_Percent: return vk::Oem3;
    case Qt::Key_Asterisk: case Qt::Key_mu: return vk::Oem5;
    case Qt::Key_Comma: case Qt::Key_Question: return vk::OemComma;
    case Qt::Key_Semicolon: case Qt::Key_Period: return vk::OemPeriod;
    case Qt::Key_Exclam: case Qt::Key_section: return vk::Oem8;
    case Qt::Key_twosuperior: return vk::Oem7;
    default: return 0;
  }
}

// The characters of a French keyboard's digit row, when the physical key is
// unknown: taken as that digit key.
int rangeeChiffresFrancaise(int key) {
  switch (key) {
    case Qt::Key_Ampersand: return '1';
    case Qt::Key_Eacute: return '2';
    case Qt::Key_QuoteDbl: return '3';
    case Qt::Key_Apostrophe: return '4';
    case Qt::Key_ParenLeft: return '5';
    case Qt::Key_Minus: return '6';
    case Qt::Key_Egrave: return '7';
    case Qt::Key_Underscore: return '8';
    case Qt::Key_Ccedilla: return '9';
    case Qt::Key_Agrave: return '0';
    default: return 0;
  }
}

// The same characters from a known key outside the digit row (other
// layouts): the minus key and the quote key of the main block.
int horsRangeeChiffres(int key) {
  switch (key) {
    case Qt::Key_Minus: case Qt::Key_Underscore: return vk::OemMinus;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return vk::Oem7;
    default: return 0;
  }
}

int codeTouche(const KeyInput& in) {
  const int key = in.key;
  if (in.modifiers & Qt::KeypadModifier) {
    if (int v = pave(key)) return v;
    if (key == Qt::Key_Enter) return vk::Return;
  }
  if (in.nativeScanCode >= kScanDigit1 && in.nativeScanCode <= kScanDigit0 && !(in.modifiers & Qt::KeypadModifier))
    return in.nativeScanCode == kScanDigit0 ? '0' : static_cast<int>('1' + (in.nativeScanCode - kScanDigit1));
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
  if (int v = navigation(key)) return v;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (int v = caractereFrancais(key)) return v;
  return in.nativeScanCode != 0 ? horsRangeeChiffres(key) : rangeeChiffresFrancaise(key);
}

int caractereTape(const std::string& text) {
  if (text.empty()) return 0;
  std::string b = tl::utf8ToCp1252(text);
  if (b.empty()) return 0;
  int c = static_cast<unsigned char>(b[0]);
  if (c == 127) return 0;  // Delete types nothing
  return c;
}

// A chord with Alt types nothing, though X11 gives its press the text of the
// key (Alt+C types "c"): the grid takes such chords on key up. AltGr
// characters still come: X11 gives them without Alt (the level-3 shift),
// some setups as Ctrl+Alt, which then types neither a control character nor
// the key's own letter.
bool caractereSousAlt(const KeyInput& in, int c) {
  if (!(in.modifiers & Qt::ControlModifier) || c < 32) return false;
  const bool lettre = in.key >= Qt::Key_A && in.key <= Qt::Key_Z;
  return !(lettre && (c | 0x20) == 'a' + (in.key - Qt::Key_A));
}

// A chord with Ctrl types a character only with a letter (Ctrl+C types 3)
// or with Enter, Backspace, Tab and Esc, as on the original platform. X11
// gives the other keys their character under Ctrl too: Ctrl+"+" types "+",
// Ctrl+3 an Esc, which the grid would take as the screen's "+" or Esc.
bool caractereSousCtrl(const KeyInput& in) {
  if (in.key >= Qt::Key_A && in.key <= Qt::Key_Z) return true;
  switch (in.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

}  // namespace

KeyCodes translateKey(const KeyInput& in) {
  KeyCodes k;
  if (in.release && in.isAutoRepeat) {
    k.drop = true;
    return k;
  }
  if (in.modifiers & Qt::ShiftModifier) k.shift += 1;
  if (in.modifiers & Qt::ControlModifier) k.shift += 2;
  if (in.modifiers & Qt::AltModifier) k.shift += 4;
  k.keyCode = codeTouche(in);
  if (!in.release) k.keyAscii = caractereTape(in.text);
  if (k.keyAscii && (in.modifiers & Qt::AltModifier) && !caractereSousAlt(in, k.keyAscii)) k.keyAscii = 0;
  if (k.keyAscii && (in.modifiers & Qt::ControlModifier) && !(in.modifiers & Qt::AltModifier) && !caractereSousCtrl(in))
    k.keyAscii = 0;
  if (k.keyCode == 0 && k.keyAscii == 0) k.drop = true;
  return k;
}

namespace {
bool modificateur(int keyCode) { return keyCode == vk::Shift || keyCode == vk::Control || keyCode == vk::Menu; }
}  // namespace

KeyCodes HeldKeys::translate(const KeyInput& in) {
  KeyCodes k = translateKey(in);
  if (k.drop || k.keyCode == 0 || modificateur(k.keyCode)) return k;
  if (!in.release) {
    if (!in.isAutoRepeat || !shift_.contains(k.keyCode)) shift_[k.keyCode] = k.shift;
  } else if (auto it = shift_.find(k.keyCode); it != shift_.end()) {
    k.shift = it->second;
    shift_.erase(it);
  }
  return k;
}

void HeldKeys::forget(const KeyInput& in) { shift_.erase(translateKey(in).keyCode); }

int codeSigneTape(const KeyInput& in, int keyCode) {
  if (in.modifiers & Qt::KeypadModifier) return keyCode;
  if (in.text == "+") return vk::OemPlus;
  if (in.text == "-") return vk::OemMinus;
  return keyCode;
}

}  // namespace plat
