/*
 * Finds a shared library in an ordered list of folders, loads it and looks up one symbol in it,
 * giving back either the symbol's address or a text that says which step failed.
 */
#include "platform/ChargeurModule.h"

#include <dlfcn.h>

#include <system_error>

namespace plat {

namespace fs = std::filesystem;

// Read from the running process's own link, so the working directory plays no part; an unreadable
// link gives an empty list, and a load then ends as "not found".
std::vector<fs::path> dossiersModules() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = exe.parent_path();
  return {dir, dir / ".." / "lib" / "trelludio"};
}

ModuleCharge chargerModule(const std::string& fichier, const char* entree, const std::vector<fs::path>& dossiers) {
  ModuleCharge r;
  for (const fs::path& dossier : dossiers) {
    const fs::path chemin = dossier / fichier;
    std::error_code ec;
    // The first existing file settles the result: if it fails to load or lacks the entry, later
    // folders are not tried.
    if (!fs::exists(chemin, ec)) continue;
    void* module = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* e = dlerror();
      if (e) {
        r.erreur = e;  // names the file
      } else {
        r.erreur = chemin.string();
        r.erreur += ": cannot be loaded";
      }
      return r;
    }
    r.entree = dlsym(module, entree);
    if (!r.entree) {
      r.erreur = chemin.string();
      r.erreur += ": no entry ";
      r.erreur += entree;
    }
    return r;
  }
  r.erreur = fichier;
  r.erreur += " not found in";
  for (const fs::path& d : dossiers) {
    r.erreur += ' ';
    r.erreur += d.string();
  }
  return r;
}

}  // namespace plat
