#include "velocities/ZoneVelo.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Keys.h"
#include "velocities/Velocites.h"
#include "velocities/FichierWek.h"

namespace velocities {

namespace {

// Copies asked for at most, as on the durations grid.
constexpr int64_t kMaxCopies = 32000;

// A note-off's Fct: the row number of its note-on, perhaps written with a
// leading "-". `ligne` is 0 for every other cell.
struct Reference {
  int32_t ligne = 0;
  bool moins = false;
  std::string texte(int32_t nouvelle) const { return (moins ? "-" : "") + std::to_string(nouvelle); }
};

Reference reference(std::string_view fct) {
  fct = tl::trim(fct);
  Reference r;
  if (!fct.empty() && fct[0] == '-') {
    r.moins = true;
    fct.remove_prefix(1);
  }
  int32_t v = 0;
  const auto [fin, ec] = std::from_chars(fct.data(), fct.data() + fct.size(), v);
  if (fct.empty() || ec != std::errc() || fin != fct.data() + fct.size() || v < 1) return {};
  r.ligne = v;
  return r;
}

bool contient(const std::string& marque, std::string_view code) { return marque.find(code) != std::string::npos; }

}  // namespace

void ZoneVelo::entree() {
  if (v_.etat.ZoneFixee)
    coller();
  else
    fixerZone();
}

std::string ZoneVelo::titre() const { return v_.touchesGrille.drapeaux().CouperZone ? "Cut" : "Copy"; }

const std::string& ZoneVelo::marque(int32_t r) const {
  static const std::string vide;
  const tl::TextesParLigne& m = v_.app.song.MarquesLigne;
  return r >= 0 && static_cast<size_t>(r) < m.size() ? m[static_cast<size_t>(r)] : vide;
}

bool ZoneVelo::dureePositive(int32_t r) const { return tl::Val(v_.app.song.table.get(r, 5)) > 0; }

// First Enter: the grid selection becomes the zone.
void ZoneVelo::fixerZone() {
  app::Context& a = v_.app;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  const int32_t premiere = std::min(g.AncreSelection(), g.BoutSelection());
  const int32_t derniere = std::max(g.AncreSelection(), g.BoutSelection());
  if (premiere < 1 || derniere > a.song.NbreLignes) return abandonner(111);
  k.choisirLignes(premiere, derniere);
  plat::Control& m1 = a.form.ctl("lblMessage1");
  m1.caption = a.texts[113] + "\n" + a.texts[114];
  m1.visible = true;
  g.Fg2(0).SetFocus();
  v_.etat.ZoneFixee = true;
}

void ZoneVelo::terminer() {
  v_.etat.ZoneFixee = false;
  v_.grille.setCopieZone(false);
  // A cut no longer pending: F5 asks again before deleting.
  v_.touchesGrille.setCouperZone(false);
}

void ZoneVelo::messagesRepos() {
  app::Context& a = v_.app;
  a.form.ctl("lblMessage1").caption = a.texts[208];
  plat::Control& m2 = a.form.ctl("lblMessage2");
  m2.caption.clear();
  m2.visible = false;
}

void ZoneVelo::abandonner(int message) {
  app::Context& a = v_.app;
  grid::WorkGrid& g = v_.grille;
  if (message > 0) a.svc.dialogs.message(a.texts[static_cast<size_t>(message)], plat::Buttons::OK, titre());
  messagesRepos();
  g.Fg2(0).SetFocus();
  terminer();
  if (g.Fg2(0).Row() == g.Fg2(0).RowSel()) g.setSelectionActive(false);
  g.ports().score->AfficherEcranTempoPic4();
  a.form.ctl("lblMessage1").visible = !a.form.ctl("Picture4").visible;
}

// The answer to "how many copies": 0 when there is nothing to copy (the
// messages are shown here).
int64_t ZoneVelo::nombreCopies() {
  app::Context& a = v_.app;
  const std::string reponse = a.svc.dialogs.input(a.texts[116], "Copy");
  messagesRepos();
  const std::string_view t = tl::trim(reponse);
  int64_t v = -1;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  const bool entier = !t.empty() && fin == t.data() + t.size() && (ec == std::errc() || ec == std::errc::result_out_of_range);
  if (t.empty() || (entier && ec == std::errc() && v == 0)) return 0;
  if (!entier || v < 1) {
    a.svc.dialogs.message(a.texts[117]);
    return 0;
  }
  if (ec != std::errc() || v > kMaxCopies) {
    a.svc.dialogs.message(a.texts[106], plat::Buttons::OK, "Copy");
    return 0;
  }
  return v;
}

// Second Enter: the zone pasted before the cursor row.
void ZoneVelo::coller() {
  app::Context& a = v_.app;
  tl::Song& s = a.song;
  grid::WorkGrid& g = v_.grille;
  grid::GridKeys& k = v_.touchesGrille;
  if (g.Fg2(0).Row() == g.Fg2(0).RowSel()) g.setSelectionActive(false);
  v_.etat.ZoneFixee = false;
  g.setCopieZone(false);

  const int32_t d = s.LigneCurseur;
  int32_t premiere = k.PremiereLigneSelection(), derniere = k.DerniereLigneSelection();
  if (d < 1 || d > s.NbreLignes + 1) return abandonner(115);
  if (d >= premiere && d <= derniere) return abandonner(594);
  // The table may have lost rows since the zone was fixed.
  if (premiere < 1 || derniere > s.NbreLignes || premiere > derniere) return abandonner(111);

  const int64_t copies = nombreCopies();
  const int64_t L = derniere - premiere + 1;
  if (copies >= 1 && s.NbreLignes + copies * L > kMaxLignesWek) {
    // More rows than a velocity file holds.
    a.svc.dialogs.message(a.texts[106], plat::Buttons::OK, "Copy");
    return abandonner(0);
  }
  if (copies < 1) {
    terminer();
    v_.ecran.Decor();
    g.ports().score->AfficherEcranTempoPic4();
    plat::Control& m1 = a.form.ctl("lblMessage1");
    m1.visible = !a.form.ctl("Picture4").visible;
    m1.r.height = 1200;
    return;
  }
  const bool couper = k.drapeaux().CouperZone;

  // An older arpeggio spanning the destination is removed first; the rows
  // are read again after it.
  arpegeALaDestination(d);
  if (derniere > s.NbreLignes || d > s.NbreLignes + 1) return abandonner(111);
  const int32_t N = s.NbreLignes;
  const int32_t n = static_cast<int32_t>(copies * L);
  const std::vector<bool> sansMarque = arpegesCoupes(premiere, derniere);

  // Grown first, by capacity steps; then every row after d moves once.
  tl::AssurerCapacite(s.table, s.PaliersCapacite, N + n);
  if (s.MarquesLigne.size() < static_cast<size_t>(N + n) + 2) s.MarquesLigne.resize(static_cast<size_t>(N + n) + 2);
  tl::TableGrille& t = s.table;
  tl::TextesParLigne& m = s.MarquesLigne;
  const int cols = std::min(7, t.columns() - 1);
  for (int32_t r = N; r >= d; --r) {
    for (int c = 1; c <= cols; ++c) t.cell(r + n, c) = std::move(t.cell(r, c));
    m[static_cast<size_t>(r + n)] = std::move(m[static_cast<size_t>(r)]);
  }
  const int32_t p0 = premiere, q0 = derniere;  // the zone's rows as its references name them
  if (d < premiere) {
    premiere += n;
    derniere += n;
  }

  // The copies; a note-off follows its note-on into the same copy, or keeps
  // its distance to the copy's first row when its note-on lies before the zone.
  std::vector<int32_t> avertir;
  for (int32_t kc = 0; kc < copies; ++kc) {
    const int32_t debutCopie = d + kc * static_cast<int32_t>(L);
    for (int32_t i = 0; i < L; ++i) {
      const int32_t source = premiere + i, cible = debutCopie + i;
      for (int c = 1; c <= cols; ++c) t.cell(cible, c) = t.get(source, c);
      m[static_cast<size_t>(cible)] = sansMarque[static_cast<size_t>(i)] ? std::string() : m[static_cast<size_t>(source)];
      const Reference ref = reference(t.get(cible, 2));
      if (ref.ligne >= p0 && ref.ligne <= q0)
        t.cell(cible, 2) = ref.texte(debutCopie + ref.ligne - p0);
      else if (ref.ligne >= 1 && ref.ligne < p0) {
        t.cell(cible, 2) = ref.texte(std::max(1, debutCopie - (p0 - ref.ligne)));
        if (kc == 0) avertir.push_back(cible);
      }
    }
  }
  s.NbreLignes = N + n;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    std::string numero = std::to_string(r);
    if (t.get(r, 0) != numero) t.cell(r, 0) = std::move(numero);
  }
  // The rows after the copies: references to rows from d on move with them.
  for (int32_t r = d + n; r <= s.NbreLignes; ++r) {
    const Reference ref = reference(t.get(r, 2));
    if (ref.ligne >= d) t.cell(r, 2) = ref.texte(ref.ligne + n);
  }

