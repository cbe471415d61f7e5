#include "velocities/EcranVelocites.h"

#include "velocities/Velocites.h"

namespace velocities {

void EcranVelocites::Load_Tempo() {}
void EcranVelocites::demarrerEnregistrementPianiste() { v_.pianiste.demarrer(); }
void EcranVelocites::UneLigneDefinitif(int32_t evenement) {
  (void)evenement;
}
void EcranVelocites::NoteString_Tempo(int32_t& hauteur, std::string& texte) {
  (void)hauteur, (void)texte;
}
void EcranVelocites::Decor() {
}
void EcranVelocites::ComposerSigneEgal() {
}

}  // namespace velocities
