// What the computer-keyboard screens ask of the window: the caption of the
// *.Key in hand and the score pane's bar marks.
#pragma once
#include <cstdint>
#include <string>

#include "pitch/FenetreKeyPC.h"

namespace app {

class App;

class FenetrePourKeyPC : public pitch::FenetreKeyPC {
 public:
  explicit FenetrePourKeyPC(App& app) : app_(app) {}
  std::string legendeFichierKey() override;
  bool marqueDebutPortee(int32_t mesure, std::string& texte) override;

 private:
  App& app_;
};

}  // namespace app
