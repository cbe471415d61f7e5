#include "durations/PortDurees.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "app/Context.h"
#include "durations/Durees.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace vk = plat::vk;

PortDurees::PortDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : grilleDurees(app, grille, touches, grille.voix()),
      structure(app, durees, grille, touches),
      app_(app),
      durees_(durees),
      grille_(grille),
      touches_(touches) {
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

void PortDurees::Comptage() { comptageGrille(app_, durees_, grille_); }

void PortDurees::brancherCommandes() {
  CommandesDurees& t = commandes;
  (void)t;
  // --- Moving and searching; bar lines and the structure keys -----------------
  // Keys of the work grid only (Fg2(0)); the F9 search state first.
  grid::GrilleDurees& gd = grilleDurees;
  auto g0 = [](std::function<void()> f) {
    return [f = std::move(f)](int index, int&, int) {
      if (index == 0) f();
    };
  };
  t.avantChaqueTouche([&gd](int index, int& keyCode, int) { gd.etatRecherche(index, keyCode); });
  t.ajouter(vk::F1, 0, g0([&gd] { gd.mesureSuivante(false); }));
  t.ajouter(vk::F1, vk::ShiftMask, g0([&gd] { gd.mesureSuivante(true); }));
  t.ajouter(vk::F1, vk::CtrlMask, g0([&gd] { gd.barreSpecialeSuivante(); }));
  t.ajouter(vk::F2, 0, g0([&gd] { gd.mesurePrecedente(false); }));
  t.ajouter(vk::F2, vk::ShiftMask, g0([&gd] { gd.mesurePrecedente(true); }));
  t.ajouter(vk::F2, vk::CtrlMask, g0([&gd] { gd.barreSpecialePrecedente(); }));
  t.ajouter(vk::F4, 0, g0([&gd] { gd.insererLigne(); }));
  t.ajouter(vk::F4, vk::ShiftMask, g0([&gd] { gd.horsLimites(true); }));
  t.ajouter(vk::F4, vk::CtrlMask, g0([&gd] { gd.horsLimites(false); }));
  t.ajouter(vk::F5, 0, g0([&gd] { gd.supprimerLignes(); }));
  t.ajouter(vk::F9, 0, g0([&gd] { gd.rechercheGenre(false); }));
  t.ajouter(vk::F9, vk::ShiftMask, g0([&gd] { gd.rechercheGenre(true); }));
  t.ajouter(vk::F12, 0, g0([&gd] { gd.allerALigne(); }));
  t.ajouter(vk::Escape, 0, g0([&gd] { gd.echap(); }));
  t.ajouter(vk::Oem102, vk::CtrlMask, g0([&gd] { gd.selectionMesure(); }));
  t.ajouter(vk::Delete, 0, g0([&gd] { gd.effacerCellule(); }));
  t.ajouter('C', vk::AltMask, g0([&gd] { gd.cadence(); }));
  t.ajouter('C', 0, g0([&gd] { gd.cadence(); }));
  t.ajouter('4', vk::CtrlMask, g0([this] { structure.RedisposerBarresMesures(); }));
  t.ajouter('8', vk::CtrlMask, g0([this] { structure.RedisposerBarresMesures(); }));
  t.ajouter(vk::F7, 0, g0([&gd] { gd.dieseBemolHorsMesure(); }));
  t.ajouter(vk::OemPlus, vk::CtrlMask, g0([&gd] { gd.bemolMuet(); }));

  // --- Bar copy, look-ups and the bar totals --------------------------------

  // --- Plus, minus, staccato and the copy of own durations ------------------

  // --- The screen, its lists and its file -----------------------------------
  t.ajouter(vk::F8, 0, [this](int, int&, int) { touches_.ouvrirListeMesuresDurees(); });
}

}  // namespace durations
