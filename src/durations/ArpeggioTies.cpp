// Enter on the arpeggio-with-ties screen: every note from the arpeggio's
// first note down to the cursor (the last note of the final chord) is held
// to the end of that chord.
#include <algorithm>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "durations/DurationSteps.h"
#include "grid/WorkGrid.h"

namespace durations {

void DurationSteps::entreeArpegeLiaisons() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  tl::TableGrille& t = s.table;
  const int32_t courante = s.LigneCourante;
  if (tl::Val(t.get(courante, 2)) == 0) {
    const app::Texts& x = a.texts;
    a.svc.dialogs.message(x[997] + std::to_string(courante) + "\r\n" + x[998], plat::Buttons::OK, x[999]);
    a.screen.set(app::EcranDurees);
    return;
  }
  const int32_t S = std::max(grid_.AncreSelectionSauvee(), int32_t{1});
  const int32_t E = std::min(s.LigneCurseur, s.NbreLignes);
  auto barre = [&](int32_t r) { return tl::startsWithTrimmed(t.get(r, 1), "!"); };
  auto ecrire = [&](int32_t r, int c, std::string v) {
    if (t.get(r, c) == v) return;
    t.set(r, c, std::move(v));
    s.Modifie = true;  // the durations changed: the work is to be saved
  };
  // Own durations not given take the nearest one above, from the first note on.
  int32_t source = 0;
  for (int32_t r = S; r <= E; ++r) {
    const std::string& c2 = t.get(r, 2);
    if (c2 == ",,,,,,," && source > 0 && !barre(r)) ecrire(r, 2, t.get(source, 2));
    if (!barre(r) && tl::Val(t.get(r, 2)) > 0) source = r;
  }
  // Each row's time to the next onset is its own written duration.
  for (int32_t r = S; r <= E; ++r) {
    if (!barre(r) && tl::CLng(tl::Val(t.get(r, 2))) >= 1) ecrire(r, 3, t.get(r, 2));
  }
  // Each row sounds to the end: its own duration and those of the rows below.
  if (S <= E) {
    std::vector<int64_t> somme(static_cast<size_t>(E - S + 2), 0);
    for (int32_t r = E; r >= S; --r) {
      const size_t i = static_cast<size_t>(r - S);
      const int64_t v = tl::CLng(tl::Val(t.get(r, 2)));
      somme[i] = somme[i + 1] + (!barre(r) && v > 0 ? v : 0);
    }
    for (int32_t r = S; r <= E; ++r)
      if (!barre(r)) ecrire(r, 2, std::to_string(somme[static_cast<size_t>(r - S)]));
  }
  a.screen.set(app::EcranDurees);
  grid_.Positionner(int32_t(s.LigneCurseur));
}

}  // namespace durations
