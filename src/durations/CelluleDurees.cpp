// The cell commit of the durations table: what the grid's cell editor wrote
// when the cursor leaves the cell or the grid gets the focus back, and the
// key signatures repeated within a bar that leaving a K row removes. The
// grid's cell commit hands both over through DurationsPort.
#include <string>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/TouchesDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace durations {

namespace vk = plat::vk;

// The editor's text into the cursor cell of the durations table (leaving a
// cell, or the grid getting the focus back). Returns nothing; a time
// signature is stored only from the focus path and only when complete.
void TouchesDurees::stockerTexteDurees(bool depuisFocus) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  grid::GridKeys& k = touches_;
  auto col = [&](int32_t ligne, int c) { return s.table.get(ligne, c); };
  if (s.ColonneCurseur <= 1) return;
  if (k.SommeAppliquee()) {
    k.setSommeAppliquee(false);
    return;
  }
  if (tl::withoutBlanks(col(s.LigneCurseur, 1)) == "!") return;
  const std::string texte = std::string(tl::trimLeft(k.texteEditeur()));
  const bool mesure = col(s.LigneCurseur, 1) == "M";
  if (mesure && depuisFocus) {
    // A time signature is stored as typed, once it is complete.
    if (grid::mesureValide(texte)) {
      s.table.set(s.LigneCurseur, s.ColonneCurseur, tl::withoutBlanks(texte));
      s.Modifie = true;
    } else if (!texte.empty()) {
      a.svc.dialogs.beep();
    }
    k.setSaisieEnCours(0);
    return;
  }
  if (texte.empty() || texte[0] < '0' || texte[0] > '9') {
    k.setSommeAppliquee(false);
    return;
  }
  g.setChiffreTape(false);
  if (mesure) return;
  const double v = tl::Val(texte);
  if (!(v > -2147483648.5 && v < 2147483647.5)) {
    a.svc.dialogs.message(a.texts[106], plat::Buttons::OK, a.texts[94], plat::Icon::Critical);
    return;
  }
  const std::string valeur = tl::Str(v);
  if (s.table.get(s.LigneCurseur, s.ColonneCurseur) != valeur) {
    s.table.set(s.LigneCurseur, s.ColonneCurseur, valeur);
    s.Modifie = true;
  }
}

// Key signatures repeated within one bar: every copy after the first goes.
void TouchesDurees::supprimerArmaturesDoubles(int32_t r) {
  if (SuppressionEnCours_) return;
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  grid::GridKeys& k = touches_;
  auto col = [&](int32_t ligne, int c) { return s.table.get(ligne, c); };
  k.setSaisieEnCours(0);
  const std::string armature = col(r, 1);
  int32_t debut = 1;
  for (int32_t i = r - 1; i >= 1; --i) {
    if (tl::startsWithTrimmed(col(i, 1), "!") || tl::startsWithTrimmed(col(i, 1), "P")) {
      debut = i + 1;
      break;
    }
  }
  SuppressionEnCours_ = true;
  bool premiere = true;
  int32_t i = debut;
  while (i <= s.NbreLignes) {
    if (i > debut && (tl::startsWithTrimmed(col(i, 1), "!") || tl::startsWithTrimmed(col(i, 1), "P"))) break;
    if (col(i, 1) != armature) {
      ++i;
      continue;
    }
    if (premiere) {
      premiere = false;
      ++i;
      continue;
    }
    k.setSaisieEnCours(0);
    g.finirAccord();
    s.LigneCurseur = i;
    g.selectionnerLigne(i);
    const int32_t avant = s.NbreLignes;
    k.setArpegeModifie(true);
    MajComptesSuspendue_ = true;
    k.Fg2KeyUp(0, vk::F5, 0);
    k.setArpegeModifie(false);
    MajComptesSuspendue_ = false;
    if (s.NbreLignes >= avant) ++i;  // nothing was deleted: go on past it
  }
  SuppressionEnCours_ = false;
}

}  // namespace durations
