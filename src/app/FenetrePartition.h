// What the page series and its pane ask of the window: the open and save
// dialog, the work files' folder, the start screen, the captions.
#pragma once
#include <string>

#include "score/Partition.h"

namespace app {

class App;

class FenetrePourPartition : public score::FenetrePartition {
 public:
  explicit FenetrePourPartition(App& app) : app_(app) {}
  std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                              const std::string& nom, bool enregistrer, plat::WrittenPath ecrit = {}) override;
  std::string dossierFichier() const override;
  void remettreDossierFichier(const std::string& dossier) override;
  void ecranDepart() override;
  void traduire() override;

 private:
  App& app_;
};

}  // namespace app
