// The undo ring: four snapshots of the song table, taken by Positionner when
// the table differs from the snapshot now shown, and the menu entries
// "En arrière" and "En avant".
#include <algorithm>

#include "app/Context.h"
#include "grid/WorkGrid.h"

namespace grid {

namespace {
// The compared columns, in the order of comparison.
constexpr int kColonnesDurees[] = {2, 1, 3};
constexpr int kColonnesVelocites[] = {6, 2, 4, 3, 7, 5, 1};

std::vector<int> colonnesComparees(bool velocites) {
  if (velocites) return {std::begin(kColonnesVelocites), std::end(kColonnesVelocites)};
  return {std::begin(kColonnesDurees), std::end(kColonnesDurees)};
}
}  // namespace

void AnneauAnnuler::creer(int nbreColonnes) {
  colonnes = nbreColonnes;
  for (auto& s : instantanes) s = Instantane{};
  LigneParInstantane.fill(0);
}

void WorkGrid::creerAnneau(int nbreColonnes) {
  anneau.creer(nbreColonnes);
  NumInstantane = 0;
  DernierInstantane = 0;
  numVerifie_ = -1;
  app_.form.menu("mnuArriere").enabled = false;
  app_.form.menu("mnuAvant").enabled = false;
}

void WorkGrid::reinitialiserAnnuler() { creerAnneau(anneau.colonnes); }

bool WorkGrid::instantaneDu() const {
  const tl::Song& s = app_.song;
  const bool velo = app_.screen.EcranCourant == app::EcranVelocites;
  const auto& sl = anneau.instantanes[static_cast<size_t>(AnneauAnnuler::slot(NumInstantane))];
  if (!sl.pris || sl.velocites != velo || sl.nbreLignes != s.NbreLignes) return true;
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  for (int c : colonnesComparees(velo)) {
    if (c >= s.table.columns()) continue;
    const auto& col = sl.texte[static_cast<size_t>(c)];
    if (col.size() < static_cast<size_t>(n) + 1) return true;
    for (int32_t r = 1; r <= n; ++r)
      if (s.table.cell(r, c) != col[static_cast<size_t>(r)]) return true;
  }
  if (velo) {
    auto marquesDiffere = [n](const std::vector<std::string>* courant, const std::vector<std::string>& pris) {
      static const std::string vide;
      for (int32_t r = 1; r <= n; ++r) {
        const std::string& a = courant && static_cast<size_t>(r) < courant->size() ? (*courant)[static_cast<size_t>(r)] : vide;
        const std::string& b = static_cast<size_t>(r) < pris.size() ? pris[static_cast<size_t>(r)] : vide;
        if (a != b) return true;
      }
      return false;
    };
    if (marquesDiffere(&s.MarquesLigne, sl.marques1) || marquesDiffere(MarquesLigne2, sl.marques2)) return true;
  }
  return false;
}

void WorkGrid::prendreInstantane() {
  const tl::Song& s = app_.song;
  const bool velo = app_.screen.EcranCourant == app::EcranVelocites;
  ++NumInstantane;
  const int slot = AnneauAnnuler::slot(NumInstantane);
  auto& sl = anneau.instantanes[static_cast<size_t>(slot)];
  const int32_t n = std::max(0, std::min(s.NbreLignes, s.table.upperRow()));
  for (auto& col : sl.texte) col.clear();
  for (int c : colonnesComparees(velo)) {
    auto& col = sl.texte[static_cast<size_t>(c)];
    col.resize(static_cast<size_t>(n) + 1);
    for (int32_t r = 1; r <= n; ++r) col[static_cast<size_t>(r)] = s.table.get(r, c);
  }
  sl.marques1.clear();
  sl.marques2.clear();
  if (velo) {
    sl.marques1 = s.MarquesLigne;
    if (MarquesLigne2) sl.marques2 = *MarquesLigne2;
  }
  sl.nbreLignes = n;
  sl.pris = true;
  sl.velocites = velo;
  DernierInstantane = NumInstantane;
  anneau.LigneParInstantane[static_cast<size_t>(slot)] = s.LigneCurseur;
  app_.form.menu("mnuArriere").enabled = true;
  app_.form.menu("mnuAvant").enabled = false;
}

bool WorkGrid::restaurerInstantane(int slot) {
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  if (e != app::EcranDurees && e != app::EcranVelocites) return true;  // no cell is copied elsewhere
  if (slot < 1 || slot > 4) return false;
  const bool velo = e == app::EcranVelocites;
  const auto& sl = anneau.instantanes[static_cast<size_t>(slot)];
  if (!sl.pris || sl.velocites != velo) return false;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, sl.nbreLignes);
  if (sl.nbreLignes < 0 || sl.nbreLignes > s.table.upperRow()) return false;
  const int32_t ancien = std::clamp(s.NbreLignes, 0, s.table.upperRow());
  const int dernierCol = velo ? 7 : 3;
  for (int c = 1; c <= dernierCol && c < s.table.columns(); ++c) {
    const auto& col = sl.texte[static_cast<size_t>(c)];
    for (int32_t r = 1; r <= sl.nbreLignes; ++r)
      s.table.cell(r, c) = static_cast<size_t>(r) < col.size() ? col[static_cast<size_t>(r)] : std::string();
    // Rows added since the snapshot are emptied.
    for (int32_t r = sl.nbreLignes + 1; r <= ancien; ++r) s.table.cell(r, c).clear();
  }
  for (int32_t r = 1; r <= sl.nbreLignes; ++r) s.table.cell(r, 0) = std::to_string(r);
  for (int32_t r = sl.nbreLignes + 1; r <= ancien; ++r) s.table.cell(r, 0).clear();
  s.NbreLignes = sl.nbreLignes;
  if (velo) {
    s.MarquesLigne = sl.marques1;
    if (MarquesLigne2) *MarquesLigne2 = sl.marques2;
  }
  s.Modifie = true;
  return true;
}

void WorkGrid::mnuArriere_Click() {
  --NumInstantane;
  if (NumInstantane <= 0) {
    NumInstantane = 1;
    app_.form.menu("mnuArriere").enabled = false;
    return;
  }
  const int slot = AnneauAnnuler::slot(NumInstantane);
  if (!restaurerInstantane(slot)) {
    // Nothing of this table to go back to.
    ++NumInstantane;
    app_.form.menu("mnuArriere").enabled = false;
    return;
  }
  if (DernierInstantane - 3 >= NumInstantane || NumInstantane <= 1) app_.form.menu("mnuArriere").enabled = false;
  app_.form.menu("mnuAvant").enabled = true;
  int32_t ligne = anneau.LigneParInstantane[static_cast<size_t>(slot)];
  Positionner(ligne);
}

void WorkGrid::mnuAvant_Click() {
  if (NumInstantane < DernierInstantane) {
    ++NumInstantane;
    const int slot = AnneauAnnuler::slot(NumInstantane);
    if (!restaurerInstantane(slot)) {
      --NumInstantane;
      app_.form.menu("mnuAvant").enabled = false;
      return;
    }
    if (NumInstantane >= DernierInstantane) app_.form.menu("mnuAvant").enabled = false;
    if (NumInstantane > 1) app_.form.menu("mnuArriere").enabled = true;
    int32_t ligne = anneau.LigneParInstantane[static_cast<size_t>(slot)];
    Positionner(ligne);
  } else {
    NumInstantane = DernierInstantane;
    app_.form.menu("mnuAvant").enabled = false;
  }
}

}  // namespace grid
