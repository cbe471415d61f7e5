// What the piano screens ask of the window: the settings, the recent *.Pia
// list, the caption of the file in hand, the score pane's marks, the MIDI
// input and the record button (src/app/FenetrePiano.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "pitch/FenetrePiano.h"

namespace app {

class App;

class FenetrePourPiano : public pitch::FenetrePiano {
 public:
  explicit FenetrePourPiano(App& app) : app_(app) {}
  void lireReglages() override;
  void arreterEntreeMidi() override;
  void cliquerRecord() override;
  void montrerRecentsPia() override;
  std::string legendeFichierPia() override;
  bool marqueDebutPortee(int32_t mesure, std::string& texte) override;
  int32_t derniereMesureMarquee() override;
  void finirComptagePartition() override;

 private:
  App& app_;
};

}  // namespace app
