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
using Morceau = AnneauAnnuler::Morceau;
using Morceaux = std::vector<Morceau>;

// Rows debut..debut + nb - 1 of the table, columns 1..largeur.
std::unique_ptr<AnneauAnnuler::Bloc> copierLignes(const tl::TableGrille& t, int32_t debut, int32_t nb, int largeur) {
  auto bloc = std::make_unique<AnneauAnnuler::Bloc>();
  size_t taille = 0;
  for (int32_t r = debut; r < debut + nb; ++r)
    for (int c = 1; c <= largeur; ++c) taille += t.get(r, c).size();
  bloc->texte.reserve(taille);
  bloc->fins.reserve(static_cast<size_t>(nb) * static_cast<size_t>(largeur));
  for (int32_t r = debut; r < debut + nb; ++r)
    for (int c = 1; c <= largeur; ++c) {
      bloc->texte += t.get(r, c);
      bloc->fins.push_back(static_cast<uint32_t>(bloc->texte.size()));
    }
  return bloc;
}

int32_t longueur(const Morceaux& v) {
  int32_t n = 0;
  for (const Morceau& m : v) n += m.nb;
  return n;
}

// Adds a run after the others, joined to the last one when it follows it
// (rows to read, or the next rows of the same block).
void ajouter(Morceaux& v, Morceau m) {
  if (m.nb <= 0) return;
  if (!v.empty()) {
    Morceau& d = v.back();
    if (d.bloc == m.bloc && (!m.bloc || d.premier + d.nb == m.premier)) {
      d.nb += m.nb;
      return;
    }
  }
  v.push_back(std::move(m));
}
void ajouterALire(Morceaux& v, int32_t nb) { ajouter(v, Morceau{nullptr, 0, nb}); }

// Adds rows a..b of `v` (as far as `v` has them) after those of `sortie`.
void ajouterPlage(Morceaux& sortie, const Morceaux& v, int32_t a, int32_t b) {
  int32_t debut = 1;
  for (const Morceau& m : v) {
    const int32_t fin = debut + m.nb - 1;
    if (fin >= a && debut <= b) {
      const int32_t lo = std::max(a, debut), hi = std::min(b, fin);
      ajouter(sortie, Morceau{m.bloc, m.bloc ? m.premier + (lo - debut) : 0, hi - lo + 1});
    }
    if (fin >= b) break;
    debut = fin + 1;
  }
}

// `v` cut or lengthened (with rows to read) to n rows.
void ajuster(Morceaux& v, int32_t n) {
  const int32_t l = longueur(v);
  if (l < n) {
    ajouterALire(v, n - l);
  } else if (l > n) {
    Morceaux w;
    ajouterPlage(w, v, 1, n);
    v = std::move(w);
  }
}

// Rows `lignes` of `v` (sorted or not) become rows to read.
void marquerALire(Morceaux& v, std::vector<int32_t>& lignes) {
  if (lignes.empty()) return;
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  Morceaux sortie;
  sortie.reserve(v.size() + 2 * lignes.size());
  auto l = lignes.begin();
  int32_t debut = 1;
  for (const Morceau& m : v) {
    const int32_t fin = debut + m.nb - 1;
    int32_t r = debut;  // first row of the run not yet added
    while (l != lignes.end() && *l < r) ++l;
    for (; l != lignes.end() && *l <= fin; ++l) {
      ajouter(sortie, Morceau{m.bloc, m.bloc ? m.premier + (r - debut) : 0, *l - r});
      ajouterALire(sortie, 1);
      r = *l + 1;
    }
    ajouter(sortie, Morceau{m.bloc, m.bloc ? m.premier + (r - debut) : 0, fin - r + 1});
    debut = fin + 1;
  }
  v = std::move(sortie);
  lignes.clear();
}

