// Small text helpers of the work grid: blanks, prefixes and bar labels.
#pragma once
#include <string>
#include <string_view>

#include "common/Numbers.h"

namespace grid {

inline std::string_view sansBlancsGauche(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

inline std::string_view sansBlancs(std::string_view s) {
  s = sansBlancsGauche(s);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Whether the text, leading blanks removed, begins with `prefix`.
inline bool commencePar(std::string_view s, std::string_view prefix) {
  return sansBlancsGauche(s).substr(0, prefix.size()) == prefix;
}

// The bar number of a bar label: with a score loaded the plain number;
// otherwise the number after the first "/", or the whole label without one.
inline int32_t numeroMesure(std::string_view label, bool partitionChargee) {
  if (!partitionChargee) {
    if (size_t p = label.find('/'); p != std::string_view::npos) label = label.substr(p + 1);
  }
  return tl::ValInt(label);
}

}  // namespace grid
