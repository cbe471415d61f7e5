/*
 * Passes the score pages' requests to the application. The folder getter and setter work on the
 * shared DossierFichier, so a caller can note it before a dialog moves it and put it back
 * afterwards.
 */
#include "app/FenetrePartition.h"

#include "app/App.h"

namespace app {

std::string FenetrePourPartition::dialogueFichier(const std::string& titre, const std::string& bouton,
                                                  const std::string& filtre, const std::string& nom,
                                                  bool enregistrer, plat::WrittenPath ecrit) {
  // The empty argument is the work file in hand: none is named here.
  return app_.dialogueFichier(titre, bouton, filtre, nom, enregistrer, {}, std::move(ecrit));
}

std::string FenetrePourPartition::dossierFichier() const { return app_.DossierFichier; }

void FenetrePourPartition::remettreDossierFichier(const std::string& dossier) { app_.DossierFichier = dossier; }

void FenetrePourPartition::ecranDepart() { app_.MenuEcran1_Click(); }

void FenetrePourPartition::traduire() { app_.Traduire(); }

}  // namespace app
