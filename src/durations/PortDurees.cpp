#include "durations/PortDurees.h"

#include <algorithm>

#include "app/Context.h"
#include "durations/Durees.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace vk = plat::vk;

PortDurees::PortDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : touchesDurees(app, grille, touches), app_(app), durees_(durees), grille_(grille), touches_(touches) {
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

bool PortDurees::TraiterToucheDurees(const std::string& car, int& keyAscii) {
  std::string lettre = car;
  touchesDurees.TraiterToucheDurees(lettre, keyAscii);
  return true;
}

void PortDurees::AfficherTotalDureesCol2(int32_t& ligne) { touchesDurees.AfficherTotalDureesCol2(ligne); }

void PortDurees::RemonterSurItem() { touchesDurees.RemonterSurItem(); }

void PortDurees::ConvertirDureesEn240(int quarter) { touchesDurees.ConvertirDureesEn240(quarter); }

void PortDurees::brancherCommandes() {
  CommandesDurees& t = commandes;
  (void)t;
  // --- Moving and searching; bar lines and the structure keys -----------------

  // --- Bar copy, look-ups and the bar totals --------------------------------
  TouchesDurees& d = touchesDurees;
  auto copier = [&d](int index, int&, int) { d.copierMesure(index, false); };
  t.ajouter('Y', 0, copier);
  t.ajouter('Y', vk::AltMask, copier);
  t.ajouter('Y', vk::ShiftMask, [&d](int index, int&, int) { d.copierMesure(index, true); });
  t.ajouter('Y', vk::CtrlMask, [&d](int, int&, int) { d.choisirMesureACopier(); });
  auto suivante = [&d](int, int&, int) { d.totaux.mesureFausseSuivante(); };
  t.ajouter('W', 0, suivante);
  t.ajouter('W', vk::AltMask, suivante);
  t.ajouter('W', vk::ShiftMask, [&d](int, int&, int) { d.totaux.mesureFaussePrecedente(); });
  t.ajouter('W', vk::CtrlMask, [&d](int, int&, int) { d.totaux.listeTotaux(); });

  // --- Plus, minus, staccato and the copy of own durations ------------------

  // --- The screen, its lists and its file -----------------------------------
}

}  // namespace durations
