#include "durations/ReculerMouK.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "context/Context.h"
#include "durations/Cellules.h"
#include "grid/WorkGrid.h"

namespace durations {

namespace {
// Column 1 of a time- or key-signature row.
bool estMouK(std::string_view c1) { return tl::startsWithTrimmed(c1, "M") || tl::startsWithTrimmed(c1, "K"); }
}  // namespace

void ReculerMouK(app::Context& app, grid::WorkGrid& grille, int32_t& n) {
  tl::Song& s = app.song;
  if (n < 1) return;
  tl::TableGrille& t = s.table;
  const int32_t N = std::min(s.NbreLignes, t.upperRow());
  const int cols = std::min(3, t.columns() - 1);
  auto c1 = [&t](int32_t r) -> const std::string& { return t.cell(r, 1); };
  std::vector<std::string>* types = app.ModeBlocNotes ? grille.TrilleStaccato() : nullptr;

  for (int32_t i = std::max(s.LigneCurseur, 1); i + 1 <= N; ++i) {
    const int32_t r = i + 1;
    if (estPiste(c1(r))) break;  // the end of the cursor's track
    if (!estMouK(c1(r))) continue;
    // Back from row i to the bar line after which n bar lines lie (the
    // track start or row 1 when there are fewer).
    int32_t debut = i, compte = 0;
    for (;; --debut) {
      if (estBarre(c1(debut)) && ++compte == n + 1) break;
      if (debut == 1 || estPiste(c1(debut))) break;
    }
    // After the signature rows that open that bar, if any.
    int32_t place = debut;
    for (int32_t k = debut + 1; k <= i && !estBarre(c1(k)) && !estPiste(c1(k)); ++k)
      if (estMouK(c1(k))) place = k;
    if (place + 1 >= r) continue;  // already there
    std::string texte1 = std::move(t.cell(r, 1)), texte2 = std::move(t.cell(r, 2));
    for (int32_t k = r; k > place + 1; --k)
      for (int c = 1; c <= cols; ++c) t.cell(k, c) = std::move(t.cell(k - 1, c));
    t.cell(place + 1, 1) = std::move(texte1);
    t.cell(place + 1, 2) = std::move(texte2);
    t.cell(place + 1, 3).clear();
    if (types && types->size() > static_cast<size_t>(r))
      std::rotate(types->begin() + place + 1, types->begin() + r, types->begin() + r + 1);
    s.Modifie = true;
  }
}

}  // namespace durations
