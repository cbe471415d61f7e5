// What the piano screens ask of the main window.
#include "app/App.h"
#include "app/Settings.h"
#include "common/Numbers.h"

namespace app {

void App::FenetrePourPiano::lireReglages() { OuvrirLyr(app_); }

void App::FenetrePourPiano::montrerRecentsPia() { MontrerRecents(app_, App::RecentsPia); }

std::string App::FenetrePourPiano::legendeFichierPia() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".pia");
}

bool App::FenetrePourPiano::marqueDebutPortee(int32_t mesure, std::string& texte) {
  return app_.marqueDebutPortee(mesure, texte);
}

void App::FenetrePourPiano::arreterEntreeMidi() { app_.arreterEntreeMidi(); }

void App::FenetrePourPiano::cliquerRecord() { app_.cmdRecordClick(); }

bool App::marqueDebutPortee(double mesure, std::string& texte) {
  const bool zoom = LoupePartition > 1 || NbreSystemesPage > 3;
  if (!zoom || !form.ctl("Picture4").visible || NbreInscriptions <= 0) return false;
  auto entree = [this](int n) -> const std::string& {
    static const std::string vide;
    return n >= 0 && static_cast<size_t>(n) < TexteInscription.size() ? TexteInscription[static_cast<size_t>(n)]
                                                                       : vide;
  };
  std::vector<int> marques;
  for (int i = 1; i <= NbreInscriptions; ++i)
    if (entree(i).find('%') == std::string::npos) marques.push_back(i);
  for (size_t k = 0; k < marques.size(); ++k) {
    const bool derniere = k + 1 == marques.size();
    if (tl::Val(entree(marques[k])) <= mesure && (derniere || tl::Val(entree(marques[k + 1])) > mesure)) {
      texte = entree(marques[k]);
      return true;
    }
  }
  return false;
}

int32_t App::FenetrePourPiano::derniereMesureMarquee() {
  int32_t derniere = 0;
  for (int i = 1; i <= app_.NbreInscriptions && static_cast<size_t>(i) < app_.TexteInscription.size(); ++i) {
    const std::string& m = app_.TexteInscription[static_cast<size_t>(i)];
    if (m.find('%') == std::string::npos) derniere = static_cast<int32_t>(tl::Val(m));
  }
  return derniere;
}

// The unfamiliar-clef notes go to the track dialog's list.
void App::PortSaisie::ajouterNoteClefInconnue(const std::string& label) { app_.pisteur.ajouterNoteClefInconnue(label); }

}  // namespace app
