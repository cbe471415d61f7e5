/*
 * Forwards to the application; without a file in hand the caption is empty, not a bare extension.
 */
#include "app/FenetreKeyPC.h"

#include "app/App.h"

namespace app {

bool FenetrePourKeyPC::marqueDebutPortee(int32_t mesure, std::string& texte) {
  return app_.marqueDebutPortee(mesure, texte);
}

std::string FenetrePourKeyPC::legendeFichierKey() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".key");
}

}  // namespace app
