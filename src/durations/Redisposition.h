// Bar-line editing in bulk: the plain bar lines of a section of a track laid
// out anew from the durations of column 3, one bar-line row inserted, and the
// bar buttons of the piano screen.
#pragma once
#include <cstdint>
#include <string>

#include "common/Song.h"

namespace plat {
class Form;
}

namespace durations {

// The bar length in ticks that governs `ligne`: numerator × 960 / denominator
// of the nearest "M" row at or above it in its track, rounded; 960 without
// one (or with a time signature that gives no length).
int64_t longueurMesureEnCours(const tl::Song& s, int32_t ligne);

// Opens a bar-line row "!" (columns 2 and 3 empty) at `ligne`: the rows from
// there move down one row, NbreLignes grows by one and column 0 of the rows
// from `ligne` on is renumbered. Neither Modifie nor the bar labels change.
void InsererBarreMesure(tl::Song& s, int32_t& ligne);

// What the redistribution did.
struct Redisposition {
  // The row whose column 3 lasts longer than a bar (nothing was changed),
  // or 0 when the bar lines were laid out.
  int32_t ligneTropLongue = 0;
  int64_t longueur = 0;  // the bar length used
};

// From `ligne` down to the next time signature or track start: the plain
// bar lines ("!" exactly) removed, one placed at `ligne`, then one after
// every bar length of column 3; a duration that runs over a bar line is
// split with a rest "S" after the new bar line, which counts in the next
// bar. Other bar lines ("!!", "!?", cadences) stay among their rows and
// count 0. Nothing changes when a row of the time signature's section lasts
// longer than a bar.
Redisposition redisposerBarres(tl::Song& s, int32_t ligne);

// The bar buttons of the piano screen beside the record button: "-", "+",
// "?", the marking button (text `legendeMarquer`) and the counts line.
void MontrerChangerNMesure(plat::Form& f, const std::string& legendeMarquer);

}  // namespace durations
