/*
 * Connects MIDI import and export to the shared dialog and file names. Both store the full path
 * first and then split it into name and folder; only the import changes the window's caption.
 */
#include "app/FenetresMidi.h"

#include "app/App.h"
#include "app/Settings.h"

namespace app {

// The MIDI import reads the settings itself
void FenetrePourImportMidi::lireReglages() { OuvrirLyr(app_); }

std::string FenetrePourImportMidi::choisirFichier(const std::string& titre, const std::string& bouton,
                                                  const std::string& filtre) {
  return app_.dialogueFichier(titre, bouton, filtre);
}

void FenetrePourImportMidi::nommerFichier(const std::string& chemin) {
  app_.NomFichier = chemin;
  // Must follow the assignment above, since it splits NomFichier in place.
  app_.NomEtWeg();
  app_.form.caption = app_.legendeFichier(".Wek");
}

std::string FenetrePourExport::dialogueEnregistrer(const std::string& titre, const std::string& bouton,
                                                   const std::string& filtre, const std::string& nom,
                                                   plat::WrittenPath ecrit) {
  // `true` makes it a save dialog; the empty argument names no work file in hand.
  return app_.dialogueFichier(titre, bouton, filtre, nom, true, {}, std::move(ecrit));
}

std::string FenetrePourExport::nomFichier() const { return app_.NomFichier; }

void FenetrePourExport::fichierEcrit(const std::string& chemin) {
  app_.NomFichier = chemin;
  app_.NomEtWeg();
}

}  // namespace app
