/*
 * Opens and saves the duration files around the song in hand and words the message for a failed
 * reading. Opening builds a separate song, swaps it in once reading has succeeded, then hands over
 * the listening values and numbers the bars. Saving adds those values to what is written.
 */
#include "durations/Durees.h"

#include <utility>

#include "context/Context.h"

namespace durations {

LectureDurees Durees::ouvrir(const std::filesystem::path& chemin, tl::Song& enMain, FichierDurees& lu, Contexte c,
                             GrillePort& grille, EndroitDurees* ou) {
  const LectureDurees r = lireFichierDurees(chemin, lu, ou);
  if (r != LectureDurees::Ok) return r;
  tl::Song neuf;
  installerDurees(lu, neuf);
  enMain = std::move(neuf);
  ecoute.lu(lu);
  // The context is a by-value copy, so the durations screen is set for the numbering alone.
  c.EcranCourant = app::EcranDurees;
  // The numbering votes with the origin "Ecouter" itself.
  if (enMain.NbreLignes > 0) mesures.Comptage(enMain, c, grille);
  // Cleared after the numbering, so a song just opened counts as unmodified whatever Comptage did.
  enMain.Modifie = false;
  return r;
}

bool Durees::enregistrer(const std::filesystem::path& chemin, tl::Song& s, EcritureDurees e, std::error_code* ec) {
  e.ValeursEcouteLues = ecoute.pourEnregistrer();
  if (!enregistrerDurees(chemin, s, e, ec)) return false;
  s.Modifie = false;
  return true;
}

void direLectureRefusee(app::Context& a, const std::string& chemin, LectureDurees r, const EndroitDurees& ou) {
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  switch (r) {
    case LectureDurees::Ok: return;
    case LectureDurees::Introuvable: d.message(t[66] + chemin, plat::Buttons::OK); return;
    case LectureDurees::Indisponible: d.message(t[64] + "\r\n" + t[65], plat::Buttons::OK, ""); return;
    case LectureDurees::ErreurFichier: d.message(t[66] + "  " + chemin, plat::Buttons::OK, ""); return;
    default: break;
  }
  const app::RefusFichier refus = app::refusLecture(r, ou.item, ou.ligne, ou.octet);
  d.message(t[66] + "  " + chemin + "\r\n" + app::raisonRefus(refus, a.Langue), plat::Buttons::OK, "");
}

}  // namespace durations
