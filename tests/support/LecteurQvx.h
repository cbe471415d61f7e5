// A reader of the performance file *.Qvx for the tests, by its documented
// layout (docs/FORMAT-QVX.md) and constants (velocities/Brouilleur.h): the
// lines unquoted and unscrambled, the counts without their offset, the
// origin marks told apart from the row lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Numbers.h"
#include "velocities/Brouilleur.h"

namespace testing_support {

struct LectureQvx {
  bool guillemetsEtCrLf = true;  // every line "…" and ended by CR LF, nothing after the last
  bool brouille = false;         // the key was found in line 3
  std::vector<std::string> lignes;  // every line, unquoted and unscrambled (Windows-1252)

  // Lines by their meaning.
  std::string titre, instrumentation, auteur;
  int64_t NbreLignes = -1, lignesParcours = -1;  // the counts less the offset
  std::string bornes;
  std::vector<std::string> parcours;
  std::string finParcours;                 // "FinDePRM" or "FinDePRM*"
  std::vector<std::string> entete;         // the header rows, "FR" to "FR"
  std::vector<std::string> rangees;        // the row lines, origin marks left out
  std::vector<std::string> marques;        // the origin marks' lines
  std::vector<size_t> rangAvantMarque;     // for each mark line: how many row lines came before it
  std::vector<std::string> instrumentationPieces;
  std::vector<std::string> fin;            // "FinDesNotes" … "FinMultiPiste", pieces included
};

// A mark line: track 0, "FMn"/"FAn", velocity and duration of the marks.
inline bool estLigneMarque(std::string_view l) {
  if (l.size() != 20 || l.substr(0, 2) != "0 ") return false;
  const std::string_view f = l.substr(2, 5);
  if (f != "FMn  " && f != "FAn  ") return false;
  auto champ = [&](size_t debut, size_t largeur) {
    std::string_view c = l.substr(debut, largeur);
    while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
    return c;
  };
  return champ(10, 3) == velocities::kVelociteMarqueQvx && champ(13, 7) == velocities::kDureeMarqueQvx;
}

inline LectureQvx lireQvx(std::string_view octets) {
  LectureQvx q;
  size_t i = 0;
  while (i < octets.size()) {
    const size_t fin = octets.find("\r\n", i);
    if (fin == std::string_view::npos) {
      q.guillemetsEtCrLf = false;
      q.lignes.emplace_back(octets.substr(i));
      break;
    }
    std::string_view l = octets.substr(i, fin - i);
    if (l.size() < 2 || l.front() != '"' || l.back() != '"' ||
        l.substr(1, l.size() - 2).find_first_of("\"\r\n") != std::string_view::npos)
      q.guillemetsEtCrLf = false;
    else
      l = l.substr(1, l.size() - 2);
    q.lignes.emplace_back(l);
    i = fin + 2;
  }
  if (q.lignes.size() < 3) return q;
  const auto cle = velocities::cleEntete(q.lignes[2]);
  q.brouille = cle.has_value();
  if (cle)
    for (size_t k = 2; k < q.lignes.size(); ++k) velocities::ExtraireA1(q.lignes[k], *cle);

  const std::string& un = q.lignes[0];
  const size_t plus = un.find("+=");
  q.titre = un.substr(0, plus);
  if (plus != std::string::npos) q.instrumentation = un.substr(plus + 2);
  q.auteur = q.lignes[1];
  q.NbreLignes = static_cast<int64_t>(tl::Val(std::string_view(q.lignes[2]).substr(velocities::kMotsMarqueurs.size()))) -
                 velocities::kDecalageComptesQvx;
  if (q.lignes.size() < 6) return q;
  q.lignesParcours = static_cast<int64_t>(tl::Val(q.lignes[3])) - velocities::kDecalageComptesQvx;
  q.bornes = q.lignes[4];
  size_t k = 6;
  while (k < q.lignes.size() && q.lignes[k].rfind("FinDePRM", 0) != 0) q.parcours.push_back(q.lignes[k++]);
  if (k < q.lignes.size()) q.finParcours = q.lignes[k++];
  // The header: from the first "FR" line to the second.
  int fr = 0;
  while (k < q.lignes.size() && fr < 2) {
    if (q.lignes[k].substr(2, 5) == "FR   ") ++fr;
    q.entete.push_back(q.lignes[k++]);
  }
  while (k < q.lignes.size() && q.lignes[k] != "FinDesNotes") {
    if (estLigneMarque(q.lignes[k])) {
      q.marques.push_back(q.lignes[k]);
      q.rangAvantMarque.push_back(q.rangees.size());
    } else {
      q.rangees.push_back(q.lignes[k]);
    }
    ++k;
  }
  for (; k < q.lignes.size(); ++k) q.fin.push_back(q.lignes[k]);
  for (size_t p = 4; p + 1 < q.fin.size(); ++p) q.instrumentationPieces.push_back(q.fin[p]);
  return q;
}

}  // namespace testing_support
