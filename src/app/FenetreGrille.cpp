/*
 * Hands the work grid's requests straight to the application, which holds the position label, help
 * and bar marks.
 */
#include "app/FenetreGrille.h"

#include "app/App.h"

namespace app {

void FenetrePourGrille::Situation(int32_t ligne) { app_.Situation(ligne); }

void FenetrePourGrille::LabelAideDansClipboard() { app_.aide.LabelAideDansClipboard(); }

bool FenetrePourGrille::marqueDebutPortee(int32_t mesure, std::string& texte) {
  return app_.marqueDebutPortee(mesure, texte);
}

}  // namespace app