  // The warning names the bars of the note-offs whose note-on lies before
  // the zone (at their first copy) or, after the copies, before d.
  for (int32_t r = d + n; r <= s.NbreLignes; ++r) {
    const Reference ref = reference(t.get(r, 2));
    if (ref.ligne >= 1 && ref.ligne < d) avertir.push_back(r);
  }

  // Row numbers in the marks and the route's phrase starts follow, before a
  // cut renumbers them again for the rows it removes.
  for (int32_t r = 1; r <= s.NbreLignes; ++r)
    if (!m[static_cast<size_t>(r)].empty()) decalerMarque(m[static_cast<size_t>(r)], d, n);
  for (int32_t e = 1; e <= s.NbreParcours && static_cast<size_t>(e) < s.DebutPhrases.size(); ++e)
    if (s.DebutPhrases[static_cast<size_t>(e)] >= d) s.DebutPhrases[static_cast<size_t>(e)] += n;
  if (a.ModeBlocNotes) g.modifiePalmDepuis(d);
  k.choisirLignes(premiere, derniere);
  s.Modifie = true;

  // The cut: the zone's rows go through the grid's F5, without its question.
  bool coupe = false;
  if (couper && a.svc.dialogs.message(a.texts[699], plat::Buttons::YesNo, "Cut") == plat::Answer::Yes) {
    g.selectionner(premiere, derniere);
    const int32_t avant = s.NbreLignes;
    v_.commandes.SuiteFg2KeyUp(plat::vk::F5, 0);
    coupe = s.NbreLignes < avant;
  }
  k.setCouperZone(false);

