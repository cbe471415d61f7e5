/*
 * Picks the data folder by looking for an installed copy beside the executable's folder before
 * falling back, and builds the settings folder from the environment, with the home folder as its
 * default base.
 */
#include "platform/Paths.h"

#include <cstdlib>

namespace plat {

namespace fs = std::filesystem;

Paths Paths::forExecutable(const fs::path& exeDir) {
  Paths p;
  std::error_code ec;
  fs::path installed = exeDir / ".." / "share" / "trelludio";
  // With an error code passed, a failed lookup counts as not installed instead of throwing.
  if (fs::exists(installed / "Zovivazi.wav", ec)) {
    p.programDir = fs::weakly_canonical(installed, ec);
  } else {
#ifdef TRELLUDIO_SOURCE_DATA_DIR
    p.programDir = TRELLUDIO_SOURCE_DATA_DIR;
#else
    p.programDir = exeDir;
#endif
  }
  const char* home = std::getenv("HOME");
  p.homeDir = home && *home ? fs::path(home) : fs::path("/");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path config = xdg && *xdg ? fs::path(xdg) : p.homeDir / ".config";
  p.settingsDir = config / "trelludio";
  return p;
}

std::string Paths::withSlash(const fs::path& p) {
  std::string s = p.string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace plat
