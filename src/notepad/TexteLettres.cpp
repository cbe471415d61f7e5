/*
 * Decodes the bytes, then pulls items one by one and builds the list in reading order, dropping
 * those that are empty once their blanks and tabs are gone.
 */
#include "notepad/TexteLettres.h"

#include "common/Text.h"

namespace notepad {

std::vector<std::string> lireTexteLettres(std::string_view octets, const std::string& mot, Encodage& encodage) {
  LecteurItems items(decoderTexte(octets, encodage));
  std::vector<std::string> liste;
  int64_t mesures = 0;
  while (std::optional<std::string> item = items.suivant()) {
    if (item->empty()) continue;
    if ((*item)[0] == '\'') {
      liste.push_back(*item);
      continue;
    }
    std::string texte = tl::lowerAscii(tl::withoutBlanks(*item));
    std::erase(texte, '\t');
    if (texte.empty()) continue;
    const bool piste = texte[0] == 'p';
    liste.push_back(std::move(texte));
    // Bars count from each track's start, that item not counted.
    if (piste) {
      mesures = 0;
      continue;
    }
    // The count rises before the test, so the comment follows the tenth bar directly and carries
    // the number 10.
    if (++mesures % 10 == 0) liste.push_back("'" + mot + " " + std::to_string(mesures));
  }
  return liste;
}

}  // namespace notepad
