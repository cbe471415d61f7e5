#include "durations/Durees.h"

#include <utility>

namespace durations {

LectureDurees Durees::ouvrir(const std::filesystem::path& chemin, tl::Song& enMain, FichierDurees& lu, Contexte c,
                             GrillePort& grille) {
  const LectureDurees r = lireFichierDurees(chemin, lu);
  if (r != LectureDurees::Ok) return r;
  tl::Song neuf;
  installerDurees(lu, neuf);
  enMain = std::move(neuf);
  ecoute.lu(lu);
  c.EcranCourant = app::EcranDurees;
  // The numbering votes with the origin "Ecouter" itself.
  if (enMain.NbreLignes > 0) mesures.Comptage(enMain, c, grille);
  enMain.Modifie = false;
  return r;
}

bool Durees::enregistrer(const std::filesystem::path& chemin, tl::Song& s, EcritureDurees e, std::error_code* ec) {
  e.ValeursEcouteLues = ecoute.pourEnregistrer();
  if (!enregistrerDurees(chemin, s, e, ec)) return false;
  s.Modifie = false;
  return true;
}

}  // namespace durations