// A move of rows of the table, made on its runs: the rows left are to read.
void decaler(Morceaux& v, const tl::TableGrille::Decalage& d) {
  ajuster(v, std::max(longueur(v), d.derniereTouchee()));
  Morceaux sortie;
  sortie.reserve(v.size() + 4);
  ajouterPlage(sortie, v, 1, d.premiereTouchee() - 1);
  if (d.delta > 0) ajouterALire(sortie, d.delta);
  ajouterPlage(sortie, v, d.debut, d.fin);
  if (d.delta < 0) ajouterALire(sortie, -d.delta);
  ajouterPlage(sortie, v, d.derniereTouchee() + 1, longueur(v));
  v = std::move(sortie);
}

// The table's rows as runs over the snapshot `b`'s blocks, from the journal
// since the table was last found equal to `b` (mark m): rows written or
// moved over are to read, rows moved keep their blocks. False when the
// journal cannot tell.
bool montage(const tl::TableGrille& t, const Instantane& b, const tl::TableGrille::Mark& m, int largeur, Morceaux& v) {
  v = b.morceaux;
  std::vector<int32_t> ecrites;
  return t.changesSince(
      m, [&](int32_t r) { if (r >= 1) ecrites.push_back(r); },
      [&](const tl::TableGrille::Decalage& d) {
        marquerALire(v, ecrites);
        if (d.derniere >= largeur) {
          decaler(v, d);
        } else {
          // Columns of the snapshot stayed behind: the rows touched are written.
          ajuster(v, std::max(longueur(v), d.derniereTouchee()));
          for (int32_t r = d.premiereTouchee(); r <= d.derniereTouchee(); ++r) ecrites.push_back(r);
        }
      }) && (marquerALire(v, ecrites), true);
}

// Calls f(r, sl run, row in its block) for each row r in 1..n of `sl` that
// `v` does not hold as the same row of the same block (a row to read, or
// another row).
template <class F>
void pourLignesAutres(const Morceaux& v, const Instantane& sl, int32_t n, F&& f) {
  size_t i = 0, j = 0;
  int32_t debutV = 1, debutS = 1;
  for (int32_t r = 1; r <= n && j < sl.morceaux.size();) {
    while (i < v.size() && debutV + v[i].nb <= r) debutV += v[i++].nb;
    while (j < sl.morceaux.size() && debutS + sl.morceaux[j].nb <= r) debutS += sl.morceaux[j++].nb;
    if (j >= sl.morceaux.size()) break;
    const Morceau& ms = sl.morceaux[j];
    const int32_t finS = std::min(n, debutS + ms.nb - 1);
    if (i < v.size()) {
      const Morceau& mv = v[i];
      const int32_t fin = std::min(finS, debutV + mv.nb - 1);
      const bool memes = mv.bloc && mv.bloc == ms.bloc && mv.premier - debutV == ms.premier - debutS;
      if (!memes)
        for (int32_t k = r; k <= fin; ++k) f(k, ms, ms.premier + (k - debutS));
      r = fin + 1;
    } else {
      for (int32_t k = r; k <= finS; ++k) f(k, ms, ms.premier + (k - debutS));
      r = finS + 1;
    }
  }
}

// Where the rows of `v` are in `sl`: runs (row in v, row in sl, count) in
// the order of both, found by walking both lists of runs; a run found in
// neither near the other's is left out (its rows are written).
struct Appariement {
  int32_t a, b, nb;
};
std::vector<Appariement> apparier(const Morceaux& v, const Morceaux& s) {
  constexpr size_t kPortee = 8;
  std::vector<Appariement> paires;
  auto plusLoin = [&](const Morceaux& l, size_t depuis, const AnneauAnnuler::Bloc* b) {
    for (size_t k = depuis + 1; k < l.size() && k <= depuis + kPortee; ++k)
      if (l[k].bloc == b) return true;
    return false;
  };
  size_t i = 0, j = 0;
  int32_t debutV = 1, debutS = 1;
  int32_t pasV = 0, pasS = 0;  // rows of v[i] and s[j] already passed
  auto suivantV = [&] { debutV += v[i++].nb, pasV = 0; };
  auto suivantS = [&] { debutS += s[j++].nb, pasS = 0; };
  while (i < v.size() && j < s.size()) {
    const Morceau& mv = v[i];
    const Morceau& ms = s[j];
    if (!mv.bloc) {
      suivantV();
      continue;
    }
    if (mv.bloc == ms.bloc) {
      const int32_t loV = mv.premier + pasV, loS = ms.premier + pasS;
      const int32_t finV = mv.premier + mv.nb, finS = ms.premier + ms.nb;
      const int32_t lo = std::max(loV, loS), hi = std::min(finV, finS);
      if (lo < hi) paires.push_back({debutV + (lo - mv.premier), debutS + (lo - ms.premier), hi - lo});
      if (finV <= finS) suivantV();
      else pasV = std::max(pasV, hi - mv.premier);
      if (finS <= finV) suivantS();
      else pasS = std::max(pasS, hi - ms.premier);
      continue;
    }
    const bool vPlusLoinDansS = plusLoin(s, j, mv.bloc);
    const bool sPlusLoinDansV = ms.bloc && plusLoin(v, i, ms.bloc);
    if (sPlusLoinDansV && !vPlusLoinDansS) {
      suivantV();
    } else if (vPlusLoinDansS && !sPlusLoinDansV) {
      suivantS();
    } else {
      suivantV();
      suivantS();
    }
  }
  return paires;
}
}  // namespace

