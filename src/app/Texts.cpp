/*
 * Looks up numbered texts and fills the table with French; reading outside the range gives an
 * empty string where at() throws, and a replacement list is taken only when its size matches the
 * table's.
 */
#include "app/Texts.h"

#include <QFile>

#include "app/TextesAide.h"
#include "common/TextItems.h"

namespace app {

namespace {
const std::string kEmpty;
}

const std::string& Texts::operator[](int n) const {
  return n >= 1 && n <= NbreTextes ? e_[static_cast<size_t>(n)] : kEmpty;
}

std::string& Texts::at(int n) { return e_.at(static_cast<size_t>(n)); }

void Texts::replaceAll(std::vector<std::string> entries) {
  if (entries.size() == e_.size()) e_ = std::move(entries);
}

void Texts::Babel() {
  // Filled from the embedded French table (see data/textes_fr.txt).
  QFile f(":/textes_fr.txt");
  if (!f.open(QIODevice::ReadOnly)) return;
  QByteArray data = f.readAll();
  tl::TextItemReader r(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  for (int n = 1; n <= NbreTextes; ++n) {
    auto item = r.next();
    if (!item) break;
    // The item has already been taken from the reader, so later numbers stay aligned: with 557
    // skipped, item 558 still lands in entry 558.
    if ((n >= 551 && n <= 557) || n == 810 || n == 888) continue;
    e_[static_cast<size_t>(n)] = *item;
  }
  completerTextesAide(*this);
}

}  // namespace app