  s.LigneCourante = 1;
  if (g.ports().durations) g.ports().durations->Comptage();
  a.form.ctl("lblMax").caption = g.ligneCompteurs();
  if (a.form.ctl("Picture4").visible) g.ports().score->AfficherEcranTempoPic4();
  a.form.ctl("lblMessage1").r.height = 1200;

  // The bar labels, read once the rows have their final places and the bars
  // their numbers.
  std::vector<std::string> etiquettes;
  for (int32_t r : avertir) {
    if (coupe && r >= premiere && r <= derniere) continue;
    std::string e = etiquetteMesure(coupe && r > derniere ? r - static_cast<int32_t>(L) : r);
    if (!e.empty() && (etiquettes.empty() || etiquettes.back() != e)) etiquettes.push_back(std::move(e));
  }
  if (!etiquettes.empty()) {
    std::string liste;
    for (const std::string& e : etiquettes) liste += (liste.empty() ? "" : "  ") + e;
    a.svc.dialogs.message(a.texts[112] + liste + a.texts[1047]);
  }

  // The cursor: on the copies after a warning, where the zone was after a
  // cut, else on the row after the copies.
  int32_t ligne = d + n;
  if (!etiquettes.empty())
    ligne = coupe && premiere < d ? d - static_cast<int32_t>(L) : d;
  else if (coupe)
    ligne = premiere;
  ligne = std::clamp(ligne, 1, std::max(s.NbreLignes, 1));
  s.LigneCurseur = ligne;
  g.selectionnerLigne(ligne);
  g.Positionner(ligne);
  g.ports().window->Situation(s.LigneCurseur);
  g.retenirLigne(s.LigneCurseur);
  g.Fg2(0).SetFocus();
  // The common end of Enter.
  g.Fg2(0).setCol(s.ColonneCurseur);
  if (s.ColonneCurseur != 2) {
    plat::Control& lst = a.form.ctl("lstFct");
    lst.visible = false;
    lst.listIndex = -1;
  }
  g.setGrilleOccupee(false);
}

