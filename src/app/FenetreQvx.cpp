#include "app/FenetreQvx.h"

#include "app/App.h"

namespace app {

std::string FenetrePourQvx::dialogueFichier(const std::string& titre, const std::string& bouton,
                                            const std::string& filtre, const std::string& nom, bool enregistrer,
                                            plat::WrittenPath ecrit) {
  // In the folder of the last *.Wek or *.Qvx; the names of the file in
  // hand stay.
  const std::string nomAvant = app_.NomFichier, dossierAvant = app_.DossierFichier;
  if (!app_.menusVelocites.DossierWek.empty()) app_.DossierFichier = app_.menusVelocites.DossierWek;
  std::string choisi = app_.dialogueFichier(titre, bouton, filtre, nom, enregistrer, {}, std::move(ecrit));
  app_.NomFichier = nomAvant;
  app_.DossierFichier = dossierAvant;
  return choisi;
}

void FenetrePourQvx::enregistrerWek() { app_.menusVelocites.mnuSousWikClick(); }

std::string FenetrePourQvx::nomFichier() const { return app_.NomFichier; }

void FenetrePourQvx::dossierQvx(const std::string& dossier) { app_.menusVelocites.DossierWek = dossier; }

void FenetrePourQvx::ecranDepart() {
  app_.MenuEcran1_Click();
  // The score's marks and pages go with the song.
  app_.partition.marques.liste.clear();
}

}  // namespace app
