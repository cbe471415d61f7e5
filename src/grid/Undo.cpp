// The undo ring: four snapshots of the song table, taken by Positionner when
// the table differs from the snapshot now shown, and the menu entries
// "En arrière" and "En avant".
#include <algorithm>

#include "context/Context.h"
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

using Instantane = AnneauAnnuler::Instantane;
using MarquesPrises = std::shared_ptr<const std::vector<std::string>>;

// A mark list for a snapshot: the one of the snapshot `base` while the list
// is still what that one holds, else a copy.
MarquesPrises prendreMarques(const tl::TextesParLigne* courant, const MarquesPrises& base, uint64_t versionBase) {
  if (!courant) return nullptr;
  if (base && courant->version() == versionBase) return base;
  return std::make_shared<const std::vector<std::string>>(courant->lignes());
}
constexpr int32_t kBloc = AnneauAnnuler::kBloc;

size_t blocDe(int32_t ligne) { return static_cast<size_t>((ligne - 1) / kBloc); }
size_t nbreBlocs(int32_t lignes) { return static_cast<size_t>((std::max(lignes, 0) + kBloc - 1) / kBloc); }
int32_t premiereDuBloc(size_t b) { return static_cast<int32_t>(b) * kBloc + 1; }

// Block b of the table's rows (up to `lignes`), columns 1..largeur.
std::shared_ptr<const AnneauAnnuler::Bloc> copierBloc(const tl::TableGrille& t, size_t b, int32_t lignes,
                                                      int largeur) {
  auto bloc = std::make_shared<AnneauAnnuler::Bloc>();
  const int32_t debut = premiereDuBloc(b), fin = std::min(lignes, debut + kBloc - 1);
  size_t taille = 0;
  for (int32_t r = debut; r <= fin; ++r)
    for (int c = 1; c <= largeur; ++c) taille += t.get(r, c).size();
  bloc->texte.reserve(taille);
  bloc->fins.reserve(static_cast<size_t>(fin - debut + 1) * static_cast<size_t>(largeur));
  for (int32_t r = debut; r <= fin; ++r)
    for (int c = 1; c <= largeur; ++c) {
      bloc->texte += t.get(r, c);
      bloc->fins.push_back(static_cast<uint32_t>(bloc->texte.size()));
    }
  return bloc;
}

// Whether the table's row r differs from the snapshot's in the compared columns.
bool ligneDiffere(const tl::TableGrille& t, const Instantane& sl, int32_t r, const std::vector<int>& colonnes) {
  for (int c : colonnes)
    if (c < t.columns() && t.cell(r, c) != sl.texte(r, c)) return true;
  return false;
}

// Whether the block b of `a` holds the same rows as that of `b` up to row
// `lignes` (the same shared block, and both snapshots reach those rows).
bool blocPartage(const Instantane& a, const Instantane& b, size_t bloc, int32_t lignes) {
  const int32_t fin = std::min(lignes, premiereDuBloc(bloc) + kBloc - 1);
  return fin <= a.nbreLignes && fin <= b.nbreLignes && bloc < a.blocs.size() && bloc < b.blocs.size() &&
         a.blocs[bloc] == b.blocs[bloc];
}
}  // namespace

void AnneauAnnuler::creer(int nbreColonnes) {
  colonnes = nbreColonnes;
  for (auto& s : instantanes) s = Instantane{};
  LigneParInstantane.fill(0);
  base = 0;
}

void WorkGrid::creerAnneau(int nbreColonnes) {
  anneau_.creer(nbreColonnes);
  NumInstantane_ = 0;
  DernierInstantane_ = 0;
  numVerifie_ = -1;
  app_.form.menu("mnuArriere").enabled = false;
  app_.form.menu("mnuAvant").enabled = false;
}

void WorkGrid::reinitialiserAnnuler() { creerAnneau(anneau_.colonnes); }

