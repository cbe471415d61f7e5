#include "durations/Trille.h"

#include <algorithm>
#include <string>
#include <vector>

#include "context/Context.h"
#include "durations/Cellules.h"
#include "durations/TouchesDurees.h"
#include "durations/ZoneCopie.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/Voice.h"

namespace durations {

namespace {

// The divisors of n (n >= 1), in increasing order.
std::vector<int64_t> diviseurs(int64_t n) {
  std::vector<int64_t> petits, grands;
  for (int64_t i = 1; i * i <= n; ++i) {
    if (n % i != 0) continue;
    petits.push_back(i);
    if (i != n / i) grands.push_back(n / i);
  }
  petits.insert(petits.end(), grands.rbegin(), grands.rend());
  return petits;
}

}  // namespace

std::string Trille::valeursProches(int64_t N, int64_t q) {
  const std::vector<int64_t> div = diviseurs(N);
  auto memeParite = [](int64_t a, int64_t b) { return ((a - b) % 2) == 0; };
  // Counts of notes below q, two steps of 2 at a time down to a divisor of N
  // (or to 1 or less).
  auto descendre = [&](int64_t c) {
    int64_t trouve = memeParite(c, 1) ? 1 : 0;
    for (int64_t d : div)
      if (d > 1 && d < c && memeParite(d, c)) trouve = std::max(trouve, d);
    return trouve;
  };
  // Counts above q, up to a divisor of N (or to N or more).
  auto monter = [&](int64_t c) {
    int64_t trouve = memeParite(N, c) ? N : N + 1;
    if (c + 2 > trouve) trouve = c + 2;
    for (int64_t d : div)
      if (d > c && memeParite(d, c)) {
        trouve = std::min(trouve, d);
        break;
      }
    return trouve;
  };
  int64_t bas[2] = {0, 0}, haut[2] = {0, 0};
  int64_t c = q % 2 != 0 ? q + 1 : q;
  for (int64_t& v : bas) {
    c = descendre(c);
    v = c > 0 ? N / c : 0;
  }
  c = q % 2 != 0 ? q - 1 : q;
  for (int64_t& v : haut) {
    c = monter(c);
    v = N / c;
  }
  std::string liste;
  for (int64_t v : {bas[1], bas[0], haut[0], haut[1]}) {
    if (v <= 0) continue;
    if (!liste.empty()) liste += "  -  ";
    liste += std::to_string(v);
  }
  return liste;
}

Trille::Trille(app::Context& app, grid::WorkGrid& grille, grid::GridKeys& touches, ZoneCopie& zone,
               TouchesDurees& durees)
    : app_(app), grille_(grille), touches_(touches), zone_(zone), durees_(durees) {}

void Trille::placer() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  grid::WorkGrid& g = grille_;
  const bool blocNotes = a.ModeBlocNotes;
  const std::string& titre = a.texts[703];
  auto message = [&](const std::string& texte) { a.svc.dialogs.message(texte, plat::Buttons::OK, titre); };

  // The selected rows.
  int32_t premiere = 0, derniere = 0;
  if (blocNotes) {
    premiere = g.AncreSelection();
    derniere = g.BoutSelection();
  } else {
    const plat::GridControl& fg = g.Fg2(0);
    premiere = tl::ValInt(fg.TextMatrix(fg.Row(), 0));
    derniere = tl::ValInt(fg.TextMatrix(fg.RowSel(), 0));
  }
  if (premiere > derniere) std::swap(premiere, derniere);
  premiere = std::max(premiere, 1);
  derniere = std::min(derniere, s.NbreLignes);
  if (premiere >= derniere) {
    if (!blocNotes && premiere == derniere) message(a.texts[702]);
    return;
  }

  // The main note (the first duration) and the auxiliary one (the last).
  int32_t ligneA = 0, ligneB = 0, durees = 0, virgules = 0;
  for (int32_t r = premiere; r <= derniere; ++r) {
    if (positif(s.table.get(r, 2))) {
      ++durees;
      if (ligneA == 0) ligneA = r;
      ligneB = r;
    }
    if (s.table.get(r, 3) == kVirgules) ++virgules;
  }
  if (durees != 2 || virgules != 2) {
    if (blocNotes) return;
    g.setEtatMaj(0);
    message(a.texts[711]);
    return;
  }
  const int64_t N = ticks(s.table.get(ligneA, 2)), d = ticks(s.table.get(ligneB, 2));
  if (N <= 0 || d <= 0) {
    if (!blocNotes) message(a.texts[704]);
    return;
  }
  g.EffacerRougePaint();
  const int64_t q = N / d;
  if (q < 2) {
    message(a.texts[706] + std::to_string(premiere));
    return;
  }
  if (N % d != 0 || q % 2 != 0) {
    std::string liste = valeursProches(N, q);
    if (liste.empty()) liste = a.texts[737];
    if (N % d != 0) {
      message(a.texts[936] + liste);
      return;
    }
    if (a.svc.dialogs.message(a.texts[707] + liste + "  " + a.texts[935], plat::Buttons::YesNo, titre) !=
        plat::Answer::Yes)
      return;
  }

  // Both notes take the small value; the pair is pasted after itself.
  s.table.set(ligneA, 2, s.table.get(ligneB, 2));
  s.Modifie = true;
  // The table is shown once, at the end: one step of "En arrière" undoes the trill.
  const bool bloque = g.PositionnerBloque();
  g.setPositionnerBloque(true);
  const int64_t copies = q / 2 - 1;
  const int32_t apres = derniere + 1;
  coller(ligneA, derniere, apres, copies);
  if (q % 2 != 0) {
    // One more main note after the pasted pairs.
    const int64_t fin = apres + std::max<int64_t>(copies, 0) * (derniere - ligneA + 1);
    coller(ligneA, ligneB - 1, static_cast<int32_t>(std::min<int64_t>(fin, s.NbreLignes + 1)), 1);
  }
  g.setPositionnerBloque(bloque);

  // The bar is checked, and the cursor goes on to the next row to time.
  const int32_t curseur = s.LigneCurseur;
  for (int32_t r = ligneA; r <= curseur && r <= s.NbreLignes; ++r) {
    if (!estBarre(s.table.get(r, 1))) continue;
    g.voix().LigneAnnoncee = curseur;
    int32_t ligne = curseur;
    durees_.AfficherTotalDureesCol2(ligne);
    s.LigneCurseur = r - 1;
    durees_.Descendre();
    break;
  }
  if (estSilence(s.table.get(s.LigneCurseur, 1))) s.ColonneCurseur = 3;
  g.selectionnerLigne(s.LigneCurseur);
  g.Positionner(int32_t(s.LigneCurseur));
  g.setEtatMaj(0);
}

// The rows premiere..derniere pasted `copies` times before row `destination`
// through the zone copy, as its second Enter.
void Trille::coller(int32_t premiere, int32_t derniere, int32_t destination, int64_t copies) {
  grid::GridKeys& k = touches_;
  k.choisirLignes(premiere, derniere);
  app_.song.LigneCurseur = destination;
  k.setZoneChoisie(true);
  k.setCouperZone(false);
  grille_.setCopieZone(true);
  zone_.DemandeTrille = std::to_string(copies) + "Trille";
  durees_.entree();
  zone_.DemandeTrille.clear();
}

}  // namespace durations
