// Where a line of a Notepad velocities text lands in the velocity table: the
// bar it names (count restart, number, occurrence) and, in that bar, the
// first note of the chord at its D-th duration, counted from the start or
// from the end, arpeggios counted as their chord.
#pragma once

#include <cstdint>

#include "notepad/LigneVelo.h"

namespace tl {
struct Song;
}

namespace notepad {

// The target row, or -1 when the line cannot be placed.
int32_t chercherCibleVelo(const tl::Song& s, const LigneVelo& l);

// Rows of the velocity table as the import reads them.
bool ligneBarre(const tl::Song& s, int32_t r);   // a bar line
bool ligneTemps(const tl::Song& s, int32_t r);   // time advances after it
bool ligneNote(const tl::Song& s, int32_t r);    // a note of a part

}  // namespace notepad
