/*
 * Reads and rewrites the duration cells of a song's table, where column 1 tells what a row is,
 * column 2 holds its own duration and column 3 the time to the next onset. The bar copy reduces
 * both bars to group sizes through a read-only view, and writes only once these agree. The upward
 * searches and the rescaling work on the table directly. Nothing is kept between calls except in
 * the song itself.
 */
#include "durations/Lookups.h"

#include <algorithm>
#include <vector>

#include "durations/Cellules.h"

namespace durations {

namespace {

class Mesures {
 public:
  explicit Mesures(const tl::Song& s) : t_(s.table), n_(s.NbreLignes) {}

  const std::string& c1(int32_t r) const { return t_.get(r, 1); }
  const std::string& c2(int32_t r) const { return t_.get(r, 2); }
  const std::string& c3(int32_t r) const { return t_.get(r, 3); }

  bool debutMesure(int32_t r) const { return estBarre(c1(r)) || estPiste(c1(r)); }
  // A row that carries an own duration (or stands for one).
  bool itemPropre(int32_t r) const {
    return (positif(c2(r)) && estNote(c1(r))) || c2(r) == kVirgules || estSilence(c1(r));
  }
  // A row that carries the time to the next onset (or stands for it).
  bool itemSuivant(int32_t r) const {
    return estSilence(c1(r)) || (positif(c3(r)) && estNote(c1(r))) || c3(r) == kVirgules;
  }
  // The row after the bar that starts at `debut`: the next bar start, or
  // the first row past the table.
  int32_t fin(int32_t debut) const {
    int32_t r = debut + 1;
    while (r <= n_ && !debutMesure(r)) ++r;
    return r;
  }
  // Searches from `depuis` up to but not including `fin`; a result of `fin` means no row matched,
  // which the callers test for.
  template <class Critere>
  int32_t prochain(Critere critere, int32_t depuis, int32_t fin) const {
    int32_t r = depuis;
    while (r < fin && !critere(r)) ++r;
    return r;
  }
  // The sizes of the bar's onset groups: the rows after each group's first
  // row that have their own duration or ",,,,,,," in column 2.
  std::vector<int> groupes(int32_t debut, int32_t fin) const {
    std::vector<int> tailles;
    auto propre = [&](int32_t r) { return itemPropre(r); };
    auto suivant = [&](int32_t r) { return itemSuivant(r); };
    for (int32_t pos = debut + 1;;) {
      const int32_t a = prochain(propre, pos, fin);
      if (a >= fin) break;
      // The group ends at the first row with a next-onset slot. Three notes with own durations, of
      // which only the last has a column 3, form one group of size 2; a rest or a single note with
      // both values gives 0.
      int32_t b = prochain(suivant, a, fin);
      if (b >= fin) b = fin - 1;
      int taille = 0;
      for (int32_t r = a + 1; r <= b; ++r)
        if ((positif(c2(r)) && estNote(c1(r))) || c2(r) == kVirgules) ++taille;
      tailles.push_back(taille);
      pos = b + 1;
    }
    return tailles;
  }

