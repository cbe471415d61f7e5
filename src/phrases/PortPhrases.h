// What the main window, the work grid and the tick reach of the phrases
// subsystem.
#pragma once

#include <cstdint>
#include <string>

#include "context/Ports.h"
#include "grid/Ports.h"
#include "midi/Ports.h"

namespace phrases {

class Phrases;

class PortPhrases : public app::PhrasesScreen, public grid::PhrasesPort, public midi::StepPlayer {
 public:
  explicit PortPhrases(Phrases& p) : p_(p) {}

  // The main window.
  bool phrasesEnLecture() const override;
  void Interrompre() override;
  void lstPisteKeyDown(int index, int keyCode, int shift) override;
  void lstPisteKeyPress(int index, int keyAscii) override;

  // The work grid's bar list.
  void CalculerNFRnF1E(std::string& item) override;
  bool etiquetteMesurePhrases(int32_t row, std::string& label) override;
  bool typeLignePhrases(int32_t row, std::string& type) override;

  // The tick.
  void pas() override;

 private:
  Phrases& p_;
};

}  // namespace phrases