void AnneauAnnuler::ramasser() {
  if (blocs.size() <= 2 * blocsGardes + 64) return;
  ++tri;
  for (const Instantane& sl : instantanes)
    for (const Morceau& m : sl.morceaux)
      if (m.bloc) m.bloc->tri = tri;
  std::erase_if(blocs, [this](const std::unique_ptr<Bloc>& b) { return b->tri != tri; });
  blocsGardes = blocs.size();
}

void AnneauAnnuler::creer(int nbreColonnes) {
  colonnes = nbreColonnes;
  for (auto& s : instantanes) s = Instantane{};
  blocs.clear();
  blocsGardes = 0;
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
  // The rows written or moved since the table was last found equal to
  // this snapshot, or every row when the table cannot tell which.
  Morceaux v;
  if (anneau_.base != numero || !montage(s.table, sl, anneau_.marqueBase, sl.largeur, v)) v.clear();
  bool differe = false;
  pourLignesAutres(v, sl, n, [&](int32_t r, const AnneauAnnuler::Morceau& m, int32_t k) {
    if (differe) return;
    for (int c : colonnes)
      if (c < s.table.columns() && c <= sl.largeur &&
          s.table.cell(r, c) != (*m.bloc)[static_cast<size_t>(k) * static_cast<size_t>(sl.largeur) + static_cast<size_t>(c - 1)]) {
        differe = true;
        return;
      }
  });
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
  // The runs of the snapshot the table was last found equal to are taken
  // over, moved as the table's rows were moved, but for the rows written.
  Morceaux v;
  bool repris = false;
  if (anneau_.base != 0) {
    const Instantane& b = anneau_.instantanes[static_cast<size_t>(anneau_.base)];
    if (b.pris && b.velocites == velo && b.largeur == largeur)
      repris = montage(s.table, b, anneau_.marqueBase, largeur, v);
  }
  if (!repris) v.clear();
  ajuster(v, n);
  // Rows to read are copied, a block for up to kBloc of them, with the
  // runs shorter than kRunCourt around them (each row once).
  Morceaux prises;
  std::vector<int32_t> debuts;
  prises.reserve(v.size() + 4);
  debuts.reserve(v.size() + 4);
  int32_t r = 1, aCopier = 0;  // rows from r - aCopier to r - 1 wait to be copied
  auto copier = [&] {
    for (int32_t d = r - aCopier; d < r;) {
      const int32_t nb = std::min(kBloc, r - d);
      prises.push_back(Morceau{anneau_.garder(copierLignes(s.table, d, nb, largeur)), 0, nb});
      debuts.push_back(d);
      d += nb;
    }
    aCopier = 0;
  };
  for (const Morceau& m : v) {
    if (m.bloc && m.nb >= AnneauAnnuler::kRunCourt) {
      copier();
      debuts.push_back(r);
      r += m.nb;
      prises.push_back(m);
    } else {
      aCopier += m.nb;
      r += m.nb;
    }
  }
  copier();

  MarquesPrises marques1, marques2;
  if (velo) {
    const Instantane* b = anneau_.base != 0 ? &anneau_.instantanes[static_cast<size_t>(anneau_.base)] : nullptr;
    const bool avecMarques = b && b->pris && b->velocites;
    marques1 = prendreMarques(&s.MarquesLigne, avecMarques ? b->marques1 : nullptr, avecMarques ? b->versionMarques1 : 0);
    marques2 = prendreMarques(MarquesLigne2_, avecMarques ? b->marques2 : nullptr, avecMarques ? b->versionMarques2 : 0);
  }
  auto& sl = anneau_.instantanes[static_cast<size_t>(slot)];
  sl.morceaux = std::move(prises);
  sl.debuts = std::move(debuts);
  sl.largeur = largeur;
  sl.marques1 = std::move(marques1);
  sl.marques2 = std::move(marques2);
  sl.versionMarques1 = velo ? s.MarquesLigne.version() : 0;
  sl.versionMarques2 = velo && MarquesLigne2_ ? MarquesLigne2_->version() : 0;
  sl.nbreLignes = n;
  sl.pris = true;
  sl.velocites = velo;
  sl.numero = NumInstantane_;
  anneau_.base = slot;
  anneau_.marqueBase = s.table.mark();
  anneau_.ramasser();
  DernierInstantane_ = NumInstantane_;
  anneau_.LigneParInstantane[static_cast<size_t>(slot)] = s.LigneCurseur;
  app_.form.menu("mnuArriere").enabled = instantaneAtteignable(NumInstantane_ - 1);
  app_.form.menu("mnuAvant").enabled = false;
}

