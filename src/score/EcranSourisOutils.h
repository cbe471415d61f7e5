// Small helpers shared by the parts of the mouse-entry screen: rounding of
// page coordinates, colours and label texts.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/Numbers.h"

namespace score::souris {

inline int32_t arrondi(double v) {
  if (!std::isfinite(v)) return 0;
  return tl::clamp32(tl::CLng(std::clamp(v, -2e9, 2e9)));
}

// A fraction below .5 down, otherwise up.
inline int32_t entierProche(double a) { return static_cast<int32_t>(std::floor(a + 0.5)); }

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r + (g << 8) + (b << 16); }
inline constexpr uint32_t kViolet = rgb(200, 0, 200);
inline constexpr uint32_t kRose = rgb(255, 192, 203);

// A label shows "&" as it is: the access key of a caption goes.
inline std::string sansEsperluette(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

}  // namespace score::souris
