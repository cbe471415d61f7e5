/*
 * Converts the settings between their stored bytes and a ReglagesFichier, in memory only. Reader
 * and writer share no table of items: the case numbers of the one must match the order of the
 * calls in the other, and both must match kNbreItemsReglages. The writer stores texts as given, so
 * the check for characters that would break an item is a separate call.
 */
#include "app/ReglagesFichier.h"

#include <cmath>
#include <optional>

#include "common/Cp1252.h"
#include "common/Numbers.h"
#include "common/TextItems.h"
#include "common/Text.h"

namespace app {

namespace {

// A whole number of an item within [lo, hi]; nullopt when it does not fit.
std::optional<int64_t> nombre(const std::string& item, int64_t lo, int64_t hi) {
  double v = tl::Val(item);
  // Bounded while still a double, since a value past about 9.22e18 does not fit in int64_t.
  if (!std::isfinite(v) || v < -9.0e18 || v > 9.0e18) return std::nullopt;
  int64_t n = tl::CLng(v);
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

constexpr int64_t k16Lo = -32768, k16Hi = 32767;
constexpr int64_t k32Lo = -2147483648LL, k32Hi = 2147483647LL;

}  // namespace

int lireReglagesFichier(std::string_view bytes, ReglagesFichier& r) {
  tl::TextItemReader in(bytes);
  int lus = 0;
  for (int item = 1; item <= kNbreItemsReglages; ++item) {
    std::optional<std::string> t = in.next();
    if (!t) break;
    switch (item) {
      case 1: case 3: case 4: {
        auto n = nombre(*t, k16Lo, k16Hi);
        // The field is still untouched here: a bad item 3 returns 2.
        if (!n) return lus;
        int16_t v = static_cast<int16_t>(*n);
        (item == 1 ? r.Langue : item == 3 ? r.NumMidiIn : r.NumMidiOut) = v;
        break;
      }
      case 2:
        r.MidiOutPret = tl::CLng(tl::Val(*t)) != 0;
        break;
      case 5:
        r.DossierFichier = std::string(tl::trimLeft(*t));
        break;
      case 6: case 7: case 28: {
        auto n = nombre(*t, k32Lo, k32Hi);
        if (!n) return lus;
        int32_t v = static_cast<int32_t>(*n);
        (item == 6 ? r.NoteExtremeBasse : item == 7 ? r.NoteExtremeHaute : r.DerniereImageAccueil) = v;
        break;
      }
      case 29:
        r.ReglagesPhrases = *t;
        break;
      default: {  // 8 to 27: the recent lists
        // Item 13 gives k = 5, so list 1, entry 1.
        int k = item - 8;
        r.Recents[static_cast<size_t>(k / 4)][static_cast<size_t>(k % 4)] = *t;
        break;
      }
    }
    lus = item;
  }
  return lus;
}

std::string ecrireReglagesFichier(const ReglagesFichier& r) {
  tl::TextItemWriter out;
  auto num = [&](int64_t v) { out.string(std::to_string(v)); };
  num(r.Langue);
  num(r.MidiOutPret ? 1 : 0);
  num(r.NumMidiIn);
  num(r.NumMidiOut);
  out.string(r.DossierFichier);
  num(r.NoteExtremeBasse);
  num(r.NoteExtremeHaute);
  // Twenty entries, list by list, as items 8 to 27.
  for (const auto& liste : r.Recents)
    for (const auto& entree : liste) out.string(entree);
  num(r.DerniereImageAccueil);
  out.string(r.ReglagesPhrases);
  return out.bytes();
}

bool texteStockable(std::string_view s) {
  // Tested apart because these characters exist in Windows-1252 and would pass the round trip
  // below.
  if (s.find_first_of("\"\r\n") != std::string_view::npos) return false;
  return tl::cp1252ToUtf8(tl::utf8ToCp1252(s)) == s;
}

}  // namespace app
