// The Notepad note-letters text: one bar of note letters an item, listed as
// the replay into the letters screen takes them, with a bar-count comment
// after every tenth bar of a track.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notepad/TexteBlocNotes.h"

namespace notepad {

// The list of items: comments as typed, other items without blanks and in
// lower case, and "'<mot> 10", "'<mot> 20"... after the tenth, twentieth bar
// of each track (`mot` is the word for a bar).
std::vector<std::string> lireTexteLettres(std::string_view octets, const std::string& mot, Encodage& encodage);

}  // namespace notepad
