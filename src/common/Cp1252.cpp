/*
 * Converts text between Windows-1252 bytes and UTF-8 in both directions. One table covers bytes
 * 0x80 to 0x9F: decoding indexes it by byte and encoding searches it by code point, while the
 * other bytes equal their code point. Both loops copy ASCII runs whole and handle the remaining
 * characters one at a time.
 */
#include "common/Cp1252.h"

#include <cstdint>

namespace tl {
namespace {

// Code points of 0x80..0x9F.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The code point's range sets the sequence length, and each byte after the first carries six bits:
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The result is -1 when no byte fits, since 0 is itself a valid byte; 0x20AC sits at index 0 of
// the table and gives 0x80.
int encodeOne(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A run of ASCII is copied whole.
    size_t fin = i;
    while (fin < bytes.size() && static_cast<unsigned char>(bytes[fin]) < 0x80) ++fin;
    out.append(bytes.data() + i, fin - i);
    if (fin == bytes.size()) break;
    i = fin;
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0xA0) appendUtf8(out, kHigh[b - 0x80]);
    else appendUtf8(out, b);
  }
  return out;
}

std::string utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      // A run of ASCII is copied whole.
      size_t fin = i + 1;
      while (fin < s.size() && static_cast<unsigned char>(s[fin]) < 0x80) ++fin;
      out.append(s.data() + i, fin - i);
      i = fin;
      continue;
    }
    // The lead byte's high bits give the length; a stray continuation byte gives 0, and a sequence
    // cut off by the end fails the next test.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    char32_t cp = 0;
    if (ok) {
      cp = c & (0x7F >> len);
      for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (cc & 0x3F);
      }
    }
    if (!ok) {  // not UTF-8: keep the byte as it is
      out += static_cast<char>(c);
      // Only one byte is passed over, so the byte after it is tried as a new start.
      ++i;
      continue;
    }
    int b = encodeOne(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

}  // namespace tl
