// The window's side of the performance file (*.Qvx): its dialog in the
// folder of the last *.Wek or *.Qvx, the *.Wek saved first, the way back.
#pragma once
#include <string>

#include "phrases/FichierQvx.h"

namespace app {

class App;

class FenetrePourQvx : public phrases::FenetreQvx {
 public:
  explicit FenetrePourQvx(App& app) : app_(app) {}
  std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                              const std::string& nom, bool enregistrer, plat::WrittenPath ecrit = {}) override;
  void enregistrerWek() override;
  std::string nomFichier() const override;
  void dossierQvx(const std::string& dossier) override;
  void ecranDepart() override;

 private:
  App& app_;
};

}  // namespace app
