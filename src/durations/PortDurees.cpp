#include "durations/PortDurees.h"

#include <algorithm>

#include "app/Context.h"
#include "durations/Durees.h"
#include "grid/DurationSteps.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace vk = plat::vk;

PortDurees::PortDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : app_(app), durees_(durees), grille_(grille), touches_(touches) {
  brancherCommandes();
}

std::string PortDurees::NbreMesures() { return durees_.mesures.NbreMesures(app_.song, app_.screen.EcranCourant); }

bool PortDurees::nomMesure(int32_t k, std::string& label) {
  const BarNumbering& m = durees_.mesures;
  const std::vector<std::string>& noms = app_.PartitionChargee ? m.NomsMesuresPartition : m.NomsMesures;
  const size_t i = static_cast<size_t>(std::max<int32_t>(0, k));
  if (i >= noms.size()) return false;
  label = noms[i];
  return true;
}

void PortDurees::commandesDurees(int index, int& keyCode, int shift) { commandes.executer(index, keyCode, shift); }

void PortDurees::plusMoinsCar(const std::string& car) {
  if (pas) pas->plusMoinsCar(car);
}
void PortDurees::staccato(const std::string& car) {
  if (pas) pas->staccato(car);
}
void PortDurees::entreeCopieCol2() {
  if (pas) pas->entreeCopieCol2();
}
void PortDurees::entreeArpegeLiaisons() {
  if (pas) pas->entreeArpegeLiaisons();
}

void PortDurees::brancherCommandes() {
  CommandesDurees& t = commandes;
  (void)t;
  // --- Moving and searching; bar lines and the structure keys -----------------

  // --- Bar copy, look-ups and the bar totals --------------------------------

  // --- Plus, minus, staccato and the copy of own durations ------------------
  t.ajouter(vk::F11, CommandesDurees::kToutesMaj, [this](int, int&, int) { if (pas) pas->demanderCopieCol2(); });

  // --- The screen, its lists and its file -----------------------------------
}

}  // namespace durations
