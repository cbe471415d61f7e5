#include "velocities/CommandesVelocites.h"

#include "app/Context.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace vk = plat::vk;

void CommandesVelocites::commandesVelocites(int index, int& keyCode, int shift) {
  (void)index, (void)keyCode, (void)shift;
}

void CommandesVelocites::SuiteFg2KeyUp(int keyCode, int shift) {
  RechercheVelocites& r = v_.recherche;
  const bool ctrl = shift == vk::CtrlMask, alt = shift == vk::AltMask;
  switch (keyCode) {
    case vk::F3:
      v_.arpeges.F3Arpege(shift);
      return;
    case vk::F4:
      if (shift == 0) insererLigne();
      else if (shift == vk::ShiftMask) r.horsBorne(true);
      else if (ctrl) r.horsBorne(false);
      return;
    case vk::F5:
      supprimerLignes();
      return;
    case vk::F7:
      if (shift == 0) dieseBemol();
      return;
    case vk::F8:
      r.listeMesures();
      return;
    case vk::F9:
      if (alt) r.aideAccentsSelectifs();
      else if (shift == 0 || shift == vk::ShiftMask) r.rechercheF9(shift == vk::ShiftMask);
      return;
    case vk::F11:
      r.relief(shift);
      return;
    case vk::F12:
      r.allerLigne();
      return;
    case 'M':
      if (ctrl) r.derniereLigneVide();
      return;
    case 'J':
      if (ctrl) r.aideDeuxClaviers();
      else if (alt) r.ligneBasculeSuivante();
      else r.toucheJ();
      return;
    case vk::Escape:
      if (v_.grille.ports.score) v_.grille.ports.score->AfficherEcranTempoPic4();
      return;
    default:
      return;
  }
}

void CommandesVelocites::insererLigne() {}
void CommandesVelocites::supprimerLignes() {}
void CommandesVelocites::dieseBemol() {}

}  // namespace velocities
