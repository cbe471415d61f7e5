#include "listening/LecteurDurees.h"

#include "listening/Ecoute.h"

namespace listening {

void LecteurDurees::dimensionner(int32_t pistes) { (void)pistes; }
void LecteurDurees::demarrer() {}
void LecteurDurees::arreter() {}
void LecteurDurees::PlayDur() {}
void LecteurDurees::NiemeF1EecouterDur(std::string& origine) { (void)origine; }
void LecteurDurees::DureeSuivanteEcouterDur() {}
void LecteurDurees::DureePrecedenteEcouterDur() {}
void LecteurDurees::ChercherNMesEcouterDur(int apparent) { (void)apparent; }

}  // namespace listening
