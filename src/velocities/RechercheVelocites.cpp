#include "velocities/RechercheVelocites.h"

#include "velocities/Velocites.h"

namespace velocities {

void RechercheVelocites::horsBorne(bool versLeHaut) { (void)versLeHaut; }
void RechercheVelocites::listeMesures() {}
void RechercheVelocites::rechercheF9(bool precedent) { (void)precedent; }
void RechercheVelocites::aideAccentsSelectifs() {}
void RechercheVelocites::allerLigne() {}
void RechercheVelocites::derniereLigneVide() {}
void RechercheVelocites::relief(int shift) { (void)shift; }
void RechercheVelocites::toucheJ() {}
void RechercheVelocites::ligneBasculeSuivante() {}
void RechercheVelocites::aideDeuxClaviers() {}

}  // namespace velocities