bool WorkGrid::instantaneAtteignable(int32_t num) const {
  // The states past DernierInstantane were given up by an edit after some
  // undos. Each snapshot takes the slot of the state four numbers before
  // it: one given up since may have taken the slot of an older state of
  // the history now followed, which is then gone.
  if (num < 1 || num > DernierInstantane_) return false;
  const Instantane& sl = anneau_.instantanes[static_cast<size_t>(AnneauAnnuler::slot(num))];
  return sl.pris && sl.numero == num;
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

  // The table's rows as runs over the blocks of the snapshot it was last
  // found equal to; every row to read when the table cannot tell.
  const int32_t n = sl.nbreLignes;
  Morceaux v;
  bool suivi = false;
  if (anneau_.base != 0) {
    const Instantane& b = anneau_.instantanes[static_cast<size_t>(anneau_.base)];
    if (b.pris && b.velocites == velo && b.largeur == sl.largeur)
      suivi = montage(s.table, b, anneau_.marqueBase, sl.largeur, v);
  }
  if (!suivi) v.clear();
  ajuster(v, ancien);
  // The rows the snapshot holds elsewhere are moved there, a few moves of
  // the table's rows (each the rest of the table by some rows).
  constexpr size_t kDeplacements = 8;
  const std::vector<Appariement> paires = dernierCol == sl.largeur ? apparier(v, sl.morceaux) : std::vector<Appariement>{};
  std::vector<Appariement> placees;  // rows already where the snapshot holds them, once moved
  int32_t decalage = 0, finTable = ancien, toucheeMax = ancien;
  size_t deplacements = 0;
  for (const Appariement& p : paires) {
    if (p.b + p.nb - 1 > n) break;
    const int32_t delta = (p.b - p.a) - decalage;
    if (delta != 0) {
      const int32_t debut = p.a + decalage;
      if (++deplacements > kDeplacements || finTable + delta > s.table.upperRow()) break;
      s.table.decalerLignes(debut, finTable, delta, dernierCol);
      toucheeMax = std::max(toucheeMax, finTable + std::max(delta, 0));
      decalage += delta;
      finTable += delta;
    }
    placees.push_back(p);
  }
  // The other rows are written where they differ.
  const tl::TableGrille& lue = s.table;
  size_t j = 0;
  int32_t debutRun = 1;
  auto ecrire = [&](int32_t de, int32_t a) {
    for (int32_t r = de; r <= a; ++r) {
      while (debutRun + sl.morceaux[j].nb <= r) debutRun += sl.morceaux[j++].nb;
      const Morceau& m = sl.morceaux[j];
      const size_t base = static_cast<size_t>(m.premier + (r - debutRun)) * static_cast<size_t>(sl.largeur);
      for (int c = 1; c <= dernierCol; ++c)
        if (const std::string_view t = (*m.bloc)[base + static_cast<size_t>(c - 1)]; lue.cell(r, c) != t)
          s.table.cell(r, c) = t;
    }
  };
  int32_t prochaine = 1;
  for (const Appariement& p : placees) {
    ecrire(prochaine, p.b - 1);
    prochaine = p.b + p.nb;
  }
  ecrire(prochaine, n);
  // Rows past the snapshot's are emptied.
  for (int32_t r = n + 1; r <= std::min(toucheeMax, s.table.upperRow()); ++r)
    for (int c = 0; c <= dernierCol; ++c)
      if (!lue.cell(r, c).empty()) s.table.cell(r, c).clear();
  // Column 0 numbers the rows.
  const tl::RowIndex& genres = s.rowKinds();
  for (int32_t r = genres.firstAtOrAfter(tl::Song::kNotNumbered, 1); r >= 1 && r <= n;
       r = genres.firstAtOrAfter(tl::Song::kNotNumbered, r + 1))
    s.table.cell(r, 0) = std::to_string(r);
  s.NbreLignes = n;
  if (velo) {
    // The mark lists, as long as the table's capacity, are written where
    // they differ only.
    auto remettre = [](tl::TextesParLigne& liste, const MarquesPrises& prises) {
      static const std::vector<std::string> aucune;
      const std::vector<std::string>& voulues = prises ? *prises : aucune;
      if (liste.size() != voulues.size()) {
        liste = voulues;
        return;
      }
      for (size_t r = 0; r < voulues.size(); ++r)
        if (liste.lignes()[r] != voulues[r]) liste[r] = voulues[r];
    };
    auto& pris = anneau_.instantanes[static_cast<size_t>(slot)];
    remettre(s.MarquesLigne, pris.marques1);
    pris.versionMarques1 = s.MarquesLigne.version();
    if (MarquesLigne2_) {
      remettre(*MarquesLigne2_, pris.marques2);
      pris.versionMarques2 = MarquesLigne2_->version();
    }
  }
  s.Modifie = true;
  anneau_.base = slot;
  anneau_.marqueBase = s.table.mark();
  return true;
}

