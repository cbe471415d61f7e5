// The number rules used everywhere: reading the leading number of a text,
// rounding halves to the even neighbour, floor and truncation, 16/32-bit ranges.
#pragma once
#include <cstdint>
#include <string_view>

namespace tl {

// Leading number of a text: leading blanks skipped, an optional sign, digits
// with at most one decimal point and an optional exponent; stops at the first
// character that is not part of a number. No digits gives 0.
double Val(std::string_view text);

// Round to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int64_t CLng(double v);
// Floor and truncation toward zero.
int64_t Int(double v);
int64_t Fix(double v);

// Clamps into the 16- and 32-bit signed ranges; `fits16` tells whether a value
// is representable as a 16-bit integer.
bool fits16(int64_t v);
int16_t clamp16(int64_t v);
int32_t clamp32(int64_t v);

// Whole-number reading of a text: Val rounded and kept within 32 bits.
int32_t ValInt(std::string_view text);

// A number written as the original writes it: integers bare, reals with the
// shortest form ("0.25", "1.5"), no leading zero dropped.
std::string Str(double v);

}  // namespace tl
