// What the piano screens ask of the main window.
#include "app/App.h"
#include "app/Settings.h"

namespace app {

void App::FenetrePourPiano::lireReglages() { OuvrirLyr(app_); }

void App::FenetrePourPiano::montrerRecentsPia() { MontrerRecents(app_, App::RecentsPia); }

std::string App::FenetrePourPiano::legendeFichierPia() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".pia");
}

bool App::FenetrePourPiano::marqueDebutPortee(int32_t mesure, std::string& texte) {
  (void)mesure, (void)texte;
  return false;
}

}  // namespace app

namespace app {

// --- dialog: the unfamiliar-clef notes go to the track dialog's list ---
void App::PortSaisie::ajouterNoteClefInconnue(const std::string& label) { app_.pisteur.ajouterNoteClefInconnue(label); }
// --- end dialog ---

}  // namespace app
