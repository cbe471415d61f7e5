/*
 * Parses "number|text" lines and uses them to fill gaps in the text table. completerTextesAide
 * hands the embedded file to lireTextesAide, then moves each text into its entry if that entry is
 * still empty.
 */
#include "context/TextesAide.h"

#include <QFile>

#include "context/Texts.h"

namespace app {

std::vector<std::pair<int, std::string>> lireTextesAide(std::string_view contenu) {
  std::vector<std::pair<int, std::string>> out;
  size_t pos = 0;
  while (pos < contenu.size()) {
    size_t fin = contenu.find('\n', pos);
    std::string_view ligne = contenu.substr(pos, fin == std::string_view::npos ? std::string_view::npos : fin - pos);
    pos = fin == std::string_view::npos ? contenu.size() : fin + 1;
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    size_t barre = ligne.find('|');
    if (barre == 0 || barre == std::string_view::npos) continue;
    int n = 0;
    bool chiffres = true;
    for (char c : ligne.substr(0, barre)) {
      // The limit is tested before each digit is added, so n reaches 1000009 at most and cannot
      // overflow.
      if (c < '0' || c > '9' || n > 100000) {
        chiffres = false;
        break;
      }
      n = n * 10 + (c - '0');
    }
    if (!chiffres) continue;
    std::string texte;
    for (size_t i = barre + 1; i < ligne.size(); ++i) {
      if (ligne[i] == '\\' && i + 1 < ligne.size() && ligne[i + 1] == 'n') {
        texte += "\r\n";
        ++i;
      } else {
        texte += ligne[i];
      }
    }
    out.emplace_back(n, std::move(texte));
  }
  return out;
}

void completerTextesAide(Texts& texts) {
  QFile f(":/textes_aide_fr.txt");
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray data = f.readAll();
  for (auto& [n, texte] : lireTextesAide(std::string_view(data.constData(), static_cast<size_t>(data.size())))) {
    // The excluded numbers are those of Texts::horsBabel, which the French fill must leave alone.
    if (n < 1 || n > Texts::NbreTextes || (n >= 551 && n <= 557) || n == 810 || n == 888) continue;
    // With a repeated number, the first text that is not empty wins.
    if (texts[n].empty()) texts.at(n) = std::move(texte);
  }
}

}  // namespace app
