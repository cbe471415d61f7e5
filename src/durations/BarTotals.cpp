#include "durations/BarTotals.h"

#include <algorithm>

#include "context/Context.h"
#include "common/Numbers.h"
#include "common/Text.h"
#include "grid/WorkGrid.h"

namespace durations {

namespace {

bool barre(const std::string& c1) { return tl::startsWithTrimmed(c1, "!"); }
bool piste(const std::string& c1) { return tl::trim(c1) == "P"; }

std::string aDroite(const std::string& t, size_t largeur) {
  return t.size() >= largeur ? t : std::string(largeur - t.size(), ' ') + t;
}

// A bar number or a track number read from column 2, kept within `max`
// (a hostile label never sizes the table beyond the rows it has).
int32_t numero(const std::string& c2, int32_t max) {
  return static_cast<int32_t>(std::clamp<int64_t>(tl::CLng(tl::Val(c2)), 0, max));
}

}  // namespace

std::vector<std::vector<int64_t>> TotauxMesures(const tl::Song& s) {
  const tl::TableGrille& t = s.table;
  const int32_t N = s.NbreLignes;
  int32_t pistes = 0, B = 0;
  for (int32_t r = 1; r <= N; ++r) {
    const std::string& c1 = t.get(r, 1);
    if (piste(c1)) ++pistes;
    else if (barre(c1)) B = std::max(B, numero(t.get(r, 2), N));
  }
  // A track's number is column 2 of its "P" row; one out of the tracks'
  // range takes the track's rank.
  const int32_t T = pistes;
  std::vector<std::vector<int64_t>> totaux(static_cast<size_t>(T) + 1, std::vector<int64_t>(static_cast<size_t>(B) + 1));
  int64_t somme = 0;
  int32_t courante = 0, mesure = 0, rang = 0;
  auto ranger = [&] { totaux[static_cast<size_t>(courante)][static_cast<size_t>(mesure)] = somme; };
  for (int32_t r = 1; r <= N; ++r) {
    const std::string& c1 = t.get(r, 1);
    if (piste(c1)) {
      if (mesure > 0) ranger();
      somme = 0;
      ++rang;
      const int64_t n = tl::CLng(tl::Val(t.get(r, 2)));
      courante = n >= 1 && n <= T ? static_cast<int32_t>(n) : rang;
      continue;
    }
    const int32_t n = barre(c1) ? numero(t.get(r, 2), B) : 0;
    if (n == 1) {
      mesure = 1;
      somme = 0;
    } else if (n > 1) {
      ranger();
      somme = 0;
      mesure = n;
    } else {
      somme += tl::CLng(tl::Val(t.get(r, 3)));
    }
  }
  ranger();
  return totaux;
}

std::vector<std::string> lignesTotauxMesures(const std::vector<std::vector<int64_t>>& totaux) {
  std::vector<std::string> lignes;
  if (totaux.empty()) return lignes;
  const size_t B = totaux.front().size() - 1;
  for (size_t m = 1; m <= B; ++m) {
    std::string l = aDroite(std::to_string(m), 4);
    for (size_t p = 1; p < totaux.size(); ++p) l += aDroite(std::to_string(totaux[p][m]), 6) + "  ";
    lignes.push_back(std::move(l));
  }
  return lignes;
}

BarTotals::BarTotals(app::Context& app, grid::WorkGrid& grille) : app_(app), grille_(grille) {}

void BarTotals::mesureFausseSuivante() {
  tl::Song& s = app_.song;
  grille_.EffacerRougePaint();
  grille_.setChiffreTape(false);
  const int32_t N = std::max(s.NbreLignes, 1);
  int32_t r = std::clamp(s.LigneCurseur + 1, 1, N);
  while (r < N && s.table.get(r, 3) != "Mes?") ++r;
  allerApres(r);
}

void BarTotals::mesureFaussePrecedente() {
  tl::Song& s = app_.song;
  const tl::TableGrille& t = s.table;
  grille_.EffacerRougePaint();
  grille_.setChiffreTape(false);
  int32_t r = std::min(s.LigneCurseur, s.NbreLignes);
  // The bar line or track start that opens the cursor's bar...
  while (r > 1 && !barre(t.get(r, 1)) && !piste(t.get(r, 1))) --r;
  // ...the last note above it...
  if (r > 1) --r;
  while (r > 1 && tl::Val(t.get(r, 1)) <= 0 && !piste(t.get(r, 1))) --r;
  // ...and the nearest bar marked wrong above that.
  while (r > 1 && t.get(r, 3) != "Mes?" && !piste(t.get(r, 1))) --r;
  allerApres(std::max(r, 1));
}

void BarTotals::allerApres(int32_t ligneBarre) {
  app::Context& a = app_;
  tl::Song& s = a.song;
  const tl::TableGrille& t = s.table;
  const int32_t N = s.NbreLignes;
  grille_.Positionner(int32_t(ligneBarre + 1));
  grille_.selectionnerLigne(s.LigneCurseur);
  grille_.ports().window->Situation(s.LigneCurseur);
  if (t.get(ligneBarre, 3) != "Mes?") return;

  // The totals of the wrong bar, of it and the next, of it and the next two.
  // `fin` becomes the row that ends the bar (past N when the table ends).
  auto total = [&](int32_t debut, int32_t& fin) {
    int64_t somme = 0;
    int32_t r = debut + 1;
    for (; r <= N; ++r) {
      const std::string& c1 = t.get(r, 1);
      if (barre(c1) || piste(c1)) break;
      if (tl::trim(c1) != "M" && tl::Val(t.get(r, 3)) > 0) somme += tl::CLng(tl::Val(t.get(r, 3)));
    }
    fin = r;
    return somme;
  };
  int32_t fin1 = 0, fin2 = 0, fin3 = 0;
  const int64_t T1 = total(ligneBarre, fin1);
  const int64_t T2 = T1 + (fin1 <= N ? total(fin1, fin2) : (fin2 = fin1, 0));
  const int64_t T3 = fin2 <= N ? T2 + total(fin2, fin3) : -1;
  plat::Form& f = a.form;
  if (T1 > 0) {
    plat::Control& m1 = f.ctl("lblMessage1");
    plat::Control& m2 = f.ctl("lblMessage2");
    m1.caption = a.texts[712];
    m2.caption = T3 == -1 ? std::to_string(T1) + "     ( " + std::to_string(T2 / 2) + " )"
                          : std::to_string(T1) + "   ( " + std::to_string(T2 / 2) + " )" + "   ( " +
                                std::to_string(T3 / 3) + " )";
    m1.visible = m2.visible = true;
    if (grille_.partitionVisible()) {
      const plat::Control& endroit = f.ctl("lblEndroit");
      m1.r.left = m2.r.left = endroit.r.left;
      m2.r.top = endroit.r.top - m2.r.height - 100;
      m1.r.top = m2.r.top - m1.r.height - 100;
    }
  }
  // The pianist's warnings inside the wrong bar: the last of them.
  int32_t avertissement = 0;
  for (int32_t r = ligneBarre + 1; r < fin1 && r <= N; ++r)
    if (t.get(r, 1) == "@") avertissement = r;
  if (avertissement > 0) {
    a.svc.dialogs.beep();
    grille_.Positionner(int32_t(avertissement));
  }
}

void BarTotals::listeTotaux() {
  app::Context& a = app_;
  plat::Control& lst = a.form.ctl("lstBloc");
  if (lst.visible) {
    lst.visible = false;
    lst.items.clear();
    lst.listIndex = -1;
    return;
  }
  lst.r = {0, 5000, 2000, 5000};
  lst.items = {a.texts[1106], a.texts[1107], a.texts[1108]};
  lst.listIndex = -1;
  for (std::string& l : lignesTotauxMesures(TotauxMesures(a.song))) lst.items.push_back(std::move(l));
  lst.visible = true;
}

}  // namespace durations
