// The 128 instruments of the General MIDI Level 1 sound set, in program
// order: item i is program i + 1.
#pragma once

#include <array>
#include <string_view>

namespace listening {

extern const std::array<std::string_view, 128> kInstrumentsGM;

}  // namespace listening
