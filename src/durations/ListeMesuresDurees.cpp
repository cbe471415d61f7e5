// F8 on the durations screen: the bar list lstFct (screen 45) filled with
// the bar lines of the cursor's track, placed and its current bar selected.
// Its keys are the grid's pop-up list's, which bring the cursor back.
#include <algorithm>
#include <string>
#include <string_view>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/GrilleDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace durations {

namespace {

bool barre(std::string_view c1) { return tl::startsWithTrimmed(c1, "!"); }
bool piste(std::string_view c1) { return tl::trim(c1) == "P"; }

}  // namespace

void GrilleDurees::ouvrirListeMesures() {
  app::Context& a = app_;
  if (a.screen.EcranCourant != app::EcranDurees) return;  // not from the signature search
  plat::Form& f = a.form;
  const tl::Song& s = a.song;
  touches_.setEscAttendu(true);
  a.screen.set(app::EcranListeMesuresDurees);
  const bool blocNotes = a.ModeBlocNotes || touches_.BlocNotesListeActive();
  if (blocNotes) {
    f.ctl("txtPalm").visible = false;
    f.ctl("Fg2", 1).visible = false;
  }
  plat::Control& bloc = f.ctl("lstBloc");
  if (bloc.visible) {
    bloc.visible = false;
    touches_.setBlocAReafficher(true);
  }
  plat::Control& lst = f.ctl("lstFct");
  lst.r = {0, 5400, 2000, 6000};
  lst.fontSize = a.taille(10);
  lst.visible = true;
  lst.items.clear();

  // The bar lines of the cursor's track; after its first restart each item
  // also names the restarts met so far.
  const int32_t curseur = std::clamp(s.LigneCurseur, 1, std::max(1, s.NbreLignes));
  int32_t debut = curseur;
  while (debut > 1 && !piste(col(debut, 1))) --debut;
  int reprises = 0;
  for (int32_t r = debut; r <= s.NbreLignes; ++r) {
    const std::string c1 = col(r, 1);
    if (r > debut && piste(c1)) break;
    if (!barre(c1)) continue;
    if (tl::trimLeft(c1).rfind("!!", 0) == 0) ++reprises;
    // The label as the list's Enter finds it again: trimmed.
    const std::string label(tl::trim(col(r, 2)));
    if (reprises == 0) lst.items.push_back(label);
    else lst.items.push_back(label + std::string(10, ' ') + "!!" + std::to_string(reprises));
  }

  // The cursor's bar: the bar line at or above it; before the first one,
  // the first bar line below it.
  int32_t numero = 0;
  int32_t r = curseur;
  while (r >= 2 && !barre(col(r, 1))) --r;
  if (r < 2 && !barre(col(r, 1))) {
    for (r = curseur; r <= s.NbreLignes; ++r) {
      const std::string c1 = col(r, 1);
      if (barre(c1) || (r > curseur && piste(c1))) break;
    }
  }
  if (r >= 1 && r <= s.NbreLignes && barre(col(r, 1))) numero = tl::ValInt(col(r, 2));
  lst.listIndex = grid::itemNumero(lst.items, numero);

  plat::Control& max = f.ctl("lblMax");
  max.r.width = 6800;
  max.fontSize = a.taille(10);
  max.caption = a.texts[721];
  max.visible = true;
  // Both lines of the hint show (the counts line takes its height back).
  max.r.height = 700;
  if (f.ctl("Picture4").visible) {
    plat::Control& aide = f.ctl("lblLabel", 0);
    aide.visible = false;
    max.r.height = 1200;
    max.r.top = f.ctl("lblEndroit").r.top - 200 - max.r.height;
    max.r.left = aide.r.left;
    lst.r.top = max.r.top - 200 - lst.r.height;
    lst.r.left = aide.r.left;
    f.ctl("lblMessage1").visible = false;
    f.ctl("lblMessage2").visible = false;
  } else if (blocNotes) {
    // A Notepad stop put the counts line beside the position label, too near
    // the window's edge for the hint: the hint stands above that label, at
    // its left, where the Notepad grid hidden meanwhile leaves room.
    const plat::Control& endroit = f.ctl("lblEndroit");
    max.r.top = endroit.r.top - 200 - max.r.height;
    max.r.left = endroit.r.left;
    max.r.width = std::min(max.r.width, plat::kLogicalWidth - 100 - max.r.left);
  }
  f.setFocus("lstFct");
}

}  // namespace durations
