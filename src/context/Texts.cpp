#include "context/Texts.h"
#include "context/LectureTraduction.h"

#include <QByteArray>
#include <QResource>
#include <cstring>
#include <utility>

#include "context/TextesAide.h"
#include "common/TextItems.h"

namespace app {

namespace {
const std::string kEmpty;

constexpr std::string_view kCrLf = "\r\n";
// "ÄÅ" in UTF-8: the line-break mark of the text-table files.
// The French table cannot hold a double quote; entry 319 writes its one
// double quote as a closing curly quote (U+201D).
constexpr std::string_view kGuillemetFichier = "\xE2\x80\x9D";
constexpr int kTexteAvecGuillemet = 319;

// Text before and after the first line break ("" after when there is none).
std::pair<std::string_view, std::string_view> deuxLignes(std::string_view text) {
  size_t p = text.find(kCrLf);
  if (p == std::string_view::npos) return {text, {}};
  return {text.substr(0, p), text.substr(p + kCrLf.size())};
}

// The calibration prompts stand low in a large label: seven line breaks,
// 75 spaces, the first line, three line breaks, 75 spaces, the second line.
std::string aideCalibrage(std::string_view lignes) {
  auto [premiere, seconde] = deuxLignes(lignes);
  const std::string marge(75, ' ');
  std::string out;
  out.reserve(10 * kCrLf.size() + 2 * marge.size() + premiere.size() + seconde.size());
  for (int i = 0; i < 7; ++i) out += kCrLf;
  out += marge;
  out += premiere;
  for (int i = 0; i < 3; ++i) out += kCrLf;
  out += marge;
  out += seconde;
  return out;
}
}  // namespace

const std::string& Texts::operator[](int n) const {
  return n >= 1 && n <= NbreTextes ? e_[static_cast<size_t>(n)] : kEmpty;
}

std::string& Texts::at(int n) { return e_.at(static_cast<size_t>(n)); }

void Texts::replaceAll(std::vector<std::string> entries) {
  if (entries.size() == e_.size()) e_ = std::move(entries);
}

std::string Texts::depuisFichier(std::string text) {
  convertirSautsDeLigne(text);
  return text;
}

void Texts::Babel() {
  // The French words are the embedded table data/textes_fr.txt, one item per
  // entry in the translation-file format. An entry the table lacks is empty.
  const QByteArray data = QResource(QStringLiteral(":/textes_fr.txt")).uncompressedData();
  tl::TextItemReader r(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  for (int n = 1; n <= NbreTextes; ++n) {
    auto item = r.next();
    if (horsBabel(n)) continue;
    e_[static_cast<size_t>(n)] = item ? depuisFichier(std::move(*item)) : std::string();
  }

  // Entries laid out here from the lines the table holds for them.
  for (int n : {48, 52, 53}) e_[static_cast<size_t>(n)] = aideCalibrage(e_[static_cast<size_t>(n)]);
  {
    // "... Enter ou " + the cancel caption (entry 37) + an empty line + the rest.
    auto [avant, apres] = deuxLignes(e_[721]);
    std::string t;
    t.reserve(avant.size() + e_[37].size() + 2 * kCrLf.size() + apres.size());
    t.append(avant).append(e_[37]).append(kCrLf).append(kCrLf).append(apres);
    e_[721] = std::move(t);
  }
  std::string& guillemet = e_[kTexteAvecGuillemet];
  if (size_t p = guillemet.find(kGuillemetFichier); p != std::string::npos) {
    guillemet[p] = '"';
    guillemet.erase(p + 1, kGuillemetFichier.size() - 1);
  }
  completerTextesAide(*this);
}

}  // namespace app
