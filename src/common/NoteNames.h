// Readable names of MIDI notes: letter names (C ... B) or solfège names
// (Do ... Si), spelled with sharps or flats, with the octave number
// (middle C, 60, is octave 5).
#pragma once
#include <string>

namespace tl {

// The name of pitch class 0..11 without the octave ("C#", "Db", "Do#", "Reb").
std::string nomClasse(int classe, bool lettres, bool bemols);

// The label of a note: "60 - C5" in letters, "60  Do5" in solfège (the
// number padded to three characters, then one blank). A negative number has
// no pitch class: the number, the separator and the octave only.
std::string libelleNote(int note, bool lettres, bool bemols);

}  // namespace tl
