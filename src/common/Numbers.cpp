#include "common/Numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace tl {

double Val(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  std::string num;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) num += t[i++];
  bool digits = false, point = false;
  while (i < t.size()) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      num += c;
      digits = true;
    } else if (c == '.' && !point) {
      num += c;
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!digits) return 0.0;
  // Optional exponent, only when followed by digits.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ex += t[j++];
    size_t start = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9' && j - start < 4) ex += t[j++];
    if (j > start) num += ex;
  }
  double v = std::strtod(num.c_str(), nullptr);
  if (!std::isfinite(v)) return 0.0;
  return v;
}

int64_t CLng(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v < -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::nearbyint(v));  // default mode: to nearest, ties to even
}

int64_t Int(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v < -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::floor(v));
}

int64_t Fix(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v < -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(v));
}

bool fits16(int64_t v) { return v >= -32768 && v <= 32767; }

int16_t clamp16(int64_t v) {
  return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

int32_t clamp32(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

int32_t ValInt(std::string_view text) { return clamp32(CLng(Val(text))); }

std::string Str(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace tl
