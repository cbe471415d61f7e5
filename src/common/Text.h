// The house's text rules, in one place: blanks (the space character that
// pads the song table's cells) trimmed or removed, prefixes after leading
// blanks, and ASCII case for file names and extensions.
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

}  // namespace tl
