/*
 * Fills the text table from a translation's bytes, one item per entry from 1 up, and turns the
 * line-break marks into CR LF once the whole table is read.
 */
#include "context/LectureTraduction.h"

#include <cstring>

#include "common/TextItems.h"

namespace app {

namespace {
constexpr int kNbreTextes = 1139;
constexpr std::string_view kPaire = "\xC3\x84\xC3\x85";  // "ÄÅ" in UTF-8
}  // namespace

bool LectureTraduction::complete() const { return lus == kNbreTextes; }

void convertirSautsDeLigne(std::string& text) {
  size_t p = text.find(kPaire);
  if (p == std::string::npos) return;
  // Compact in place: each mark ("ÄÅ", 4 bytes of UTF-8) becomes CR LF.
  size_t out = p, in = p;
  // Two bytes replace four, so out never passes in and no unread text is overwritten; the ranges
  // can overlap, which memmove allows. With one ASCII letter on each side of a mark, 6 bytes
  // become 4.
  while (true) {
    std::memmove(text.data() + out, text.data() + in, p - in);
    out += p - in;
    text[out++] = '\r';
    text[out++] = '\n';
    in = p + kPaire.size();
    p = text.find(kPaire, in);
    if (p == std::string::npos) break;
  }
  std::memmove(text.data() + out, text.data() + in, text.size() - in);
  text.resize(out + text.size() - in);
}

LectureTraduction lireTraduction(std::string_view bytes) {
  LectureTraduction r;
  r.entrees.assign(kNbreTextes + 1, std::string());
  tl::TextItemReader in(bytes);
  for (int k = 1; k <= kNbreTextes; ++k) {
    std::optional<std::string> item = in.next();
    if (!item) break;
    r.entrees[static_cast<size_t>(k)] = std::move(*item);
    r.lus = k;
  }
  // A short table keeps its marks, and its entries after lus stay empty.
  if (r.complete())
    for (std::string& e : r.entrees) convertirSautsDeLigne(e);
  return r;
}

}  // namespace app
