#include "app/MenusVelocites.h"

#include "app/App.h"
#include "app/Settings.h"

namespace app {

std::string MenusVelocites::legendeFichierWek() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".Wek");
}

void MenusVelocites::montrerRecentsWek() { MontrerRecents(app_, App::RecentsWek); }

bool MenusVelocites::enregistrerWek() { return false; }

bool MenusVelocites::choisirPistesMelodie(int n, std::vector<int>& choisies) {
  if (!app_.pisteur.pistesMelodie(n)) return false;
  choisies = app_.pisteur.PistesChoisies;
  return true;
}

// --- keys: whole bars ---
bool MenusVelocites::selectionMesures() { return app_.pisteur.selectionMesures(); }
// --- end keys ---

void MenusVelocites::mnuOuvrirWikClick() {}
void MenusVelocites::mnuSousWikClick() {}

}  // namespace app
