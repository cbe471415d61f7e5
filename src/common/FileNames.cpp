/*
 * Splits paths as text, without touching the disk: the folder ends at the last slash, and the
 * extension is looked for in the name alone.
 */
#include "common/FileNames.h"

namespace tl {

std::string_view fileNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

size_t extensionStart(std::string_view fileName) {
  const size_t debut = fileName.find_first_not_of('.');
  return debut == std::string_view::npos ? std::string_view::npos : fileName.find('.', debut);
}

std::string bareName(std::string_view path) {
  const std::string_view nom = fileNameOf(path);
  // An npos from extensionStart keeps the whole name, as substr then runs to the end.
  return std::string(nom.substr(0, extensionStart(nom)));
}

std::string withOwnExtension(std::string_view chosen, std::string_view ext, bool* tell) {
  const std::string_view nom = fileNameOf(chosen);
  std::string chemin(chosen.substr(0, chosen.size() - nom.size()));
  chemin += nom.substr(0, extensionStart(nom));
  chemin += ext;
  if (tell) *tell = chemin != chosen;
  return chemin;
}

}  // namespace tl