// An older-form arpeggio around the destination: from d down, the first row
// with a duration; an arpeggio row there whose start lies above d is removed.
void ZoneVelo::arpegeALaDestination(int32_t d) {
  tl::Song& s = v_.app.song;
  int32_t r = d;
  while (r <= s.NbreLignes && !dureePositive(r)) ++r;
  if (r > s.NbreLignes || (!contient(marque(r), "b") && !contient(marque(r), "h"))) return;
  int32_t debut = r;
  while (debut > 1 && !contient(marque(debut), "d")) --debut;
  const int32_t accord = contient(marque(debut), "dh") ? debutAccord(debut) : debut;
  if (accord >= d) return;
  s.LigneCourante = debut;
  v_.arpeges.SupprimerArpege();
}

// An older "dh" arpeggio's chord: it begins at the row with a duration above it.
int32_t ZoneVelo::debutAccord(int32_t ligne) const {
  int32_t r = ligne - 1;
  while (r > 1 && !dureePositive(r)) --r;
  return std::max(r, 1);
}

std::vector<bool> ZoneVelo::arpegesCoupes(int32_t premiere, int32_t derniere) {
  std::vector<bool> coupes(static_cast<size_t>(derniere - premiere + 1), false);
  auto marquer = [&](int32_t de, int32_t a) {
    for (int32_t r = std::max(de, premiere); r <= std::min(a, derniere); ++r)
      if (dureePositive(r)) coupes[static_cast<size_t>(r - premiere)] = true;
  };
  // The starts met in the zone; a "dh" start whose chord begins above the
  // zone counts as one from outside.
  int32_t debutB = 0, debutH = 0;
  bool hDehors = false;
  for (int32_t r = premiere; r <= derniere; ++r) {
    const std::string& mq = marque(r);
    if (mq == "fb") {
      if (debutB == 0) marquer(premiere, r);
      debutB = 0;
    }
    if (contient(mq, "fh")) {
      if (debutH == 0 || hDehors) marquer(premiere, r);
      debutH = 0;
    }
    if (mq == "db") debutB = r;
    if (contient(mq, "dh")) {
      debutH = r;
      hDehors = debutAccord(r) < premiere;
    }
  }
  if (debutB != 0) marquer(debutB, derniere);
  if (debutH != 0) marquer(hDehors ? premiere : debutH, derniere);
  return coupes;
}

std::string ZoneVelo::etiquetteMesure(int32_t ligne) {
  const tl::TableGrille& t = v_.app.song.table;
  for (int32_t r = ligne; r > 1; --r)
    if (estFctBarre(t.get(r, 2))) return tl::withoutBlanks(t.get(r, 3));
  return {};
}

}  // namespace velocities
