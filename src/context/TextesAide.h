// The French help texts kept in their own data file (textes_aide_fr.txt):
// lines "N|text", "\n" standing for a line break; lines that do not begin
// with a number are comments.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class Texts;

// The entries of such a file, in file order; line breaks become CR LF.
std::vector<std::pair<int, std::string>> lireTextesAide(std::string_view contenu);
// Fills the entries of the table that are still empty from the embedded file.
void completerTextesAide(Texts& texts);

}  // namespace app
