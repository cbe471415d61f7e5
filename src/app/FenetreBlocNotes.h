// The window's side of the Notepad imports: the dialog, the File menu, the
// work files opened first, the captions and the letters screen.
#pragma once
#include <cstdint>
#include <string>

#include "notepad/FenetreBlocNotes.h"

namespace app {

class App;

class FenetrePourBlocNotes : public notepad::FenetreBlocNotes {
 public:
  explicit FenetrePourBlocNotes(App& app) : app_(app) {}
  std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                              const std::string& nom, bool enregistrer) override;
  bool prendreMenuFichierOuvert() override;
  bool ouvrirDur() override;
  bool ouvrirWek() override;
  void Situation(int32_t ligne) override;
  void Traduire() override;
  void legende(const std::string& texte) override;
  bool nouvelleEntreeLettres() override;
  int32_t codeLigneLettres(int32_t ligne) override;
  void BarreMesMajorite() override;

 private:
  App& app_;
};

}  // namespace app
