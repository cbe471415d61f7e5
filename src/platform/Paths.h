// Where the program finds its files: the program folder (data beside the
// executable, or the source tree's data/ when run from the build), the
// settings folder (~/.config/trelludio/) and the home folder.
#pragma once
#include <filesystem>
#include <string>

namespace plat {

struct Paths {
  std::filesystem::path programDir;   // DossierProgramme
  std::filesystem::path settingsDir;  // DossierReglages
  std::filesystem::path homeDir;      // default document folder

  // The real folders for the running executable.
  static Paths forExecutable(const std::filesystem::path& exeDir);
  // A folder text as the Parts keep it: with its trailing separator.
  static std::string withSlash(const std::filesystem::path& p);
};

}  // namespace plat
