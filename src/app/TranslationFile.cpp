/*
 * Reads a translation item by item into numbered entries and counts them; the line-break marks
 * become CR LF only when the reading is complete.
 */
#include "app/TranslationFile.h"

#include "common/TextItems.h"

namespace app {

namespace {
constexpr int kNbreTextes = 1139;
constexpr std::string_view kPaire = "\xC3\x84\xC3\x85";  // "ÄÅ" in UTF-8
}  // namespace

bool LectureTraduction::complete() const { return lus == kNbreTextes; }

void convertirSautsDeLigne(std::string& texte) {
  size_t p = texte.find(kPaire);
  while (p != std::string::npos) {
    texte.replace(p, kPaire.size(), "\r\n");
    p = texte.find(kPaire, p);
  }
}

LectureTraduction lireTraduction(std::string_view bytes) {
  LectureTraduction r;
  r.entrees.assign(kNbreTextes + 1, std::string());
  tl::TextItemReader in(bytes);
  for (int k = 1; k <= kNbreTextes; ++k) {
    std::optional<std::string> item = in.next();
    if (!item) break;
    r.entrees[static_cast<size_t>(k)] = std::move(*item);
    // Holds the last number filled: a file that ends after 200 items leaves 200 here, and
    // complete() is false.
    r.lus = k;
  }
  if (r.complete())
    for (std::string& e : r.entrees) convertirSautsDeLigne(e);
  return r;
}

}  // namespace app
