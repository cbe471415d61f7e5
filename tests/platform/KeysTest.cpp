// Key translation: Qt key events into the original's key codes.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <QtCore/qnamespace.h>

#include "platform/Keys.h"

namespace {

// Checks how a key event becomes a key code, a shift value and a typed character. A table row
// fills a KeyInput, passes through translateKey, and has the three results compared with the row's
// last three numbers. Separate tests then cover what a single press cannot show: auto-repeat,
// releases, the modifiers remembered by HeldKeys between a press and its release, and
// codeSigneTape, which takes the code translateKey gave and may replace it for plus and minus.
// HeldKeys carries state from one event to the next, so its events must be fed in the order they
// happen.
struct CasTouche {
  const char* nom;
  int key;
  // UTF-8, as the event carries it. One character may take two bytes: "\xc3\xa9" is expected back
  // as the single code 0xE9.
  const char* text;
  int modifiers;
  // The physical key. 0 means the event gives none, and the code then comes from the key and its
  // character: Key_7 still gives '7', and Key_Agrave gives '0'.
  uint32_t scan;
  // The expected results. shift adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Alt is 6;
  // the keypad and group switch modifiers add nothing. keyAscii is 0 when the key types no
  // character.
  int keyCode, shift, keyAscii;
};

class ToucheTest : public ::testing::TestWithParam<CasTouche> {};

// Failures name the case, not its bytes.
void PrintTo(const CasTouche& c, std::ostream* os) { *os << c.nom; }

// Runs once for each row of the table below. The rows describe presses, so none may be dropped;
// release and isAutoRepeat are left at their defaults.
TEST_P(ToucheTest, Translates) {
  const CasTouche& c = GetParam();
  plat::KeyInput in;
  in.key = c.key;
  in.text = c.text;
  in.modifiers = c.modifiers;
  in.nativeScanCode = c.scan;
  plat::KeyCodes k = plat::translateKey(in);
  EXPECT_FALSE(k.drop);
  EXPECT_EQ(k.keyCode, c.keyCode);
  EXPECT_EQ(k.shift, c.shift);
  EXPECT_EQ(k.keyAscii, c.keyAscii);
}

// Plain ints, so that a row can join them with | and store the result in the int field. K tells
// the keypad from the main block: "+" with K is 107, without it 187.
constexpr int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier, K = Qt::KeypadModifier,
              G = Qt::GroupSwitchModifier;

// The same character can give different codes. "-" is 189 at scan code 20 or 61, '6' at 15 or with
// no scan code, and 109 on the keypad. The reverse holds too: scan code 61 gives 191 for ":" and
// 223 for "!", so neither the character nor the physical key is enough alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ToucheTest,
    ::testing::Values(
        CasTouche{"letter", Qt::Key_A, "a", 0, 24, 65, 0, 'a'},
        CasTouche{"shifted letter", Qt::Key_Q, "Q", S, 38, 81, 1, 'Q'},
        CasTouche{"ctrl letter", Qt::Key_C, "\x03", C, 54, 67, 2, 3},
        CasTouche{"ctrl+shift is 3", Qt::Key_Home, "", S | C, 110, 36, 3, 0},
        CasTouche{"ctrl shifted letter", Qt::Key_Q, "\x11", S | C, 24, 81, 3, 17},
        // Ctrl with another key types nothing, though X11 gives the press
        // the key's character: Ctrl+"+" would reach the grid as "+", and
        // Ctrl+3 as an Esc. Enter, Backspace, Tab and Esc keep theirs.
        CasTouche{"ctrl plus on the equal key", Qt::Key_Plus, "+", S | C, 21, 187, 3, 0},
        CasTouche{"ctrl equal", Qt::Key_Equal, "=", C, 21, 187, 2, 0},
        CasTouche{"ctrl keypad plus", Qt::Key_Plus, "+", C | K, 86, 107, 2, 0},
        CasTouche{"ctrl keypad minus", Qt::Key_Minus, "-", C | K, 82, 109, 2, 0},
        CasTouche{"ctrl us minus key", Qt::Key_Minus, "-", C, 20, 189, 2, 0},
        CasTouche{"ctrl french minus on the 6 key", Qt::Key_Minus, "-", C, 15, '6', 2, 0},
        CasTouche{"ctrl 3 types no escape", Qt::Key_3, "\x1b", C, 12, '3', 2, 0},
        CasTouche{"ctrl shifted french 4", Qt::Key_4, "\x1c", S | C, 13, '4', 3, 0},
        CasTouche{"ctrl keypad digit", Qt::Key_4, "4", C | K, 83, 100, 2, 0},
        CasTouche{"ctrl dollar", Qt::Key_Dollar, "$", C, 35, 186, 2, 0},
        CasTouche{"ctrl return", Qt::Key_Return, "\r", C, 36, 13, 2, 13},
        CasTouche{"ctrl backspace", Qt::Key_Backspace, "\b", C, 22, 8, 2, 8},
        CasTouche{"ctrl escape", Qt::Key_Escape, "\x1b", C, 9, 27, 2, 27},
        CasTouche{"alt", Qt::Key_F4, "", A, 70, 115, 4, 0},
        // A chord with Alt types no character, though X11 gives the press
        // the text of the key: the grid's commands take it on key up.
        CasTouche{"alt letter", Qt::Key_C, "c", A, 54, 67, 4, 0},
        CasTouche{"alt shifted letter", Qt::Key_I, "I", A | S, 31, 73, 5, 0},
        CasTouche{"alt french 5 key", Qt::Key_ParenLeft, "(", A, 14, '5', 4, 0},
        CasTouche{"alt paren right", Qt::Key_ParenRight, ")", A, 20, 219, 4, 0},
        CasTouche{"alt return", Qt::Key_Return, "\r", A, 36, 13, 4, 0},
        CasTouche{"ctrl alt letter", Qt::Key_C, "\x03", C | A, 54, 67, 6, 0},
        CasTouche{"ctrl alt letter giving its letter", Qt::Key_C, "c", C | A, 54, 67, 6, 0},
        // AltGr characters arrive: X11 gives them without Alt (the level-3
        // shift, with or without Qt's group switch), some setups as Ctrl+Alt.
        CasTouche{"altgr at", Qt::Key_At, "@", G, 19, '0', 0, '@'},
        CasTouche{"altgr hash", Qt::Key_NumberSign, "#", G, 12, '3', 0, '#'},
        CasTouche{"altgr brace", Qt::Key_BraceLeft, "{", G, 13, '4', 0, '{'},
        CasTouche{"altgr at without modifier", Qt::Key_At, "@", 0, 19, '0', 0, '@'},
        CasTouche{"altgr at as ctrl alt", Qt::Key_At, "@", C | A, 19, '0', 6, '@'},
        CasTouche{"altgr hash as ctrl alt", Qt::Key_NumberSign, "#", C | A, 12, '3', 6, '#'},
        CasTouche{"altgr brace as ctrl alt", Qt::Key_BraceLeft, "{", C | A, 13, '4', 6, '{'},
        // The digit row by its physical key: French "&" and "é" are 1 and 2.
        CasTouche{"french 1 key", Qt::Key_Ampersand, "&", 0, 10, '1', 0, '&'},
        CasTouche{"french 2 key", Qt::Key_Eacute, "\xc3\xa9", 0, 11, '2', 0, 0xE9},
        CasTouche{"shifted 0 key", Qt::Key_0, "0", S, 19, '0', 1, '0'},
        CasTouche{"us 5 key", Qt::Key_5, "5", 0, 14, '5', 0, '5'},
        CasTouche{"digit without scan code", Qt::Key_7, "7", 0, 0, '7', 0, '7'},
        CasTouche{"french digit row fallback", Qt::Key_Agrave, "\xc3\xa0", 0, 0, '0', 0, 0xE0},
        CasTouche{"keypad digit", Qt::Key_3, "3", K, 89, 99, 0, '3'},
        CasTouche{"keypad plus", Qt::Key_Plus, "+", K, 86, 107, 0, '+'},
        CasTouche{"keypad enter", Qt::Key_Enter, "\r", K, 104, 13, 0, 13},
        // French punctuation by the character it gives.
        CasTouche{"dollar", Qt::Key_Dollar, "$", 0, 35, 186, 0, '$'},
        CasTouche{"pound", Qt::Key_sterling, "\xc2\xa3", S, 35, 186, 1, 0xA3},
        CasTouche{"equal", Qt::Key_Equal, "=", 0, 21, 187, 0, '='},
        CasTouche{"plus on the equal key", Qt::Key_Plus, "+", S, 21, 187, 1, '+'},
        CasTouche{"colon", Qt::Key_Colon, ":", 0, 61, 191, 0, ':'},
        CasTouche{"paren right", Qt::Key_ParenRight, ")", 0, 20, 219, 0, ')'},
        CasTouche{"less", Qt::Key_Less, "<", 0, 94, 226, 0, '<'},
        CasTouche{"greater", Qt::Key_Greater, ">", S, 94, 226, 1, '>'},
        CasTouche{"exclam", Qt::Key_Exclam, "!", 0, 61, 223, 0, '!'},
        CasTouche{"star", Qt::Key_Asterisk, "*", 0, 51, 220, 0, '*'},
        // The minus and quote keys of other layouts' main block; on a French
        // keyboard "-" and "_" are the 6 and 8 keys of the digit row.
        CasTouche{"us minus key", Qt::Key_Minus, "-", 0, 20, 189, 0, '-'},
        CasTouche{"us underscore", Qt::Key_Underscore, "_", S, 20, 189, 1, '_'},
        CasTouche{"german minus key", Qt::Key_Minus, "-", 0, 61, 189, 0, '-'},
        CasTouche{"us quote key", Qt::Key_Apostrophe, "'", 0, 48, 222, 0, '\''},
        CasTouche{"french minus on the 6 key", Qt::Key_Minus, "-", 0, 15, '6', 0, '-'},
        CasTouche{"french underscore on the 8 key", Qt::Key_Underscore, "_", 0, 17, '8', 0, '_'},
        CasTouche{"minus without scan code", Qt::Key_Minus, "-", 0, 0, '6', 0, '-'},
        CasTouche{"keypad minus", Qt::Key_Minus, "-", K, 82, 109, 0, '-'},
        // Function and navigation keys.
        CasTouche{"f1", Qt::Key_F1, "", 0, 67, 112, 0, 0},
        CasTouche{"f12", Qt::Key_F12, "", 0, 96, 123, 0, 0},
        CasTouche{"down", Qt::Key_Down, "", 0, 116, 40, 0, 0},
        CasTouche{"page up", Qt::Key_PageUp, "", 0, 112, 33, 0, 0},
        CasTouche{"return", Qt::Key_Return, "\r", 0, 36, 13, 0, 13},
        CasTouche{"escape", Qt::Key_Escape, "\x1b", 0, 9, 27, 0, 27},
        CasTouche{"backspace", Qt::Key_Backspace, "\b", 0, 22, 8, 0, 8},
        CasTouche{"delete types nothing", Qt::Key_Delete, "\x7f", 0, 119, 46, 0, 0},
        CasTouche{"shift alone", Qt::Key_Shift, "", S, 50, 16, 1, 0},
        CasTouche{"space", Qt::Key_Space, " ", 0, 65, 32, 0, ' '}),
    [](const ::testing::TestParamInfo<CasTouche>& i) {
      // Googletest accepts letters, digits and underscores in these names, so "ctrl+shift is 3"
      // becomes "ctrl_shift_is_3". Two rows must still differ after the replacement, since
      // duplicate names are refused.
      std::string n = i.param.nom;
      // The cast below is needed because isalnum is undefined for a negative char, which a
      // non-ASCII byte can be.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Of the four combinations, the one dropped here is a release that is also an auto-repeat. A key
// held down thus gives repeated presses and, in the end, one real release.
TEST(Touches, AutoRepeatReleasesAreDroppedButRepeatedPressesKept) {
  plat::KeyInput in;
  in.key = Qt::Key_Down;
  in.nativeScanCode = 116;
  in.isAutoRepeat = true;
  in.release = true;
  EXPECT_TRUE(plat::translateKey(in).drop);
  // The same input is reused with one flag changed at a time, so the difference in the result
  // comes from that flag.
  in.release = false;
  EXPECT_FALSE(plat::translateKey(in).drop);
  EXPECT_EQ(plat::translateKey(in).keyCode, 40);
  in.isAutoRepeat = false;
  in.release = true;
  plat::KeyCodes k = plat::translateKey(in);
  EXPECT_FALSE(k.drop);
  EXPECT_EQ(k.keyCode, 40);
}

// The text stays in the event on release, yet keyAscii is 0; otherwise the letter would count as
// typed twice. The key code is kept, because key up still has to know which key it was.
TEST(Touches, ReleasesCarryNoTypedCharacter) {
  plat::KeyInput in;
  in.key = Qt::Key_A;
  in.text = "a";
  in.release = true;
  EXPECT_EQ(plat::translateKey(in).keyAscii, 0);
  EXPECT_EQ(plat::translateKey(in).keyCode, 65);
}

// The release of a key is read with the modifiers it went down with; the
// modifier keys themselves as they come.
TEST(Touches, AReleaseIsReadWithTheModifiersOfItsPress) {
  // One event of a sequence. modifiers is the state the event itself reports, which may differ
  // from the shift expected in the last field.
  struct Ev {
    bool release;
    int key;
    int modifiers;
    bool repeat;
    int shift;  // the shift read
  };
  struct Cas {
    const char* nom;
    std::vector<Ev> evenements;
  };
  // In the first case J goes down with Ctrl and reads 2. Ctrl's own release reports no modifier
  // and reads 0, but J's release, also without modifier, still reads 2. A repeat reads its current
  // modifiers and leaves the remembered ones alone, while a fresh press replaces them: in the last
  // case the second J goes down bare, so its release reads 0 although Ctrl is down by then.
  const Cas cas[] = {
      {"ctrl let go before J",
       {{false, Qt::Key_Control, C, false, 2}, {false, Qt::Key_J, C, false, 2}, {true, Qt::Key_Control, 0, false, 0},
        {true, Qt::Key_J, 0, false, 2}}},
      {"alt let go before C",
       {{false, Qt::Key_Alt, A, false, 4}, {false, Qt::Key_C, A, false, 4}, {true, Qt::Key_Alt, 0, false, 0},
        {true, Qt::Key_C, 0, false, 4}}},
      {"ctrl pressed after J", {{false, Qt::Key_J, 0, false, 0}, {true, Qt::Key_J, C, false, 0}}},
      {"a repeat after ctrl let go is the same key",
       {{false, Qt::Key_J, C, false, 2}, {false, Qt::Key_J, 0, true, 0}, {true, Qt::Key_J, 0, false, 2}}},
      {"ctrl let go with shift held", {{false, Qt::Key_J, S | C, false, 3}, {true, Qt::Key_Control, S, false, 1}}},
      {"a key pressed again", {{false, Qt::Key_J, C, false, 2}, {true, Qt::Key_J, C, false, 2},
                               {false, Qt::Key_J, 0, false, 0}, {true, Qt::Key_J, C, false, 0}}},
  };
  for (const Cas& c : cas) {
    // A new object for each case, since a key left down by one sequence would change how the next
    // one is read. The fifth case does end with J still held.
    plat::HeldKeys tenues;
    for (size_t i = 0; i < c.evenements.size(); ++i) {
      const Ev& e = c.evenements[i];
      plat::KeyInput in;
      in.key = e.key;
      in.modifiers = e.modifiers;
      in.isAutoRepeat = e.repeat;
      in.release = e.release;
      EXPECT_EQ(tenues.translate(in).shift, e.shift) << c.nom << ", event " << i;
    }
  }
  // A key let go where the window does not read it is forgotten: its next
  // release is read as it comes.
  plat::HeldKeys tenues;
  // The same input serves as press, forgotten release and later release, so that all three concern
  // the same key.
  plat::KeyInput j;
  j.key = Qt::Key_J;
  j.modifiers = C;
  tenues.translate(j);
  j.release = true;
  // Without this call the next release would read 2, the shift of the press, as in the first case
  // above.
  tenues.forget(j);
  j.modifiers = 0;
  EXPECT_EQ(tenues.translate(j).shift, 0);
}

// codeSigneTape gives 189 for a "-" and 187 for a "+" typed on the main keyboard, wherever the key
// is. The French minus at scan code 15 leaves translateKey as '6' and comes out as 189. Other
// characters and the keypad signs keep the code they had, so "_" on the 8 key stays '8'.
TEST(Touches, TheMainKeyboardsPlusAndMinusGoByTheCharacterTyped) {
  struct Cas {
    const char* nom;
    int key;
    const char* text;
    int modifiers;
    uint32_t scan;
    // The code expected after both steps, translateKey and then codeSigneTape.
    int attendu;
  };
  const Cas cas[] = {
      {"french minus on the 6 key", Qt::Key_Minus, "-", 0, 15, 189},
      {"french plus on the equal key", Qt::Key_Plus, "+", S, 21, 187},
      {"us minus key", Qt::Key_Minus, "-", 0, 20, 189},
      {"german plus key", Qt::Key_Plus, "+", 0, 35, 187},
      {"keypad plus stays", Qt::Key_Plus, "+", K, 86, 107},
      {"keypad minus stays", Qt::Key_Minus, "-", K, 82, 109},
      {"french equal stays", Qt::Key_Equal, "=", 0, 21, 187},
      {"shifted 6 key types 6", Qt::Key_6, "6", S, 15, '6'},
      {"bar line on the 4 key", Qt::Key_Apostrophe, "'", 0, 13, '4'},
      {"bar line on the 8 key", Qt::Key_Underscore, "_", 0, 17, '8'},
      {"hash on the 3 key", Qt::Key_NumberSign, "#", Qt::AltModifier, 12, '3'},
      {"letter", Qt::Key_A, "a", 0, 38, 'A'},
  };
  for (const Cas& c : cas) {
    plat::KeyInput in;
    in.key = c.key;
    in.text = c.text;
    in.modifiers = c.modifiers;
    in.nativeScanCode = c.scan;
    EXPECT_EQ(plat::codeSigneTape(in, plat::translateKey(in).keyCode), c.attendu) << c.nom;
    // The release of the key, which carries the same text.
    in.release = true;
    // Press and release must agree on the code, or a key up would not match its key down.
    // translateKey clears keyAscii on a release, so the sign has to be recognised from the input
    // itself.
    EXPECT_EQ(plat::codeSigneTape(in, plat::translateKey(in).keyCode), c.attendu) << c.nom << " released";
  }
}

}  // namespace
