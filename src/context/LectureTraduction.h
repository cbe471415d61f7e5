// The translation files TlxTaal.nl and TlxTaal.uk: 1139 items in the order of
// the text table, Windows-1252, the byte pair C4 C5 standing for a line
// break. Reading of their bytes, without Qt, so that it can be fuzzed alone.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct LectureTraduction {
  // entrees[k] is entry k of the text table (entrees[0] unused); size 1140.
  std::vector<std::string> entrees;
  int lus = 0;  // items read; the table is whole when it is 1139
  bool complete() const;
};

// Reads at most 1139 items; items after the 1139th are not read. Every pair
// "Ä" "Å" (the bytes C4 C5 of the file) of a complete table becomes CR LF.
LectureTraduction lireTraduction(std::string_view bytes);

// Replaces, left to right, every pair of the characters 196 and 197 by CR LF.
void convertirSautsDeLigne(std::string& texte);

}  // namespace app
