// F8 on the listen screen: the bar list lstFct filled, placed and its
// current bar selected (the durations screen's is durations code). Its keys
// are the pop-up list's (PopupLists.cpp).
#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

int itemNumero(const std::vector<std::string>& items, int32_t numero) {
  for (size_t i = 0; i < items.size(); ++i)
    if (tl::ValInt(items[i]) == numero) return static_cast<int>(i);
  return static_cast<int>(items.size()) - 1;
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
  lst.listIndex = itemNumero(lst.items, a.song.NumeroMesure);
}

}  // namespace grid
