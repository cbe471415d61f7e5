// Files that the main window's services read, written for tests: settings
// files and translation tables of a chosen number of items.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "common/TextItems.h"

namespace testing_support {

// Quoted items, one a line, CR LF, Windows-1252.
inline std::string itemsFichier(const std::vector<std::string>& items) {
  tl::TextItemWriter w;
  for (const auto& s : items) w.string(s);
  return w.bytes();
}

// A translation table whose entry n is prefix + n ("NL1" ... "NL1139").
inline std::vector<std::string> tableFixture(const std::string& prefix, int count = 1139) {
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) items.push_back(prefix + std::to_string(n));
  return items;
}

inline void ecrireFichier(const std::filesystem::path& p, const std::string& bytes) {
  tl::writeFileAtomically(p, bytes);
}

// A translation file of the program folder holding tableFixture(prefix, count).
inline void ecrireTableFixture(const std::filesystem::path& dossierProgramme, const std::string& fichier,
                               const std::string& prefix, int count = 1139) {
  ecrireFichier(dossierProgramme / fichier, itemsFichier(tableFixture(prefix, count)));
}

}  // namespace testing_support
