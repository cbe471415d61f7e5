/*
 * Compares a list of control names, included as generated text, with the controls a form really
 * holds. In a debug build a mismatch is printed and the program aborts.
 */
#include "platform/NomsControles.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/Form.h"

namespace plat {

const std::vector<NomUtilise>& nomsControlesUtilises() {
  static const std::vector<NomUtilise> noms = {
#include "NomsControlesUtilises.inc"
  };
  return noms;
}

std::vector<std::string> nomsInconnus(const Form& f, const std::vector<NomUtilise>& noms) {
  // std::less<> lets find() take a string_view without building a string.
  std::set<std::string, std::less<>> presents;
  for (const Control& c : f.controls()) presents.insert(c.name);
  std::vector<std::string> inconnus;
  // A name listed for two source files is reported twice, once with each file.
  for (const NomUtilise& n : noms)
    if (presents.find(std::string_view(n.nom)) == presents.end())
      inconnus.push_back(std::string(n.nom) + " (" + n.fichier + ")");
  return inconnus;
}

void verifierNomsControles([[maybe_unused]] const Form& f, [[maybe_unused]] const std::vector<NomUtilise>& noms) {
#ifndef NDEBUG
  const std::vector<std::string> inconnus = nomsInconnus(f, noms);
  if (inconnus.empty()) return;
  std::fprintf(stderr, "Controls looked up that the main form does not have:\n");
  for (const std::string& n : inconnus) std::fprintf(stderr, "  %s\n", n.c_str());
  std::abort();
#endif
}

}  // namespace plat
