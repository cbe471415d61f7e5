// The phrase marks of the velocity table and the start row of each route
// entry's phrase: the one rule that the route screen and the *.Wek reader
// both apply. It lives beside the *.Wek reader, below the subsystems that
// use it; its names keep the namespace of the route's owner. Qt-free (the
// *.Wek reader links nothing but common).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace phrases {

// A phrase mark of the velocity table: "FR", "fs" or "FS" (spaces around it ignored).
bool estMarquePhrase(std::string_view code);

// The phrase number of a route entry: the number it begins with, its "-" ignored.
int32_t numeroEntreeParcours(std::string_view entree);

// The start row of each route entry's phrase over the rows 1 .. `lignes`,
// whose Fct codes `code` gives: [k - 1] for entry k. Phrase p >= 2 starts at
// the row of its mark (the (p - 1)-th mark from the top), or at the last row
// when the table has no such mark; phrase 1 at row 1, written 0 when it is
// the first entry of a longer route. With no entries: {1}.
std::vector<int32_t> debutsPhrases(std::span<const std::string> entrees, int32_t lignes,
                                   const std::function<std::string_view(int32_t)>& code);

}  // namespace phrases