void WorkGrid::mnuArriere_Click() {
  if (!instantaneAtteignable(NumInstantane_ - 1)) {
    // Nothing older of this history left in the ring.
    NumInstantane_ = std::max(NumInstantane_, 1);
    app_.form.menu("mnuArriere").enabled = false;
    return;
  }
  --NumInstantane_;
  const int slot = AnneauAnnuler::slot(NumInstantane_);
  if (!restaurerInstantane(slot)) {
    ++NumInstantane_;
    app_.form.menu("mnuArriere").enabled = false;
    return;
  }
  app_.form.menu("mnuArriere").enabled = instantaneAtteignable(NumInstantane_ - 1);
  app_.form.menu("mnuAvant").enabled = true;
  int32_t ligne = anneau_.LigneParInstantane[static_cast<size_t>(slot)];
  Positionner(ligne);
}

void WorkGrid::mnuAvant_Click() {
  if (instantaneAtteignable(NumInstantane_ + 1)) {
    ++NumInstantane_;
    const int slot = AnneauAnnuler::slot(NumInstantane_);
    if (!restaurerInstantane(slot)) {
      --NumInstantane_;
      app_.form.menu("mnuAvant").enabled = false;
      return;
    }
    app_.form.menu("mnuAvant").enabled = instantaneAtteignable(NumInstantane_ + 1);
    app_.form.menu("mnuArriere").enabled = instantaneAtteignable(NumInstantane_ - 1);
    int32_t ligne = anneau_.LigneParInstantane[static_cast<size_t>(slot)];
    Positionner(ligne);
  } else {
    NumInstantane_ = std::min(NumInstantane_, DernierInstantane_);
    app_.form.menu("mnuAvant").enabled = false;
  }
}

}  // namespace grid
