// The window's side of the MIDI files: the import of a finished MIDI file
// (its open dialog, the settings, the caption) and the export (its save
// dialog, the file in hand).
#pragma once
#include <string>

#include "listening/ExportMidi.h"
#include "listening/ImportMidi.h"

namespace app {

class App;

class FenetrePourImportMidi : public listening::FenetreImportMidi {
 public:
  explicit FenetrePourImportMidi(App& app) : app_(app) {}
  void lireReglages() override;
  std::string choisirFichier(const std::string& titre, const std::string& bouton, const std::string& filtre) override;
  void nommerFichier(const std::string& chemin) override;

 private:
  App& app_;
};

class FenetrePourExport : public listening::FenetreExport {
 public:
  explicit FenetrePourExport(App& app) : app_(app) {}
  std::string dialogueEnregistrer(const std::string& titre, const std::string& bouton, const std::string& filtre,
                                  const std::string& nom, plat::WrittenPath ecrit = {}) override;
  std::string nomFichier() const override;
  void fichierEcrit(const std::string& chemin) override;

 private:
  App& app_;
};

}  // namespace app
