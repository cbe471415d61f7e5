// How the durations code reads the cells of the song table: blanks, the
// row kinds of column 1 and the chord placeholder ",,,,,,,".
#pragma once
#include <cstdint>
#include <string_view>

#include "common/Numbers.h"
#include "common/Text.h"

namespace durations {

// The placeholder of columns 2 and 3: "same as the chord's first note" in
// column 2, "follows from the own durations" in column 3.
inline constexpr std::string_view kVirgules = ",,,,,,,";

// Column 1 of a bar line of any kind: "!" first after leading blanks.
inline bool estBarre(std::string_view c1) { return tl::startsWithTrimmed(c1, "!"); }
// Column 1 of a track start.
inline bool estPiste(std::string_view c1) { return tl::trim(c1) == "P"; }
// Column 1 of a rest.
inline bool estSilence(std::string_view c1) { return tl::trim(c1) == "S"; }
// Column 1 of a note: its leading number is above 0.
inline bool estNote(std::string_view c1) { return tl::Val(c1) > 0; }
// A cell whose leading number is above 0.
inline bool positif(std::string_view cellule) { return tl::Val(cellule) > 0; }
// The value of a duration cell, rounded to a whole number of ticks.
inline int64_t ticks(std::string_view cellule) { return tl::CLng(tl::Val(cellule)); }

}  // namespace durations
