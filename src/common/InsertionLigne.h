// An empty row opened in the song table, as the work grid's Insert does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"

namespace tl {

// Opens an empty row at `ligne` (kept within 1..NbreLignes + 1): rows
// `ligne`..NbreLignes move down one row (columns 1 to 3, and the per-row
// column `parLigne` when given), the new row's columns 1 to 3 are empty,
// ColonneCurseur becomes 1, NbreLignes grows by one, column 0 of the new last
// row gets its number and the song is marked changed. The table grows when it
// is full.
void insererLigneVide(Song& s, int32_t ligne, std::vector<std::string>* parLigne = nullptr);

}  // namespace tl