bool WorkGrid::instantaneDu() {
  const tl::Song& s = app_.song;
  const bool velo = app_.screen.EcranCourant == app::EcranVelocites;
  const int numero = AnneauAnnuler::slot(NumInstantane_);
  const Instantane& sl = anneau_.instantanes[static_cast<size_t>(numero)];
  if (!sl.pris || sl.velocites != velo || sl.nbreLignes != s.NbreLignes) return true;
  const int32_t n = std::min(s.NbreLignes, s.table.upperRow());
  const std::vector<int> colonnes = colonnesComparees(velo);
  // The rows written since the table was last found equal to this snapshot,
  // or every row when the table cannot tell which.
  bool differe = false;
  const bool suivi = anneau_.base == numero && s.table.rowsWrittenSince(anneau_.marqueBase, [&](int32_t r) {
    if (!differe && r >= 1 && r <= n) differe = ligneDiffere(s.table, sl, r, colonnes);
  });
  if (!suivi)
    for (int32_t r = 1; r <= n && !differe; ++r) differe = ligneDiffere(s.table, sl, r, colonnes);
  if (differe) return true;
  if (velo) {
    // A mark list not written since it was last found the same as the
    // snapshot's (taken, put back or compared whole) is the same still;
    // another is compared.
    Instantane& pris = anneau_.instantanes[static_cast<size_t>(numero)];
    auto marquesDiffere = [n](const tl::TextesParLigne* courant, const MarquesPrises& prises, uint64_t& version) {
      const uint64_t v = courant ? courant->version() : 0;
      if (courant && v == version) return false;
      static const std::string vide;
      for (int32_t r = 1; r <= n; ++r) {
        const std::string& a = courant && static_cast<size_t>(r) < courant->size() ? (*courant)[static_cast<size_t>(r)] : vide;
        const std::string& b = prises && static_cast<size_t>(r) < prises->size() ? (*prises)[static_cast<size_t>(r)] : vide;
        if (a != b) return true;
      }
      if (courant && prises && courant->lignes() == *prises) version = v;
      return false;
    };
    if (marquesDiffere(&s.MarquesLigne, pris.marques1, pris.versionMarques1) ||
        marquesDiffere(MarquesLigne2_, pris.marques2, pris.versionMarques2))
      return true;
  }
  anneau_.base = numero;
  anneau_.marqueBase = s.table.mark();
  return false;
}

void WorkGrid::prendreInstantane() {
  const tl::Song& s = app_.song;
  const bool velo = app_.screen.EcranCourant == app::EcranVelocites;
  ++NumInstantane_;
  const int slot = AnneauAnnuler::slot(NumInstantane_);
  const int32_t n = std::max(0, std::min(s.NbreLignes, s.table.upperRow()));
  const int largeur = velo ? 7 : 3;
  // The blocks of the snapshot the table was last found equal to are taken
  // over, but for those holding rows written since.
  std::vector<std::shared_ptr<const AnneauAnnuler::Bloc>> blocs(nbreBlocs(n));
  std::vector<bool> aCopier(blocs.size(), true);
  if (anneau_.base != 0) {
    const Instantane& b = anneau_.instantanes[static_cast<size_t>(anneau_.base)];
    if (b.pris && b.velocites == velo && b.largeur == largeur) {
      std::vector<bool> reprise(blocs.size(), false);
      for (size_t k = 0; k < blocs.size(); ++k)
        reprise[k] = k < b.blocs.size() && std::min(n, premiereDuBloc(k) + kBloc - 1) <= b.nbreLignes;
      const bool suivi = s.table.rowsWrittenSince(anneau_.marqueBase, [&](int32_t r) {
        if (r >= 1 && r <= n) reprise[blocDe(r)] = false;
      });
      if (suivi) {
        for (size_t k = 0; k < blocs.size(); ++k) {
          if (!reprise[k]) continue;
          blocs[k] = b.blocs[k];
          aCopier[k] = false;
        }
      }
    }
  }
  for (size_t k = 0; k < blocs.size(); ++k)
    if (aCopier[k]) blocs[k] = copierBloc(s.table, k, n, largeur);

  MarquesPrises marques1, marques2;
  if (velo) {
    const Instantane* b = anneau_.base != 0 ? &anneau_.instantanes[static_cast<size_t>(anneau_.base)] : nullptr;
    const bool avecMarques = b && b->pris && b->velocites;
    marques1 = prendreMarques(&s.MarquesLigne, avecMarques ? b->marques1 : nullptr, avecMarques ? b->versionMarques1 : 0);
    marques2 = prendreMarques(MarquesLigne2_, avecMarques ? b->marques2 : nullptr, avecMarques ? b->versionMarques2 : 0);
  }
  auto& sl = anneau_.instantanes[static_cast<size_t>(slot)];
  sl.blocs = std::move(blocs);
  sl.largeur = largeur;
  sl.marques1 = std::move(marques1);
  sl.marques2 = std::move(marques2);
  sl.versionMarques1 = velo ? s.MarquesLigne.version() : 0;
  sl.versionMarques2 = velo && MarquesLigne2_ ? MarquesLigne2_->version() : 0;
  sl.nbreLignes = n;
  sl.pris = true;
  sl.velocites = velo;
  anneau_.base = slot;
  anneau_.marqueBase = s.table.mark();
  DernierInstantane_ = NumInstantane_;
  anneau_.LigneParInstantane[static_cast<size_t>(slot)] = s.LigneCurseur;
  app_.form.menu("mnuArriere").enabled = true;
  app_.form.menu("mnuAvant").enabled = false;
}

