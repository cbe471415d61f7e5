// F8 on the durations and listen screens: the bar list lstFct filled,
// placed and its current bar selected. Its keys are the pop-up list's
// (PopupLists.cpp).
#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {

bool barre(std::string_view c1) { return tl::startsWithTrimmed(c1, "!"); }
bool piste(std::string_view c1) { return tl::trim(c1) == "P"; }

// The first item whose leading number is `numero`, else the last one (-1
// for an empty list).
int choisir(const std::vector<std::string>& items, int32_t numero) {
  for (size_t i = 0; i < items.size(); ++i)
    if (tl::ValInt(items[i]) == numero) return static_cast<int>(i);
  return static_cast<int>(items.size()) - 1;
}

}  // namespace

void GridKeys::ouvrirListeMesuresDurees() {
  app::Context& a = app_;
  if (a.screen.EcranCourant != app::EcranDurees) return;  // not from the signature search
  plat::Form& f = a.form;
  const tl::Song& s = a.song;
  drapeaux_.EscAttendu = true;
  a.screen.set(app::EcranListeMesuresDurees);
  if (a.ModeBlocNotes || BlocNotesListeActive_) {
    f.ctl("txtPalm").visible = false;
    f.ctl("Fg2", 1).visible = false;
  }
  plat::Control& bloc = f.ctl("lstBloc");
  if (bloc.visible) {
    bloc.visible = false;
    BlocAReafficher_ = true;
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
  lst.listIndex = choisir(lst.items, numero);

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
  }
  f.setFocus("lstFct");
}

void GridKeys::ouvrirListeMesuresEcoute(bool enLecture) {
  if (enLecture) return;
  app::Context& a = app_;
  plat::Form& f = a.form;
  a.screen.set(app::EcranListeMesuresEcoute);
  if (a.ModeBlocNotes || BlocNotesListeActive_) {
    f.ctl("txtPalm").visible = false;
    f.ctl("Fg2", 1).visible = false;
  }
  plat::Control& lst = f.ctl("lstFct");
  plat::Control& max = f.ctl("lblMax");
  plat::Control& aide = f.ctl("lblLabel", 0);
  plat::Control& endroit = f.ctl("lblEndroit");
  aide.visible = false;
  f.ctl("cmdBouton", 0).visible = false;
  lst.visible = true;
  lst.fontSize = a.taille(10);
  max.fontSize = a.taille(10);
  max.caption = a.texts[721];
  max.visible = true;
  if (f.ctl("Picture4").visible) {
    lst.r.height = 2000;
    lst.r.width = 6000;
    max.r.width = 6800;
    max.r.top = endroit.r.top - 200 - max.r.height;
    max.r.left = aide.r.left;
    lst.r.top = max.r.top - 200 - lst.r.height;
    lst.r.left = aide.r.left;
  } else {
    lst.r = {0, aide.r.left, 1790, 4000};
    max.r = {lst.r.height + 200, aide.r.left, 700, 4200};
    endroit.r.top = max.r.top + max.r.height + 200;
    endroit.r.left = aide.r.left;
    endroit.visible = true;
  }
  f.setFocus("lstFct");

  // The song's bar labels, up to the first empty one.
  lst.items.clear();
  std::string label;
  for (int32_t k = 1; ports().durations->nomMesure(k, label) && !label.empty(); ++k) lst.items.push_back(label);
  lst.listIndex = choisir(lst.items, a.song.NumeroMesure);
}

}  // namespace grid
