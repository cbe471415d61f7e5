#include "velocities/InsertionWek.h"

#include <algorithm>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/WorkGrid.h"
#include "velocities/Velocites.h"

namespace velocities {

namespace {

constexpr int kVelo = 6;

bool graduel(std::string_view velo) { return tl::trim(velo) == ">"; }
bool positif(std::string_view velo) { return tl::ValInt(velo) > 0; }

// A note-off's reference: the Fct is a positive row number.
int32_t reference(std::string_view fct) {
  fct = tl::trim(fct);
  if (fct.empty() || fct[0] < '0' || fct[0] > '9') return 0;
  return std::max(tl::ValInt(fct), 0);
}

bool finitPar(const std::string& s, std::string_view fin) {
  return s.size() >= fin.size() && tl::lowerAscii(s.substr(s.size() - fin.size())) == fin;
}

}  // namespace

void direLectureWekRefusee(app::Context& a, const std::string& chemin, const LectureWek& r) {
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  using R = app::RefusFichier::Raison;
  app::RefusFichier refus{R::Invalide, r.item, r.ligne, static_cast<int64_t>(r.octet)};
  switch (r.erreur) {
    case ErreurWek::Aucune: return;
    case ErreurWek::Indisponible: d.message(t[64] + "\r\n" + t[65], plat::Buttons::OK, t[361]); return;
    case ErreurWek::Introuvable:
    case ErreurWek::ErreurFichier: d.message(t[66] + chemin, plat::Buttons::OK); return;
    case ErreurWek::Vide: refus.raison = R::Vide; break;
    case ErreurWek::PasTexte: refus.raison = R::PasTexte; break;
    case ErreurWek::Tronque: refus.raison = R::Tronque; break;
    case ErreurWek::SansFinRoute: refus.raison = R::SansFinParcours; break;
    case ErreurWek::TropDeLignes: refus.raison = R::TropGrand; break;
    case ErreurWek::AutreVersion: refus.raison = R::AutreVersion; break;
  }
  d.message(t[66] + chemin + "\r\n" + app::raisonRefus(refus, a.Langue), plat::Buttons::OK);
}

void InsertionWek::insererWek() {
  app::Context& a = v_.app;
  const app::Texts& t = a.texts;
  plat::Dialogs& d = a.svc.dialogs;
  tl::Song& s = a.song;
  EtatVelocites& e = v_.etat;
  if (!e.InsertionArmee) {
    d.message(t[695], plat::Buttons::OK, t[694]);
    e.InsertionArmee = true;
    return;
  }
  const int32_t p = std::max(s.LigneCurseur, 1);
  const int32_t n0 = s.NbreLignes;
  if (p >= n0 + 2) {
    d.message(t[696], plat::Buttons::OK, t[694]);
    return;
  }
  // A gradual change across the insertion row goes only once the file is
  // read; No leaves the command armed.
  const bool graduelle = graduel(s.table.get(p - 1, kVelo)) || graduel(s.table.get(p, kVelo));
  if (graduelle && d.message(t[697], plat::Buttons::YesNo, t[694]) != plat::Answer::Yes) return;
  e.InsertionArmee = false;

  const std::string chemin = v_.fenetre.choisirFichierWek();
  if (!finitPar(chemin, "wek")) return;
  FichierWek lu;
  LectureWek r;
  {
    plat::BusyCursor sablier(d);
    r = lireFichierWek(chemin, lu, UsageWek::Insertion);
  }
  if (!r.ok()) {
    // The table stays as it was.
    direLectureWekRefusee(a, chemin, r);
    return;
  }

  if (graduelle) supprimerGraduelle(p);
  placer(p, lu.lignes);
  s.Modifie = true;

  // The route starts again from the first phrase.
  s.NbreParcours = 1;
  s.ListeParcours[1] = "1";
  s.DebutPhrases[1] = 0;
  grid::WorkGrid& g = v_.grille;
  s.LigneCourante = 1;
  if (g.ports().durations) g.ports().durations->Comptage();
  a.form.ctl("lblMax").caption = g.ligneCompteurs();

  // Note-offs that name a wrong row are shown, for the user to mend.
  const auto [premiere, derniere] = noteOffsIncorrects();
  if (premiere > 0)
    d.message(t[698] + std::to_string(premiere) + "  et  " + std::to_string(derniere == premiere ? 0 : derniere),
              plat::Buttons::OK, t[694]);
  int32_t ligne = premiere > 0 ? premiere : p;
  g.Positionner(ligne);
  g.retenirLigne(s.LigneCurseur);
  a.form.setFocus("Fg2", 0);
}

void InsertionWek::supprimerGraduelle(int32_t ligne) {
  tl::Song& s = v_.app.song;
  tl::TableGrille& t = s.table;
  int32_t debut = graduel(t.get(ligne - 1, kVelo)) ? ligne - 1 : ligne;
  while (debut > 1 && !positif(t.get(debut, kVelo))) --debut;
  for (int32_t r = debut; r <= s.NbreLignes; ++r) {
    if (r > debut && positif(t.get(r, kVelo))) break;
    if (graduel(t.get(r, kVelo))) t.set(r, kVelo, "0");
  }
}

void InsertionWek::placer(int32_t p, std::vector<LigneWek>& bloc) {
  tl::Song& s = v_.app.song;
  tl::TableGrille& t = s.table;
  const int32_t n0 = s.NbreLignes;
  const auto k = static_cast<int32_t>(bloc.size());
  tl::AssurerCapacite(t, s.PaliersCapacite, n0 + k + 1);
  const auto taille = static_cast<size_t>(t.upperRow()) + 1;
  if (s.MarquesLigne.size() < taille) s.MarquesLigne.resize(taille);
  if (v_.etat.MarquesLigne2.size() < taille) v_.etat.MarquesLigne2.resize(taille);

  // The rows from p move down by k, each once; what comes up into p..p+k-1
  // is overwritten by the block.
  for (int32_t r = n0; r >= p; --r) {
    for (int c = 1; c <= 7; ++c) std::swap(t.cell(r + k, c), t.cell(r, c));
    std::swap(s.MarquesLigne[static_cast<size_t>(r + k)], s.MarquesLigne[static_cast<size_t>(r)]);
  }
  for (int32_t i = 0; i < k; ++i) {
    LigneWek& l = bloc[static_cast<size_t>(i)];
    const int32_t r = p + i;
    // The file's row references name the rows where its rows now lie.
    if (const int32_t ref = reference(l.col(2)); ref > 0) l.col(2) = std::to_string(int64_t{ref} + p - 1);
    decalerMarque(l.marque, 1, p - 1);
    for (int c = 1; c <= 7; ++c) t.cell(r, c) = std::move(l.col(c));
    s.MarquesLigne[static_cast<size_t>(r)] = std::move(l.marque);
  }
  s.NbreLignes = n0 + k;
  for (int32_t r = p; r <= s.NbreLignes; ++r) t.cell(r, 0) = std::to_string(r);

  // Gradual changes left open at the block's edges.
  int32_t premierPositif = 0, dernierPositif = 0;
  for (int32_t r = p; r < p + k; ++r) {
    if (!positif(t.cell(r, kVelo))) continue;
    if (premierPositif == 0) premierPositif = r;
    dernierPositif = r;
  }
  for (int32_t r = p; r < p + k; ++r)
    if ((premierPositif == 0 || r < premierPositif || r > dernierPositif) && graduel(t.cell(r, kVelo)))
      t.cell(r, kVelo) = "0";

  // The rows after the block: references to moved rows follow them.
  for (int32_t r = p + k; r <= s.NbreLignes; ++r) {
    if (const int32_t ref = reference(t.cell(r, 2)); ref >= p) t.cell(r, 2) = std::to_string(int64_t{ref} + k);
    decalerMarque(s.MarquesLigne[static_cast<size_t>(r)], p, k);
  }
}

std::pair<int32_t, int32_t> InsertionWek::noteOffsIncorrects() const {
  const tl::Song& s = v_.app.song;
  const tl::TableGrille& t = s.table;
  int32_t premiere = 0, derniere = 0;
  for (int32_t r = 2; r <= s.NbreLignes; ++r) {
    const std::string_view fct = tl::trim(t.cell(r, 2));
    // Only note-offs are checked: a row number, or what a deletion left of
    // one (a negative number). Codes, rests ("0" or empty) and pedals are not.
    if (fct.empty() || fct == "0" || fct.find("Ped") != std::string_view::npos) continue;
    if (!(fct[0] == '-' || (fct[0] >= '0' && fct[0] <= '9'))) continue;
    const int32_t ref = tl::ValInt(fct);
    const bool faux = ref < 1 || ref > s.NbreLignes || tl::ValInt(t.cell(ref, 3)) != tl::ValInt(t.cell(r, 3));
    if (!faux) continue;
    if (premiere == 0) premiere = r;
    derniere = r;
  }
  return {premiere, derniere};
}

}  // namespace velocities
