/*
 * Cuts "/" paths at their last slash, by text alone; only the choice of a starting folder looks at
 * the disk.
 */
#include "app/Chemins.h"

#include <filesystem>
#include <system_error>

#include "common/FileNames.h"

namespace app {

std::string dossierDe(const std::string& chemin) {
  size_t slash = chemin.rfind('/');
  return slash == std::string::npos ? std::string() : chemin.substr(0, slash + 1);
}

// "/a/b/x.pia" gives the folder "/a/b/" and the name "x"; a plain "x.pia" leaves the folder as it
// was.
void nomEtWeg(std::string& nomFichier, std::string& dossierFichier) {
  size_t slash = nomFichier.rfind('/');
  if (slash != std::string::npos) {
    dossierFichier = nomFichier.substr(0, slash + 1);
    nomFichier = nomFichier.substr(slash + 1);
  }
  nomFichier = tl::bareName(nomFichier);
}

void rienQueLeNom(std::string& texte) {
  size_t slash = texte.rfind('/');
  if (slash != std::string::npos) texte = texte.substr(slash + 1);
}

// A file directly under the root, "/x", also gives "".
std::string horsFilename(const std::string& chemin) {
  size_t slash = chemin.rfind('/');
  return slash == std::string::npos ? std::string() : chemin.substr(0, slash);
}

std::string premierDossier(const std::string& dossierFichier, const std::string& home) {
  if (!dossierFichier.empty()) return dossierFichier;
  std::error_code ec;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  // The error code keeps an unreadable home from throwing; the search then falls back to "/".
  if (!h.empty() && std::filesystem::is_directory(h, ec)) return h;
  return "/";
}

}  // namespace app
