/*
 * Carries the Notepad imports' requests to the application object and holds no state but the
 * reference to it. The two work-file openers run the ordinary menu handlers, which return nothing,
 * and learn of a stopped reading through the grid's relay value.
 */
#include "app/FenetreBlocNotes.h"

#include "app/App.h"

namespace app {

std::string FenetrePourBlocNotes::dialogueFichier(const std::string& titre, const std::string& bouton,
                                                  const std::string& filtre, const std::string& nom,
                                                  bool enregistrer) {
  // The names of the work file in hand stay; the text's folder is kept.
  const std::string nomAvant = app_.NomFichier;
  std::string choisi = app_.dialogueFichier(titre, bouton, filtre, nom, enregistrer);
  app_.NomFichier = nomAvant;
  return choisi;
}

// Reading the flag also clears it, so a second call returns false.
bool FenetrePourBlocNotes::prendreMenuFichierOuvert() {
  const bool ouvert = app_.MenuFichierOuvert;
  app_.MenuFichierOuvert = false;
  return ouvert;
}

bool FenetrePourBlocNotes::ouvrirDur() {
  app_.OuvertureRecent = false;
  app_.menusDurees.mnuOuvrirDurClick();
  // The relay value is reset once seen, or the next opening would look stopped too.
  if (app_.gridKeys.ValeurRelais() != kLectureDureesArretee) return true;
  app_.gridKeys.setValeurRelais(0);
  return false;
}

bool FenetrePourBlocNotes::ouvrirWek() {
  app_.menusVelocites.mnuOuvrirWikClick();
  if (app_.gridKeys.ValeurRelais() != kLectureWekArretee) return true;
  app_.gridKeys.setValeurRelais(0);
  return false;
}

void FenetrePourBlocNotes::Situation(int32_t ligne) { app_.Situation(ligne); }

void FenetrePourBlocNotes::Traduire() { app_.Traduire(); }

void FenetrePourBlocNotes::legende(const std::string& texte) { app_.form.caption = texte; }

bool FenetrePourBlocNotes::nouvelleEntreeLettres() {
  // Work not saved that the user keeps in hand stays marked changed.
  const bool modifie = app_.song.Modifie;
  app_.menusKeyPC.mnuNouveauKeyPCClick();
  // False only when the work was marked changed before the call and still is.
  return !(modifie && app_.song.Modifie);
}

int32_t FenetrePourBlocNotes::codeLigneLettres(int32_t ligne) {
  const auto& h = app_.etatKeyPC.entrees.HauteurEvenement;
  // A row outside the table reads as code 0.
  return ligne >= 0 && static_cast<size_t>(ligne) < h.size() ? h[static_cast<size_t>(ligne)] : 0;
}

void FenetrePourBlocNotes::BarreMesMajorite() {
  if (app_.song.NbreLignes > 0) app_.durees.mesures.BarreMesMajorite("Ecouter", app_.song, app_.dureesEcran.contexte());
}

}  // namespace app
