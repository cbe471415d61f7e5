#include "durations/ZoneCopie.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "context/Context.h"
#include "durations/Cellules.h"
#include "durations/FichierDurees.h"
#include "durations/Durees.h"
#include "durations/ReculerMouK.h"
#include "durations/TouchesStructure.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"

namespace durations {

namespace {
// Copies asked for at most: beyond, the number typed is refused.
constexpr int64_t kMaxCopies = 32000;
}  // namespace

ZoneCopie::ZoneCopie(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : app_(app), durees_(durees), grille_(grille), touches_(touches) {}

void ZoneCopie::entree() {
  if (touches_.drapeaux().ZoneChoisie)
    coller();
  else
    choisirZone();
}

std::string ZoneCopie::titre() const { return touches_.drapeaux().CouperZone ? "Cut" : "Copy"; }

void ZoneCopie::cacherMessages() {
  for (const char* nom : {"lblMessage1", "lblMessage2"}) {
    plat::Control& m = app_.form.ctl(nom);
    m.caption.clear();
    m.visible = false;
  }
}

void ZoneCopie::terminer() {
  grille_.setCopieZone(false);
  touches_.setZoneChoisie(false);
  // A cut no longer pending: F5 asks again before deleting.
  touches_.setCouperZone(false);
}

void ZoneCopie::affichageFinal() {
  grille_.ports().notepad->AfficherErreurKeyOuFg2PalmDurees();
  if (app_.PartitionChargee) grille_.ports().score->AfficherEcranDureesPic4();
  app_.form.ctl("lblMessage1").r.height = 1200;
}

// First Enter: the grid selection becomes the zone.
void ZoneCopie::choisirZone() {
  app::Context& a = app_;
  grid::WorkGrid& g = grille_;
  grid::GridKeys& k = touches_;
  const int32_t premiere = std::min(g.AncreSelection(), g.BoutSelection());
  const int32_t derniere = std::max(g.AncreSelection(), g.BoutSelection());
  if (premiere < 1 || derniere > a.song.NbreLignes) {
    a.svc.dialogs.message(a.texts[119], plat::Buttons::OK, titre(), plat::Icon::Warning);
    terminer();
    cacherMessages();
    affichageFinal();
    g.Fg2(0).SetFocus();
    return;
  }
  k.choisirLignes(premiere, derniere);
  plat::Control& m1 = a.form.ctl("lblMessage1");
  plat::Control& m2 = a.form.ctl("lblMessage2");
  m1.caption = a.texts[120];
  m1.visible = true;
  m2.caption = a.texts[121];
  m2.visible = false;
  g.Fg2(0).SetFocus();
  k.setZoneChoisie(true);
}

// The number of copies: from the trill's request, else asked. 0 when the
// answer is no whole number of at least 1.
int64_t ZoneCopie::nombreCopies() {
  app::Context& a = app_;
  std::string reponse;
  if (DemandeTrille.find("Trille") != std::string::npos)
    reponse = DemandeTrille;
  else
    reponse = a.svc.dialogs.input(a.texts[116], "Copy");
  const double v = tl::Val(reponse);
  if (!(v >= 1) || v != std::floor(v)) return 0;
  return v > static_cast<double>(kMaxCopies) ? kMaxCopies + 1 : static_cast<int64_t>(v);
}

// Second Enter: the zone pasted before the cursor row.
void ZoneCopie::coller() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  grid::GridKeys& k = touches_;
  g.EffacerRougePaint();
  const bool couper = k.drapeaux().CouperZone;
  const std::string titreBoite = titre();
  g.setCopieZone(false);
  k.setZoneChoisie(false);

  const int32_t N = s.NbreLignes;
  const int32_t D = s.LigneCurseur;
  int32_t premiere = k.PremiereLigneSelection(), derniere = k.DerniereLigneSelection();
  auto refuser = [&](int texte) {
    if (texte > 0) a.svc.dialogs.message(a.texts[static_cast<size_t>(texte)], plat::Buttons::OK, titreBoite);
    k.setCouperZone(false);
    cacherMessages();
    g.Fg2(0).SetFocus();
    affichageFinal();
  };
  if (D > N + 1 || D < 1) return refuser(115);
  if (D >= premiere && D <= derniere) return refuser(594);
  // The table may have lost rows since the zone was fixed.
  if (premiere < 1 || derniere > N || premiere > derniere) return refuser(119);

  int32_t barres = 0;
  for (int32_t r = premiere; r <= derniere; ++r)
    if (estBarre(s.table.get(r, 1))) ++barres;

  const int64_t copies = nombreCopies();
  cacherMessages();
  if (copies < 1) {
    k.setCouperZone(false);
    affichageFinal();
    return;
  }
  const int64_t L = derniere - premiere + 1;
  const int64_t ajout = copies * L;
  if (copies > kMaxCopies || N + ajout > kMaxLignesDurees) return refuser(106);
  const int32_t n = static_cast<int32_t>(ajout);

  // The zone as it is now (its rows may move below).
  std::vector<std::string> zone;
  zone.reserve(static_cast<size_t>(L) * 3);
  for (int32_t r = premiere; r <= derniere; ++r)
    for (int c = 1; c <= 3; ++c) zone.push_back(s.table.get(r, c));

  // Grown first, by as many capacity steps as needed: no row is lost.
  tl::AssurerCapacite(s.table, s.PaliersCapacite, N + n + 1);
  tl::TableGrille& t = s.table;
  const int cols = std::min(3, t.columns() - 1);
  for (int32_t r = N; r >= D; --r)
    for (int c = 1; c <= cols; ++c) t.cell(r + n, c) = std::move(t.cell(r, c));
  for (int32_t i = 0; i < n; ++i)
    for (int c = 1; c <= cols; ++c) t.cell(D + i, c) = zone[static_cast<size_t>(i % L) * 3 + static_cast<size_t>(c - 1)];
  for (int32_t r = N + 1; r <= N + n; ++r) t.cell(r, 0) = std::to_string(r);
  if (a.ModeBlocNotes && g.TrilleStaccato()) {
    std::vector<std::string>& v = *g.TrilleStaccato();
    if (v.size() < static_cast<size_t>(N) + n + 2) v.resize(static_cast<size_t>(N) + n + 2);
    for (int32_t r = N; r >= D; --r) v[static_cast<size_t>(r + n)] = std::move(v[static_cast<size_t>(r)]);
    for (int32_t r = D; r < D + n; ++r) v[static_cast<size_t>(r)].clear();
  }
  s.NbreLignes = N + n;
  s.Modifie = true;
  if (D < premiere) {
    premiere += n;
    derniere += n;
  }
  k.choisirLignes(premiere, derniere);

  if (couper) {
    // The source rows go through the grid's F5, without its question. The
    // table is shown once everything is done, so that a single step of
    // "En arrière" brings it back.
    g.selectionner(premiere, derniere);
    const bool bloque = g.PositionnerBloque();
    g.setPositionnerBloque(true);
    k.Fg2KeyUp(0, plat::vk::F5, 0);
    g.setPositionnerBloque(bloque);
  }

  // Where the cursor goes: after the pasted block when the rows up to its
  // end hold an own duration, else on the zone's first row.
  const int32_t apres = D + n;
  bool propres = false;
  if (!couper)
    for (int32_t r = premiere; r < apres && !propres; ++r) propres = positif(s.table.get(r, 2));
  int32_t ligne = premiere;
  if (propres) {
    ligne = apres;
    if (estBarre(s.table.get(apres, 1))) ++ligne;
  }
  k.setCouperZone(false);
  ligne = std::clamp(ligne, 1, std::max(s.NbreLignes, 1));
  // The pasted block's last row (one zone higher when the cut removed rows above it).
  LigneDureeBlocNotes = apres - 1 - (couper && premiere < D ? static_cast<int32_t>(L) : 0);
  s.LigneCurseur = ligne;
  if (barres > 0) {
    int32_t mesures = static_cast<int32_t>(std::min<int64_t>(barres * copies, kMaxLignesDurees));
    ReculerMouK(a, g, mesures);
  }
  comptageGrille(a, durees_, g);
  g.selectionnerLigne(ligne);
  g.Positionner(ligne);
  affichageFinal();
  s.Modifie = true;
  g.Fg2(0).SetFocus();
}

}  // namespace durations
