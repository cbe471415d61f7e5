// The window's own services the work grid reaches: the position label, the
// key help into the clipboard and the score pane's bar marks.
#pragma once
#include <cstdint>
#include <string>

#include "grid/Ports.h"

namespace app {

class App;

class FenetrePourGrille : public grid::WindowPort {
 public:
  explicit FenetrePourGrille(App& app) : app_(app) {}
  void Situation(int32_t ligne) override;
  void LabelAideDansClipboard() override;
  bool marqueDebutPortee(int32_t mesure, std::string& texte) override;

 private:
  App& app_;
};

}  // namespace app
