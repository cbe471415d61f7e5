// The program's modules: shared libraries beside it (libtrelludio_son.so,
// platform/ModuleSon.h; the Qt ones, platform/qt/ModulesQt.h) that carry a
// part of it with the libraries only that part needs, loaded with dlopen()
// when first needed so that the start waits for none of them. A module is
// never unloaded.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

// The program's folder, then ../lib/trelludio beside it (installed).
std::vector<std::filesystem::path> dossiersModules();

struct ModuleCharge {
  void* entree = nullptr;  // the entry looked up, null when the module did not load
  std::string erreur;      // why not
};

// Loads `fichier` from the first of `dossiers` that holds it and looks up
// its entry `entree`.
ModuleCharge chargerModule(const std::string& fichier, const char* entree,
                           const std::vector<std::filesystem::path>& dossiers = dossiersModules());

}  // namespace plat
