#include "velocities/Pedales.h"

#include <string_view>
#include <utility>

#include "app/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/WorkGrid.h"
#include "velocities/Velocites.h"

namespace velocities {

void Pedales::pedaleInsert() {
}
void Pedales::CompleterLignePed() {
}
void Pedales::SuitePoserPed() {
}

// Opens an empty row at LigneCurseur: the rows below move down one (columns
// 1 to 7 and the mark), a gradual change in progress (">") runs through the
// new row, and note-off references to moved rows follow them. Marks,
// DebutPhrases and the bar numbering are the caller's.
void Pedales::Inserer_Tempo() {
  tl::Song& s = v_.app.song;
  grid::WorkGrid& g = v_.grille;
  const bool peinture = g.PeintureGrilleEnCours;
  g.PeintureGrilleEnCours = true;
  const int32_t x = s.LigneCurseur < 1 ? 1 : s.LigneCurseur;
  s.ColonneCurseur = 1;
  s.LigneCourante = x;
  const int32_t n = s.NbreLignes;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, n + 2);
  if (s.MarquesLigne.size() < static_cast<size_t>(n) + 2) s.MarquesLigne.resize(static_cast<size_t>(n) + 2);
  tl::TableGrille& t = s.table;
  // Bubble the empty row n + 1 up to x: each row moves down once, no copy.
  for (int32_t r = n; r >= x; --r) {
    for (int c = 1; c <= 7; ++c) std::swap(t.cell(r + 1, c), t.cell(r, c));
    std::swap(s.MarquesLigne[static_cast<size_t>(r) + 1], s.MarquesLigne[static_cast<size_t>(r)]);
  }
  for (int c = 1; c <= 7; ++c) t.set(x, c, std::string());
  s.MarquesLigne[static_cast<size_t>(x)].clear();
  s.NbreLignes = n + 1;
  t.set(s.NbreLignes, 0, std::to_string(s.NbreLignes));
  if (x <= n) {
    for (int c = 4; c <= 7; ++c)
      if (tl::trim(t.get(x + 1, c)) == ">") t.set(x, c, ">");
    for (int32_t r = x + 1; r <= s.NbreLignes; ++r) {
      const std::string_view fct = tl::trim(t.get(r, 2));
      if (fct.empty() || fct[0] < '0' || fct[0] > '9') continue;
      const int32_t ref = tl::ValInt(fct);
      if (ref >= x) t.set(r, 2, std::to_string(ref + 1));
    }
  }
  g.PeintureGrilleEnCours = peinture;
}

void Pedales::VerifierToutGesloten(int32_t& ligne) {
  (void)ligne;
}

}  // namespace velocities