bool WorkGrid::restaurerInstantane(int slot) {
  tl::Song& s = app_.song;
  const int e = app_.screen.EcranCourant;
  if (e != app::EcranDurees && e != app::EcranVelocites) return true;  // no cell is copied elsewhere
  if (slot < 1 || slot > 4) return false;
  const bool velo = e == app::EcranVelocites;
  const auto& sl = anneau_.instantanes[static_cast<size_t>(slot)];
  if (!sl.pris || sl.velocites != velo) return false;
  tl::AssurerCapacite(s.table, s.PaliersCapacite, sl.nbreLignes);
  if (sl.nbreLignes < 0 || sl.nbreLignes > s.table.upperRow()) return false;
  const int32_t ancien = std::clamp(s.NbreLignes, 0, s.table.upperRow());
  const int dernierCol = std::min({velo ? 7 : 3, sl.largeur, s.table.columns() - 1});

  // The rows that can differ from the snapshot: those written since the
  // table was last found equal to a snapshot, and those of the blocks that
  // snapshot does not share with this one; every row when the table cannot
  // tell which.
  const int32_t n = sl.nbreLignes;
  std::vector<bool> aEcrire(nbreBlocs(n), true);
  std::vector<int32_t> ecrites;
  if (anneau_.base != 0) {
    const Instantane& b = anneau_.instantanes[static_cast<size_t>(anneau_.base)];
    if (b.pris && b.velocites == velo && b.largeur == sl.largeur) {
      const bool suivi = s.table.rowsWrittenSince(anneau_.marqueBase, [&](int32_t r) {
        if (r >= 1 && r <= n) ecrites.push_back(r);
      });
      if (suivi)
        for (size_t k = 0; k < aEcrire.size(); ++k) aEcrire[k] = !blocPartage(sl, b, k, n);
    }
  }
  const tl::TableGrille& lue = s.table;
  auto ecrire = [&](int32_t r) {
    for (int c = 1; c <= dernierCol; ++c)
      if (const std::string_view v = sl.texte(r, c); lue.cell(r, c) != v) s.table.cell(r, c) = v;
  };
  for (size_t k = 0; k < aEcrire.size(); ++k) {
    if (!aEcrire[k]) continue;
    for (int32_t r = premiereDuBloc(k), fin = std::min(n, r + kBloc - 1); r <= fin; ++r) ecrire(r);
  }
  for (int32_t r : ecrites) ecrire(r);
  // Rows added since the snapshot are emptied.
  for (int32_t r = n + 1; r <= ancien; ++r)
    for (int c = 0; c <= dernierCol; ++c)
      if (!lue.cell(r, c).empty()) s.table.cell(r, c).clear();
  // Column 0 numbers the rows.
  const tl::RowIndex& genres = s.rowKinds();
  for (int32_t r = genres.firstAtOrAfter(tl::Song::kNotNumbered, 1); r >= 1 && r <= n;
       r = genres.firstAtOrAfter(tl::Song::kNotNumbered, r + 1))
    s.table.cell(r, 0) = std::to_string(r);
  s.NbreLignes = n;
  if (velo) {
    auto& pris = anneau_.instantanes[static_cast<size_t>(slot)];
    s.MarquesLigne = pris.marques1 ? *pris.marques1 : std::vector<std::string>();
    pris.versionMarques1 = s.MarquesLigne.version();
    if (MarquesLigne2_) {
      *MarquesLigne2_ = pris.marques2 ? *pris.marques2 : std::vector<std::string>();
      pris.versionMarques2 = MarquesLigne2_->version();
    }
  }
  s.Modifie = true;
  anneau_.base = slot;
  anneau_.marqueBase = s.table.mark();
  return true;
}

void WorkGrid::mnuArriere_Click() {
  --NumInstantane_;
  if (NumInstantane_ <= 0) {
    NumInstantane_ = 1;
    app_.form.menu("mnuArriere").enabled = false;
    return;
  }
  const int slot = AnneauAnnuler::slot(NumInstantane_);
  if (!restaurerInstantane(slot)) {
    // Nothing of this table to go back to.
    ++NumInstantane_;
    app_.form.menu("mnuArriere").enabled = false;
    return;
  }
  if (DernierInstantane_ - 3 >= NumInstantane_ || NumInstantane_ <= 1) app_.form.menu("mnuArriere").enabled = false;
  app_.form.menu("mnuAvant").enabled = true;
  int32_t ligne = anneau_.LigneParInstantane[static_cast<size_t>(slot)];
  Positionner(ligne);
}

void WorkGrid::mnuAvant_Click() {
  if (NumInstantane_ < DernierInstantane_) {
    ++NumInstantane_;
    const int slot = AnneauAnnuler::slot(NumInstantane_);
    if (!restaurerInstantane(slot)) {
      --NumInstantane_;
      app_.form.menu("mnuAvant").enabled = false;
      return;
    }
    if (NumInstantane_ >= DernierInstantane_) app_.form.menu("mnuAvant").enabled = false;
    if (NumInstantane_ > 1) app_.form.menu("mnuArriere").enabled = true;
    int32_t ligne = anneau_.LigneParInstantane[static_cast<size_t>(slot)];
    Positionner(ligne);
  } else {
    NumInstantane_ = DernierInstantane_;
    app_.form.menu("mnuAvant").enabled = false;
  }
}

}  // namespace grid
