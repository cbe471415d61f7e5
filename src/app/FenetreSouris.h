// The window's side of the mouse-entry screen: the open and save dialog,
// the recent scores, the caption, the settings and the ways out.
#pragma once
#include <string>

#include "score/EcranSouris.h"

namespace app {

class App;

class FenetrePourSouris : public score::FenetreSouris {
 public:
  explicit FenetrePourSouris(App& app) : app_(app) {}
  std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                              bool enregistrer, plat::WrittenPath ecrit = {}) override;
  std::string recentChoisi() override;
  void fichierEnCours(const std::string& chemin, bool recent) override;
  std::string legendeFichier(const std::string& extension) override;
  void lireReglages() override;
  void ecranDepart() override;
  void ecranDurees() override;

 private:
  App& app_;
};

}  // namespace app
