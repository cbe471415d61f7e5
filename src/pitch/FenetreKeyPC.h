// What the computer-keyboard screens ask of the main window: the caption of
// the work file in hand and the score pane's bar marks. The window's side is
// in src/app (installed by the wiring).
#pragma once
#include <cstdint>
#include <string>

namespace pitch {

class FenetreKeyPC {
 public:
  virtual ~FenetreKeyPC() = default;
  // The caption naming the *.Key in hand (folder, name, ".key", cut on a
  // narrow window); "" when there is no work file.
  virtual std::string legendeFichierKey() = 0;
  // With the score pane shown magnified and bar marks on its pages: the text
  // of the mark whose staff holds bar `mesure`. False when there is none.
  virtual bool marqueDebutPortee(int32_t mesure, std::string& texte) = 0;
};

}  // namespace pitch
