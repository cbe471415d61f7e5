#include "durations/BarresAuto.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Song.h"
#include "common/Text.h"
#include "durations/Cellules.h"
#include "durations/Durees.h"
#include "durations/TouchesStructure.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "platform/Dialogs.h"

namespace durations {

namespace {

struct Ligne {
  std::string c1, c2, c3;
  int32_t origine = 0;  // the row it comes from; 0 for a row laid here
};

bool barreSimple(const std::string& c1) { return c1 == "!"; }
bool estSignature(const std::string& c1) { return tl::trim(c1) == "M"; }

Ligne barre() { return {"!", "", "", 0}; }

}  // namespace

int64_t BarresAuto::longueurMesure(const std::string& c2) {
  const double numerateur = tl::Val(c2);
  const size_t barre = c2.find('/');
  const double denominateur = barre == std::string::npos ? 0 : tl::Val(std::string_view(c2).substr(barre + 1));
  if (!(numerateur > 0) || !(denominateur > 0)) return 0;
  const double ticks = numerateur / denominateur * tl::kTicksPerWhole;
  // Beyond 32 bits it is no bar length either.
  if (!(ticks < 2147483647.0)) return 0;
  return tl::Int(ticks);
}

BarresAuto::BarresAuto(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches)
    : app_(app), durees_(durees), grille_(grille), touches_(touches) {}

void BarresAuto::entree() {
  app::Context& a = app_;
  tl::Song& s = a.song;
  tl::TableGrille& t = s.table;
  const tl::TableGrille& lue = t;
  LongueurMesure = -1;
  const int32_t N = std::min(s.NbreLignes, t.upperRow());
  const int32_t LC = s.LigneCurseur;
  if (LC < 1 || LC > N || t.columns() < 4) return;
  auto c1 = [&](int32_t r) -> const std::string& { return t.get(r, 1); };

  // The cursor's track: its "P" row at or above the cursor (0: none), its
  // last row before the next "P" row.
  const tl::RowIndex& genres = s.rowKinds();
  const int32_t debutPiste = genres.lastAtOrBefore(tl::Song::kTrackStart, LC);
  const int32_t suivante = genres.firstAtOrAfter(tl::Song::kTrackStart, LC + 1);
  const int32_t fin = suivante > 0 && suivante <= N ? suivante - 1 : N;

  // Every time to the next onset of the track must be given.
  for (int32_t r = debutPiste > 0 ? debutPiste + 1 : 2; r <= fin; ++r)
    if (tl::trim(t.get(r, 3)) == kVirgules) {
      a.svc.dialogs.message(a.texts[844], plat::Buttons::OK, a.texts[843]);
      return;
    }

  // The row where a time signature that gives no bar length stands: no bar
  // line is laid in its section, and the cursor is left on it.
  int32_t ligneSansLongueur = 0;

  // The time signature in force at the cursor.
  for (int32_t r = LC; r >= 1 && r >= debutPiste; --r)
    if (estSignature(c1(r))) {
      const int64_t l = longueurMesure(t.get(r, 2));
      LongueurMesure = l >= 1 ? static_cast<int32_t>(l) : -1;
      if (l < 1 && r < LC) ligneSansLongueur = r;
      break;
    }

  // A bar line at the cursor, when the nearest plain bar line above it in
  // its track does not open bar 1 and is not the row just above (none where
  // no bar length is in force).
  bool barreAuCurseur = false;
  const bool signatureVide = estSignature(c1(LC)) && longueurMesure(t.get(LC, 2)) < 1;
  if (!barreSimple(c1(LC)) && ligneSansLongueur == 0 && !signatureVide)
    for (int32_t r = LC - 1; r >= 2 && r > debutPiste; --r)
      if (barreSimple(c1(r))) {
        barreAuCurseur = tl::Val(t.get(r, 2)) != 1 && r < LC - 1;
        break;
      }

  // The new rows of LC..fin, in one pass: the plain bar lines below the
  // cursor left out, one laid wherever the times fill a bar, a note running
  // over the bar line cut there and its rest carried by an "S" row.
  std::vector<Ligne> sortie;
  sortie.reserve(static_cast<size_t>(fin - LC + 1) * 5 / 4 + 8);
  if (barreAuCurseur) sortie.push_back(barre());
  const std::string vide;
  auto precedente = [&]() -> const std::string& {
    if (!sortie.empty()) return sortie.back().c1;
    return LC > 1 ? c1(LC - 1) : vide;
  };
  int64_t total = 0;
  for (int32_t r = LC; r <= fin; ++r) {
    if (r > LC && barreSimple(c1(r))) continue;
    Ligne l{lue.cell(r, 1), lue.cell(r, 2), lue.cell(r, 3), r};
    if (estSignature(l.c1)) {
      const int64_t longueur = longueurMesure(l.c2);
      total = 0;
      if (longueur >= 1) {
        if (!barreSimple(precedente())) sortie.push_back(barre());
        LongueurMesure = static_cast<int32_t>(longueur);
      } else {
        LongueurMesure = -1;
        if (ligneSansLongueur == 0) ligneSansLongueur = LC + static_cast<int32_t>(sortie.size());
      }
      sortie.push_back(std::move(l));
      continue;
    }
    if (LongueurMesure < 1 || estPiste(l.c1)) {
      sortie.push_back(std::move(l));
      continue;
    }
    int64_t duree = tl::ValInt(l.c3);
    for (;;) {
      if (duree > 0) total += duree;
      if (total < LongueurMesure) {
        sortie.push_back(std::move(l));
        break;
      }
      if (total == LongueurMesure) {
        sortie.push_back(std::move(l));
        sortie.push_back(barre());
        total = 0;
        break;
      }
      // Cut at the bar line; the rest goes on in the next bar.
      const int64_t exces = total - LongueurMesure;
      l.c3 = std::to_string(duree - exces);
      sortie.push_back(std::move(l));
      sortie.push_back(barre());
      l = Ligne{"S", "", std::to_string(exces), 0};
      duree = exces;
      total = 0;
    }
  }

  // The rows below the track move by as many rows as were added or taken.
  const int32_t avant = fin - LC + 1;
  const int32_t delta = static_cast<int32_t>(sortie.size()) - avant;
  const int32_t nouveauN = N + delta;
  bool change = delta != 0;
  grille_.EffacerRougePaint();
  tl::AssurerCapacite(t, s.PaliersCapacite, nouveauN);
  if (delta > 0) {
    for (int32_t r = N; r > fin; --r)
      for (int c = 1; c <= 3; ++c) t.cell(r + delta, c) = std::move(t.cell(r, c));
  } else if (delta < 0) {
    for (int32_t r = fin + 1; r <= N; ++r)
      for (int c = 1; c <= 3; ++c) t.cell(r + delta, c) = std::move(t.cell(r, c));
    for (int32_t r = nouveauN + 1; r <= N; ++r)
      for (int c = 0; c <= 3; ++c)
        if (!lue.cell(r, c).empty()) t.cell(r, c).clear();
  }
  for (size_t i = 0; i < sortie.size(); ++i) {
    const int32_t r = LC + static_cast<int32_t>(i);
    Ligne& l = sortie[i];
    for (int c = 1; c <= 3; ++c) {
      std::string& v = c == 1 ? l.c1 : c == 2 ? l.c2 : l.c3;
      if (lue.cell(r, c) != v) {
        t.cell(r, c) = std::move(v);
        change = true;
      }
    }
  }
  for (int32_t r = N + 1; r <= nouveauN; ++r) t.cell(r, 0) = std::to_string(r);
  // The Notepad's per-row column follows its rows.
  if (change && a.ModeBlocNotes && grille_.TrilleStaccato()) {
    std::vector<std::string>& v = *grille_.TrilleStaccato();
    if (v.size() < static_cast<size_t>(N) + 1) v.resize(static_cast<size_t>(N) + 1);
    std::vector<std::string> region;
    region.reserve(sortie.size());
    for (const Ligne& l : sortie) region.push_back(l.origine > 0 ? std::move(v[static_cast<size_t>(l.origine)]) : "");
    if (delta > 0) {
      v.resize(static_cast<size_t>(nouveauN) + 1);
      for (int32_t r = N; r > fin; --r) v[static_cast<size_t>(r + delta)] = std::move(v[static_cast<size_t>(r)]);
    } else if (delta < 0) {
      for (int32_t r = fin + 1; r <= N; ++r) v[static_cast<size_t>(r + delta)] = std::move(v[static_cast<size_t>(r)]);
      for (int32_t r = nouveauN + 1; r <= N; ++r) v[static_cast<size_t>(r)].clear();
    }
    for (size_t i = 0; i < region.size(); ++i) v[static_cast<size_t>(LC) + i] = std::move(region[i]);
  }
  s.NbreLignes = nouveauN;
  if (change) s.Modifie = true;

  // The cursor: on a time signature without bar length, else the next
  // track's "P" row, else row 1.
  int32_t cible = 1;
  if (ligneSansLongueur > 0) cible = ligneSansLongueur;
  else if (fin < N) cible = fin + 1 + delta;
  s.LigneCurseur = cible;
  comptageGrille(a, durees_, grille_);
  int32_t ligne = s.LigneCurseur;
  grille_.selectionnerLigne(ligne);
  grille_.Positionner(ligne);
  if (ligneSansLongueur > 0) a.svc.dialogs.message(a.texts[857], plat::Buttons::OK);
}

}  // namespace durations
