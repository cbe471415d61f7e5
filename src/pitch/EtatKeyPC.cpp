/*
 * Restarts the entry by resetting the whole object around two saved members.
 */
#include "pitch/EtatKeyPC.h"

namespace pitch {

void EtatKeyPC::nouvelleEntree() {
  const std::array<PositionPortee, 47> garde = portee;
  const int32_t clef = ClefKeyPC;
  *this = EtatKeyPC{};
  portee = garde;
  ClefKeyPC = clef;
  // The reset emptied the arrays; indexing row 1 needs room.
  entrees.assurer(1);
  entrees.HauteurEvenement[1] = CodeNouvellePiste;
  entrees.LignesKeyPC[1] = 1;
  entrees.MesuresKeyPC[1] = 1;
  NbreEntreesKeyPC = 1;
}

}  // namespace pitch
