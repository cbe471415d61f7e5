// Table procedures of the durations screen that the duration keys call: the
// copy of one bar's durations into another, the searches upwards for the
// last duration typed, and the rescaling of an imported song to 240 ticks a
// quarter note.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/Song.h"

namespace durations {

enum class CopieMesure {
  Copiee,       // the durations were copied
  Differentes,  // the bars' groups do not match (entry 638): nothing copied
  RienACopier,  // the cursor is in a track's first bar: a beep
};

// Copies the own and next durations of a bar, note by note, into the bar at
// the cursor. `Different`: copy from the bar that starts at `MesureACopier`
// (Shift+Y); otherwise from the bar before the cursor's bar (Y).
CopieMesure DuplicateMesDur(tl::Song& s, bool Different, int32_t MesureACopier);

// The last positive duration at or above `LigneNoteDepart` (down to row 2),
// in `ColonneDureeNote`, or in `ColonneDureeCourante` when that row is a
// rest; a rest gives its column 3. `DerniereDuree` when none is found.
int32_t RemonterSurItem(const tl::Song& s, int32_t LigneNoteDepart, int ColonneDureeNote, int ColonneDureeCourante,
                        int32_t DerniereDuree);

// Puts the cursor (column 3) on the nearest next-duration slot above
// `LigneSuivante`. A chord member's slot (",,,,,,,") takes the next and own
// durations of the onset above it; the value written is returned (the new
// DerniereValeur).
std::optional<std::string> RemonterItemStaccato(tl::Song& s, int32_t LigneSuivante);

// Rescales columns 2 and 3 of every note and rest row from `ValeurNoire`
// ticks a quarter note to 240: c becomes c × 240 / ValeurNoire, rounded down
// and computed in whole numbers. Other cells (",,,,,,,", empty, markers)
// stay. Returns false, changing nothing, for a value of 0 or less.
bool ConvertirDureesEn240(tl::Song& s, int32_t ValeurNoire);

}  // namespace durations
