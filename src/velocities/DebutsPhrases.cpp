#include "velocities/DebutsPhrases.h"

#include <algorithm>

#include "common/Numbers.h"
#include "common/Text.h"

namespace phrases {

bool estMarquePhrase(std::string_view code) {
  const std::string_view c = tl::trim(code);
  return c == "FR" || c == "fs" || c == "FS";
}

int32_t numeroEntreeParcours(std::string_view entree) {
  entree = tl::trimLeft(entree);
  if (!entree.empty() && entree.front() == '-') entree.remove_prefix(1);
  return tl::ValInt(entree);
}

std::vector<int32_t> debutsPhrases(std::span<const std::string> entrees, int32_t lignes,
                                   const std::function<std::string_view(int32_t)>& code) {
  std::vector<int32_t> marques;  // [i]: the row where phrase i + 2 starts
  for (int32_t r = 1; r <= lignes; ++r)
    if (estMarquePhrase(code(r))) marques.push_back(r);
  const size_t n = entrees.size();
  std::vector<int32_t> debuts(std::max<size_t>(n, 1), 1);
  for (size_t k = 0; k < n; ++k) {
    const int32_t p = numeroEntreeParcours(entrees[k]);
    // A route may begin with any phrase: its first entry starts at that
    // phrase's mark like every other entry.
    if (p >= 2) debuts[k] = static_cast<size_t>(p) - 1 <= marques.size() ? marques[static_cast<size_t>(p) - 2] : lignes;
    else debuts[k] = k == 0 && n >= 2 ? 0 : 1;
  }
  return debuts;
}

}  // namespace phrases
