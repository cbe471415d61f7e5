// The phrases screen: entry, the per-row arrays, playing velocities and durations, the sound options, the way back.
#pragma once

#include <cstdint>
#include <string>

namespace phrases {

class Phrases;

class EcranPhrases {
 public:
  explicit EcranPhrases(Phrases& p) : p_(p) {}

  // The bar text of the last bar line at or before the current row; sets
  // the phrase number and the pedal indicator, turns the score pane.
  std::string CalculerNFRnF1E();

 private:
  Phrases& p_;
};

}  // namespace phrases
