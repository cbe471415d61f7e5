// The position label lblEndroit: where the cursor stands in the song (track
// and bar on the durations screens, phrase and bar on the velocities screen),
// with the staff's first bar when a zoomed score is shown beside the grid.
#include "app/App.h"
#include "common/Numbers.h"

namespace app {

namespace {

std::string sansEspacesDevant(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

std::string sansEspaces(const std::string& s) {
  std::string t = sansEspacesDevant(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

const std::string& entree(const std::vector<std::string>& v, int n) {
  static const std::string vide;
  return n >= 0 && static_cast<size_t>(n) < v.size() ? v[static_cast<size_t>(n)] : vide;
}

}  // namespace

void App::Situation(int row) {
  if (grid.PeintureGrilleEnCours) return;
  const int ecran = screen.EcranCourant;
  const tl::TableGrille& t = song.table;
  const std::string separateur = "     ! =  ";
  std::string ligne1, nomMesure;

  if (ecran == EcranDurees || ecran == EcranCalculEvenements || ecran == EcranTranspositionPas) {
    // The nearest bar line or track start at or above the row.
    int r = row;
    bool barre = false;
    for (; r >= 1; --r) {
      const std::string c1 = t.get(r, 1);
      if (sansEspacesDevant(c1).rfind("!", 0) == 0) {
        barre = true;
        break;
      }
      if (sansEspaces(c1) == "P") break;
    }
    if (!barre) return;
    int compte = 1;
    int arret = r;
    for (int k = r - 1; k >= 1; --k) {
      arret = k;
      const std::string c1 = t.get(k, 1);
      if (sansEspaces(c1) == "P") break;
      if (sansEspacesDevant(c1).rfind("!", 0) == 0) ++compte;
    }
    if (r == 1) arret = 1;
    const std::string piste = sansEspacesDevant(t.get(arret, 2));
    grid.ports.durations->nomMesure(compte, nomMesure);
    ligne1 = "P = " + piste + separateur + nomMesure;
  } else if (ecran == EcranVelocites) {
    std::string etiquette;
    bool trouve = false;
    for (int r = row; r >= 2; --r) {
      if (sansEspacesDevant(t.get(r, 2)).rfind("F1E", 0) == 0) {
        etiquette = sansEspacesDevant(t.get(r, 3));
        trouve = true;
        break;
      }
    }
    if (!trouve) {
      etiquette = "1";
      for (int r = 1; r < song.NbreLignes; ++r) {
        if (sansEspacesDevant(t.get(r, 2)).rfind("F1E", 0) == 0) {
          etiquette = sansEspacesDevant(t.get(r, 3));
          break;
        }
      }
    }
    int phrase = 1;
    for (int r = 1; r <= row; ++r) {
      const std::string& c2 = t.get(r, 2);
      if (c2 == "FR" || c2 == "fs") ++phrase;
    }
    nomMesure = etiquette;
    ligne1 = texts[128] + std::to_string(phrase) + separateur + etiquette;
  } else {
    return;
  }

  std::string texte = ligne1;
  const bool zoom = LoupePartition > 1 || NbreSystemesPage > 3;
  if (zoom && form.ctl("Picture4").visible && NbreInscriptions > 0) {
    // The last mark (a "%" mark is none) at or before the bar.
    const double b = tl::Val(nomMesure);
    std::vector<int> marques;
    for (int i = 1; i <= NbreInscriptions; ++i)
      if (entree(TexteInscription, i).find('%') == std::string::npos) marques.push_back(i);
    for (size_t k = 0; k < marques.size(); ++k) {
      const double n = tl::Val(entree(TexteInscription, marques[k]));
      const bool derniere = k + 1 == marques.size();
      if (n <= b && (derniere || tl::Val(entree(TexteInscription, marques[k + 1])) > b)) {
        texte = ligne1 + "\r\n" + texts[907] + entree(TexteInscription, marques[k]);
        break;
      }
    }
  }
  form.ctl("lblEndroit").caption = texte;
}

}  // namespace app
