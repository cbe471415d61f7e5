/*
 * Turns text into numbers, and numbers into text or bounded integers. Val reads the leading number
 * as a double, CLng rounds it and clamp32 bounds it, a chain that ValInt runs whole. The
 * conversions from double to integer give 0 for NaN or infinity and stop at the 64-bit limits for
 * large values.
 */
#include "common/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace tl {

double Val(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negatif = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negatif = t[i++] == '-';
  const size_t debut = i;
  bool point = false;
  int chiffres = 0;
  int64_t entier = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      // Past 18 digits the sum stops growing so that it can't overflow, while the count goes on
      // and sends long numbers to from_chars.
      if (chiffres < 18) entier = entier * 10 + (c - '0');
      ++chiffres;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (chiffres == 0) return 0.0;
  // Optional exponent, only when followed by digits.
  bool exposant = false;
  // Without digits after it the e is left unread: 3e+ gives 3, while 2e3x gives 2000.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    const size_t depart = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9' && j - depart < 4) ++j;
    if (j > depart) {
      exposant = true;
      i = j;
    }
  }
  // Plain integers, by far the most common text, need no float parsing.
  if (!point && !exposant && chiffres <= 15) return negatif ? -static_cast<double>(entier) : static_cast<double>(entier);
  // from_chars reads "." whatever the locale (strtod would read "," in a
  // French one).
  double v = 0.0;
  // Starts after the sign, because from_chars rejects a leading plus; a result out of range, as
  // for 1e999, gives 0.
  const auto r = std::from_chars(t.data() + debut, t.data() + i, v);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
  return negatif ? -v : v;
}

int64_t CLng(double v) {
  if (!std::isfinite(v)) return 0;
  // Checked before the cast, which is undefined for a value outside the 64-bit range.
  if (v > 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v < -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::nearbyint(v));  // default mode: to nearest, ties to even
}

int64_t Int(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v < -9.2e18) return std::numeric_limits<int64_t>::min();
  // -2.5 gives -3 here and -2 in Fix.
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
  // Whole values below 1e15 keep all their digits; %.7g would print 12345678 as 1.234568e+07.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace tl
