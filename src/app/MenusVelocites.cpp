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

// --- pianist: the recording at the MIDI keyboard ---
pitch::LogPianiste* MenusVelocites::logPianiste() { return &app_.etatPiano.log; }

void MenusVelocites::demarrerEcoutePianiste() {
  app_.demarrerEntreeMidi();
  // Each entry's delay counts from the previous one on the clock; the first
  // from now.
  app_.etatPiano.tempsDernierLog = app_.svc.clock.nowMs();
  app_.tick.TicsDepuisEvt = 0;
  app_.tick.demarrer(0);
}

void MenusVelocites::arreterEcoutePianiste() {
  app_.tick.arreter();
  app_.arreterEntreeMidi();
}

void MenusVelocites::EcranEntree() { app_.EcranEntree(); }
// --- end pianist ---

}  // namespace app
