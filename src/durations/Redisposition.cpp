/*
 * Rewrites bar lines directly in the song table and places the bar buttons on a form. The
 * redistribution first finds the governing bar length and checks the durations, then builds the
 * new rows in a separate list, and only then moves the table's tail and writes the list back.
 * Refusal is thus possible only before the first change. Column 0 holds row numbers, so moves
 * leave it alone and it is renumbered afterwards.
 */
#include "durations/Redisposition.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/Cellules.h"
#include "platform/Form.h"

namespace durations {

namespace {
bool estMesure(const std::string& c1) { return tl::trim(c1) == "M"; }
bool finDeSection(const std::string& c1) { return estMesure(c1) || estPiste(c1); }
using Ligne = std::array<std::string, 3>;  // columns 1 to 3
}  // namespace

// Climbs to the nearest "M" row, but stops at a track start, so another track's signature is not
// used. For "3/4" the result is 3 × 960 / 4 = 720 ticks.
int64_t longueurMesureEnCours(const tl::Song& s, int32_t ligne) {
  int32_t r = std::min(ligne, s.NbreLignes);
  while (r > 1 && !finDeSection(s.table.get(r, 1))) --r;
  if (r < 1 || !estMesure(s.table.get(r, 1))) return tl::kTicksPerWhole;
  const std::string m = tl::withoutBlanks(s.table.get(r, 2));
  const size_t barre = m.find('/');
  if (barre == std::string::npos) return tl::kTicksPerWhole;
  const double num = tl::Val(m.substr(0, barre)), den = tl::Val(m.substr(barre + 1));
  // Written as !(x > 0) so that zero, negative values and NaN all fall back to a whole note; the
  // division below then never sees a zero denominator.
  if (!(num > 0) || !(den > 0) || num > 1e6) return tl::kTicksPerWhole;
  const int64_t l = tl::CLng(num * tl::kTicksPerWhole / den);
  return l > 0 ? l : tl::kTicksPerWhole;
}

// `ligne` is written back clamped to 1..n + 1, so the caller learns where the bar line went; n + 1
// appends it.
void InsererBarreMesure(tl::Song& s, int32_t& ligne) {
  const int32_t n = s.NbreLignes;
  ligne = std::clamp(ligne, 1, n + 1);
  tl::AssurerCapacite(s.table, s.PaliersCapacite, n + 1);
  // Goes from the bottom up so that each row moves just once: with n = 10 and ligne = 4, row 10
  // goes to 11 first and row 4 to 5 last. The swaps leave old contents of row n + 1 in the opened
  // row, hence the three writes below.
  for (int32_t t = n; t >= ligne; --t)
    for (int c = 1; c <= 3; ++c) std::swap(s.table.cell(t + 1, c), s.table.cell(t, c));
  s.table.set(ligne, 1, "!");
  s.table.set(ligne, 2, "");
  s.table.set(ligne, 3, "");
  s.NbreLignes = n + 1;
  for (int32_t t = ligne; t <= s.NbreLignes; ++t) s.table.set(t, 0, std::to_string(t));
}

Redisposition redisposerBarres(tl::Song& s, int32_t ligne) {
  Redisposition r;
  const int32_t N = s.NbreLignes;
  const int64_t L = longueurMesureEnCours(s, ligne);
  r.longueur = L;
  auto c1 = [&](int32_t t) -> const std::string& { return s.table.get(t, 1); };

  // The whole section of the time signature: no duration longer than a bar.
  int32_t debut = std::min(ligne, N);
  while (debut > 1 && !finDeSection(c1(debut))) --debut;
  if (debut >= 1 && finDeSection(c1(debut))) ++debut;
  // A boundary row right at `debut` is skipped, while a later one ends the check.
  for (int32_t t = std::max(debut, 1); t <= N; ++t) {
    if (t > debut && finDeSection(c1(t))) break;
    if (finDeSection(c1(t))) continue;
    if (ticks(s.table.get(t, 3)) > L) {
      r.ligneTropLongue = t;
      return r;
    }
  }

  // The rows from the cursor to the next time signature or track start,
  // without their plain bar lines.
  int32_t fin = ligne;
  while (fin <= N && !finDeSection(c1(fin))) ++fin;
  std::vector<Ligne> section;
  for (int32_t t = ligne; t < fin; ++t)
    if (c1(t) != "!") section.push_back({c1(t), s.table.get(t, 2), s.table.get(t, 3)});
  const bool suiviParPiste = fin <= N && estPiste(c1(fin));
  const bool finDeTable = fin > N;

  // The new layout: a bar line first, then one every bar length.
  std::vector<Ligne> nouvelles;
  nouvelles.reserve(section.size() + section.size() / 2 + 2);
  nouvelles.push_back({"!", "", ""});
  int64_t somme = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    Ligne l = std::move(section[i]);
    const bool derniere = i + 1 == section.size();
    // The last row of the table is not summed.
    if (derniere && finDeTable) {
      nouvelles.push_back(std::move(l));
      break;
    }
    // Before this addition `somme` is below L, and the check above kept each duration at L or
    // less. The excess is therefore below L too, and one split per row is enough.
    somme += ticks(l[2]);
    if (somme == L) {
      nouvelles.push_back(std::move(l));
      nouvelles.push_back({"!", "", ""});
      somme = 0;
    } else if (somme > L) {
      // With L = 720, `somme` at 600 and a duration of 240, the total is 840 and the excess 120:
      // the row is cut to 120, and a rest of 120 opens the next bar.
      const int64_t reste = somme - L;
      l[2] = std::to_string(ticks(l[2]) - reste);
      nouvelles.push_back(std::move(l));
      nouvelles.push_back({"!", "", ""});
      nouvelles.push_back({"S", "", std::to_string(reste)});
      somme = reste;
    } else {
      nouvelles.push_back(std::move(l));
    }
    if (derniere && suiviParPiste) break;
  }