 private:
  // A reference, so cells written during a copy are seen by later reads; the row count below is
  // fixed at construction.
  const tl::TableGrille& t_;
  int32_t n_;
};

}  // namespace

CopieMesure DuplicateMesDur(tl::Song& s, bool Different, int32_t MesureACopier) {
  const Mesures m(s);
  const int32_t N = s.NbreLignes;
  if (N < 1) return CopieMesure::RienACopier;
  int32_t d = std::clamp(s.LigneCurseur, 1, N);
  while (d > 1 && !m.debutMesure(d)) --d;
  if (d == 1 || estPiste(m.c1(d))) return CopieMesure::RienACopier;
  const int32_t e = m.fin(d);

  int32_t source = MesureACopier;
  if (Different) {
    if (source < 1 || source > N) return CopieMesure::RienACopier;
  } else {
    source = d - 1;
    while (source > 1 && !m.debutMesure(source)) --source;
    // Above the cursor's bar only the track's header: nothing to copy from.
    if (!estBarre(m.c1(source))) return CopieMesure::RienACopier;
  }
  const int32_t E = m.fin(source);

  // Every check comes before the first write, so a refused copy leaves the table untouched. A rest
  // and a single note both count 0 and therefore match, which is why the values may change column
  // below.
  if (m.groupes(source, E) != m.groupes(d, e)) return CopieMesure::Differentes;

  auto propre = [&](int32_t r) { return m.itemPropre(r); };
  auto suivant = [&](int32_t r) { return m.itemSuivant(r); };
  // Four cursors: k and n walk the own and next slots of the source bar, l and q those of the
  // target. They move separately because in a chord the two kinds of slot can stand on different
  // rows.
  int32_t k = m.prochain(propre, source + 1, E), l = m.prochain(propre, d + 1, e);
  int32_t n = m.prochain(suivant, source + 1, E), q = m.prochain(suivant, d + 1, e);
  while (k < E || n < E) {
    if (k < E && l < e) {
      // A rest gives its duration as the note's own; a note gives its own
      // duration as the rest's.
      const std::string valeur = estSilence(m.c1(k)) ? m.c3(k) : m.c2(k);
      s.table.set(l, estSilence(m.c1(l)) ? 3 : 2, valeur);
    }
    if (n < E && q < e && !m.c3(n).empty() && !estSilence(m.c1(n))) {
      const double propreK = k < E ? tl::Val(m.c2(k)) : 0;
      // A rest may just have received an own duration in this same column, so the next duration
      // replaces it only when longer. A note with 180 and 240 copied onto a rest leaves 240; one
      // with 240 and 120 also leaves 240.
      if (!estSilence(m.c1(q)) || propreK < tl::Val(m.c3(n))) s.table.set(q, 3, m.c3(n));
    }
    if (k < E) k = m.prochain(propre, k + 1, E);
    if (l < e) l = m.prochain(propre, l + 1, e);
    if (n < E) n = m.prochain(suivant, n + 1, E);
    if (q < e) q = m.prochain(suivant, q + 1, e);
  }
  s.Modifie = true;
  return CopieMesure::Copiee;
}

int32_t RemonterSurItem(const tl::Song& s, int32_t LigneNoteDepart, int ColonneDureeNote, int ColonneDureeCourante,
                        int32_t DerniereDuree) {
  const tl::TableGrille& t = s.table;
  // Chosen once from the starting row and then used for every note passed on the way up.
  const int col = estSilence(t.get(LigneNoteDepart, 1)) ? ColonneDureeCourante : ColonneDureeNote;
  for (int32_t r = std::min(LigneNoteDepart, s.NbreLignes); r > 1; --r) {
    const std::string& c1 = t.get(r, 1);
    if (estSilence(c1) && positif(t.get(r, 3))) return tl::clamp32(ticks(t.get(r, 3)));
    if (estNote(c1) && positif(t.get(r, col))) return tl::clamp32(ticks(t.get(r, col)));
  }
  return DerniereDuree;
}

std::optional<std::string> RemonterItemStaccato(tl::Song& s, int32_t LigneSuivante) {
  const tl::TableGrille& t = s.table;
  s.ColonneCurseur = 3;
  int32_t r = std::min(LigneSuivante - 1, s.NbreLignes);
  while (r >= 1 && !(positif(t.get(r, 3)) || t.get(r, 3) == kVirgules)) --r;
  if (r < 1) return std::nullopt;
  // The cursor moves even when the slot already holds a number and nothing is returned.
  s.LigneCurseur = r;
  if (t.get(r, 3) != kVirgules) return std::nullopt;
  int32_t q = r - 1;
  while (q >= 1 && !positif(t.get(q, 3))) --q;
  if (q < 1) return std::nullopt;
  std::string valeur = t.get(q, 3);
  s.table.set(r, 3, valeur);
  // The own duration is sought from the onset's row upwards, starting with that row. With 200 and
  // 240 there, the slot's row receives both and "240" is returned.
  int32_t p = q;
  while (p >= 1 && !positif(t.get(p, 2))) --p;
  if (p >= 1) s.table.set(r, 2, t.get(p, 2));
  return valeur;
}

bool ConvertirDureesEn240(tl::Song& s, int32_t ValeurNoire) {
  if (ValeurNoire <= 0) return false;
  bool change = false;
  for (int32_t r = 1; r <= s.NbreLignes; ++r) {
    const std::string& c1 = s.table.get(r, 1);
    if (!estNote(c1) && !estSilence(c1)) continue;
    for (int col : {2, 3}) {
      // Held in 64 bits so that the multiplication below cannot overflow. From 96 ticks a quarter
      // note, 100 becomes 100 × 240 / 96 = 250; from 480, a duration of 1 becomes 0.
      const int64_t c = tl::clamp32(ticks(s.table.get(r, col)));
      if (c <= 0) continue;
      std::string nouveau = std::to_string(c * tl::kTicksPerQuarter / ValeurNoire);
      // Unchanged text is not rewritten, so a conversion that alters no cell does not mark the
      // song as modified, yet still returns true.
      if (nouveau != s.table.get(r, col)) {
        s.table.set(r, col, std::move(nouveau));
        change = true;
      }
    }
  }
  if (change) s.Modifie = true;
  return true;
}

}  // namespace durations
