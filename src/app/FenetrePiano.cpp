// What the piano screens ask of the main window.
#include "app/FenetrePiano.h"

#include "app/App.h"
#include "app/Settings.h"
#include <cmath>

#include "common/Numbers.h"

namespace app {

void FenetrePourPiano::lireReglages() { OuvrirLyr(app_); }

void FenetrePourPiano::montrerRecentsPia() { MontrerRecents(app_, App::RecentsPia); }

std::string FenetrePourPiano::legendeFichierPia() {
  return app_.NomFichier.empty() ? std::string() : app_.legendeFichier(".pia");
}

bool FenetrePourPiano::marqueDebutPortee(int32_t mesure, std::string& texte) {
  return app_.marqueDebutPortee(mesure, texte);
}

void FenetrePourPiano::arreterEntreeMidi() { app_.arreterEntreeMidi(); }

void FenetrePourPiano::cliquerRecord() { app_.cmdRecordClick(); }

// Gives the mark of a bar only while the pane is visible and either zoomed or showing more than 3
// systems a page. On false, `texte` is left untouched.
bool App::marqueDebutPortee(double mesure, std::string& texte) {
  const score::Partition& p = partition;
  const bool zoom = p.LoupePartition > 1 || p.NbreSystemesPage > 3;
  if (!zoom || !form.ctl("Picture4").visible || p.NbreInscriptions() <= 0) return false;
  // A position inside a bar counts as that bar: 12.75 looks up 12. Index 0 means no mark was
  // found.
  const int32_t i = p.marques.pourMesure(static_cast<int32_t>(std::floor(mesure)), false);
  if (i == 0) return false;
  texte = p.marques.at(i).TexteInscription;
  return true;
}

// Takes the number of the last mark in list order that is not an end of page, not the highest
// number; 0 when there is none.
int32_t FenetrePourPiano::derniereMesureMarquee() {
  int32_t derniere = 0;
  for (const score::Inscription& m : app_.partition.marques.liste)
    if (!score::finDePage(m.TexteInscription)) derniere = score::numeroInscription(m.TexteInscription);
  return derniere;
}

void FenetrePourPiano::finirComptagePartition() { app_.partition.ClicPartitionArme = false; }

}  // namespace app
