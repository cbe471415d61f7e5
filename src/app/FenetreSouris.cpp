/*
 * Links the mouse-entry screen to the application's dialog, recent scores, settings and screens. A
 * path reported by the screen is split into the shared name and folder, which the caption then
 * relies on.
 */
#include "app/FenetreSouris.h"

#include "app/App.h"
#include "app/Settings.h"

namespace app {

std::string FenetrePourSouris::dialogueFichier(const std::string& titre, const std::string& bouton,
                                               const std::string& filtre, bool enregistrer,
                                               plat::WrittenPath ecrit) {
  return app_.dialogueFichier(titre, bouton, filtre, {}, enregistrer, {}, std::move(ecrit));
}

std::string FenetrePourSouris::recentChoisi() {
  // No recent score chosen comes back as an empty path.
  return prendreCheminRecent(app_, App::RecentsPartition).value_or(std::string());
}

void FenetrePourSouris::fichierEnCours(const std::string& chemin, bool recent) {
  // NomEtWeg cuts this full path down to a bare name, so the recent list below takes `chemin`
  // instead. An empty path clears the name but keeps the folder.
  app_.NomFichier = chemin;
  if (!chemin.empty()) app_.NomEtWeg();
  if (!recent || chemin.empty()) return;
  ajouterRecent(app_, App::RecentsPartition, chemin);
  MontrerRecents(app_, App::RecentsPartition);
}

std::string FenetrePourSouris::legendeFichier(const std::string& extension) {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(extension);
}

void FenetrePourSouris::lireReglages() { OuvrirLyr(app_); }

void FenetrePourSouris::ecranDepart() { app_.EcranEntree(); }

void FenetrePourSouris::ecranDurees() {
  plat::Form& f = app_.form;
  f.ctl("Fg2", 0).r.height = 7800;
  app_.ports.durations->PreparerEcranDurees();
  // The count runs before the counter line is read for lblMax, and only when the song has rows.
  if (app_.song.NbreLignes > 0) app_.grid.ports().durations->Comptage();
  f.ctl("lblMax").caption = app_.grid.ligneCompteurs();
  f.menu("mnuBarreQuitter").visible = true;
  app_.screen.EcranRetourAide = EcranDurees;
}

}  // namespace app
