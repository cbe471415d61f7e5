// The house's text rules, in one place: blanks (the space character that
// pads the song table's cells) trimmed or removed, prefixes after leading
// blanks, ASCII case for file names and extensions, and the characters of a
// UTF-8 text where a caret counts them.
#pragma once
#include <string>
#include <string_view>

namespace tl {

inline std::string_view trimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

inline std::string_view trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

inline std::string_view trim(std::string_view s) { return trimRight(trimLeft(s)); }

// The text with every blank removed.
inline std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Whether the text, leading blanks removed, begins with `prefix`.
inline bool startsWithTrimmed(std::string_view s, std::string_view prefix) {
  return trimLeft(s).substr(0, prefix.size()) == prefix;
}

inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string lowerAscii(std::string s) {
  for (char& c : s) c = lowerAscii(c);
  return s;
}

// Equal but for the case of ASCII letters.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// The number of characters of a UTF-8 text.
inline int characterCount(std::string_view t) {
  int n = 0;
  for (char c : t)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The byte where character `n` of a UTF-8 text starts (the size past the
// last one).
inline size_t byteOfCharacter(std::string_view t, int n) {
  size_t i = 0;
  for (; i < t.size() && n > 0; --n) {
    ++i;
    while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace tl