  // The table: rows before the cursor, the new section, the rest moved.
  const int32_t ancienne = fin - ligne;
  const int32_t nouvelle = static_cast<int32_t>(nouvelles.size());
  // For N = 20, ligne = 5 and fin = 9, four old rows replaced by six new ones give n2 = 22.
  const int32_t n2 = N - ancienne + nouvelle;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, n2 + 1);
  if (nouvelle > ancienne) {
    // Growing moves the tail from its end and shrinking from its start, so no row is displaced
    // before it has been moved.
    for (int32_t t = N; t >= fin; --t)
      for (int c = 1; c <= 3; ++c) std::swap(s.table.cell(t + nouvelle - ancienne, c), s.table.cell(t, c));
  } else if (nouvelle < ancienne) {
    for (int32_t t = fin; t <= N; ++t)
      for (int c = 1; c <= 3; ++c) std::swap(s.table.cell(t - (ancienne - nouvelle), c), s.table.cell(t, c));
    for (int32_t t = n2 + 1; t <= N; ++t)
      for (int c = 0; c <= 3; ++c) s.table.cell(t, c).clear();
  }
  for (int32_t k = 0; k < nouvelle; ++k)
    for (int c = 1; c <= 3; ++c) s.table.set(ligne + k, c, std::move(nouvelles[static_cast<size_t>(k)][c - 1]));
  s.NbreLignes = n2;
  for (int32_t t = ligne; t <= n2; ++t) s.table.set(t, 0, std::to_string(t));
  return r;
}

void MontrerChangerNMesure(plat::Form& f, const std::string& legendeMarquer) {
  const plat::Rect rec = f.ctl("cmdRecord").r;
  auto bouton = [&](int index) -> plat::Control& {
    plat::Control& b = f.has("cmdBouton", index) ? f.ctl("cmdBouton", index) : f.load("cmdBouton", index);
    b.visible = true;
    b.enabled = true;
    return b;
  };
  plat::Control& moins = bouton(7);
  moins.caption = "-";
  // Rect is filled as top, left, height, width. Each rectangle is derived from an earlier one, so
  // the order of placement matters. "-" and "+" both keep 700 units from the record button's
  // edges: for left 1000 and width 3000 they start at 1700 and 2900.
  moins.r = {rec.top + rec.height + 800, rec.left + 700, 200, 400};
  plat::Control& plus = bouton(8);
  plus.caption = "+";
  plus.r = {moins.r.top, rec.left + rec.width - 400 - 700, 200, 400};
  plat::Control& max = f.ctl("lblMax");
  max.r = {plus.r.top + plus.r.height + 200, rec.left + 500, 500, rec.width};
  max.border = false;
  max.visible = true;
  plat::Control& aide = bouton(9);
  aide.caption = "?";
  aide.r = {max.r.top + max.r.height, moins.r.left + moins.r.width, 200, 400};
  plat::Control& marquer = bouton(10);
  marquer.caption = legendeMarquer;
  marquer.r = {aide.r.top + aide.r.height + 100, rec.left, rec.height, rec.width};
}

}  // namespace durations
