// The song table's journal of written rows and the index of row kinds kept
// from it: what a reader learns of the rows written since its mark, and an
// index that stays equal to a reading of the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string_view>

#include "common/Song.h"

using tl::Song;
using tl::TableGrille;

namespace {

std::set<int32_t> ecrites(const TableGrille& t, const TableGrille::Mark& m, bool* suivi = nullptr) {
  std::set<int32_t> lignes;
  const bool ok = t.rowsWrittenSince(m, [&](int32_t r) { lignes.insert(r); });
  if (suivi) *suivi = ok;
  return lignes;
}

}  // namespace

TEST(TableJournal, ReportsEveryRowWrittenSinceAMark) {
  TableGrille t(100, 4);
  const TableGrille::Mark debut = t.mark();
  EXPECT_EQ(ecrites(t, debut), std::set<int32_t>{});
  t.set(5, 1, "a");
  t.set(6, 1, "b");
  const TableGrille::Mark m = t.mark();
  // Row 5 again, right after row 6 (a repeat the journal may fold in only
  // while nobody marked the table since).
  t.set(5, 2, "c");
  t.cell(9, 3) = "d";
  t.set(9, 1, "e");
  EXPECT_EQ(ecrites(t, m), (std::set<int32_t>{5, 9}));
  EXPECT_EQ(ecrites(t, debut), (std::set<int32_t>{5, 6, 9}));
  // A write outside the table is no write.
  const TableGrille::Mark m2 = t.mark();
  t.set(101, 1, "x");
  EXPECT_EQ(ecrites(t, m2), std::set<int32_t>{});
}

TEST(TableJournal, CannotTellAfterAWholeTableChange) {
  struct Cas {
    const char* nom;
    void (*faire)(TableGrille&);
  };
  const Cas cas[] = {
      {"re-created", [](TableGrille& t) { t.create(100, 4); }},
      {"grown", [](TableGrille& t) { t.growTo(200); }},
      {"columns changed", [](TableGrille& t) { t.setColumns(8); }},
      {"copied over", [](TableGrille& t) { t = TableGrille(t); }},
      {"more rows written than the journal keeps",
       [](TableGrille& t) {
         for (int k = 0; k < 3; ++k)
           for (int r = 1; r <= 100; ++r)
             for (int c = 0; c < 4; ++c) t.set(r, c, std::to_string(k));
         for (int k = 0; k < 5000; ++k) t.set(1 + k % 2 * 50, 1, "x");
         for (int k = 0; k < 5000; ++k) {
           const TableGrille::Mark m = t.mark();
           (void)m;
           t.set(1 + k % 100, 1, "y");
         }
       }},
  };
  for (const Cas& c : cas) {
    TableGrille t(100, 4);
    t.set(3, 1, "a");
    const TableGrille::Mark m = t.mark();
    c.faire(t);
    bool suivi = true;
    ecrites(t, m, &suivi);
    EXPECT_FALSE(suivi) << c.nom;
    // A mark taken now follows the table again.
    const TableGrille::Mark apres = t.mark();
    t.set(4, 1, "b");
    EXPECT_EQ(ecrites(t, apres, &suivi), std::set<int32_t>{4}) << c.nom;
    EXPECT_TRUE(suivi) << c.nom;
  }
}

TEST(TableJournal, ACopyAndTheOriginalAreTwoTables) {
  TableGrille a(50, 4);
  const TableGrille::Mark m = a.mark();
  TableGrille b = a;
  b.set(2, 1, "x");
  bool suivi = true;
  ecrites(b, m, &suivi);
  EXPECT_FALSE(suivi);
  EXPECT_EQ(ecrites(a, m, &suivi), std::set<int32_t>{});
  EXPECT_TRUE(suivi);
  // A move keeps the table's history.
  a.set(7, 1, "y");
  TableGrille c = std::move(a);
  EXPECT_EQ(ecrites(c, m, &suivi), std::set<int32_t>{7});
  EXPECT_TRUE(suivi);
}

// The index of row kinds against the rows read one by one, after edits of
// every size, with the count of whole-table readings they cost.
TEST(RowKinds, StayEqualToTheTableReadRowByRow) {
  Song s;
  const std::vector<std::string> textes1 = {"!", " ! ", "!!1", "P", " P ", "P<>", "x", "", "60 - C5", "127 C9", " 1", "0.6"};
  const std::vector<std::string> textes2 = {"F1E", "  F1E?", "FR", "fs", " FR", "F1", "", " FM ", "FA+", "FM+x"};
  uint32_t graine = 3;
  auto hasard = [&](size_t n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<size_t>(graine >> 16) % n;
  };
  // The kinds of a row, read from its cells, in the order of Song::RowKind.
  auto attendu = [&](int32_t r) {
    const std::string_view c0 = s.table.get(r, 0), c1 = s.table.get(r, 1), c2 = s.table.get(r, 2);
    auto devant = [](std::string_view v) {
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      return v;
    };
    std::string_view t1 = devant(c1);
    while (!t1.empty() && t1.back() == ' ') t1.remove_suffix(1);
    std::string_view t2 = devant(c2);
    while (!t2.empty() && t2.back() == ' ') t2.remove_suffix(1);
    const int note = std::atoi(std::string(t1).c_str());
    const bool oui[] = {devant(c1).starts_with("!"),
                        t1 == "P",
                        c1 == "P",
                        devant(c2).starts_with("F1E"),
                        c2 == "FR" || c2 == "fs",
                        c0 != std::to_string(r),
                        (note >= 1 && note <= 126) || t1 == "0.6",  // Val rounds 0.6 to 1
                        t2 == "FM" || t2 == "FM+" || t2 == "FA" || t2 == "FA+"};
    static_assert(std::size(oui) == Song::kRowKinds);
    unsigned bits = 0;
    for (int k = 0; k < Song::kRowKinds; ++k) bits |= oui[k] << k;
    return bits;
  };
  // Every row is checked near the top; further down, the searches.
  auto verifier = [&](const char* quand) {
    const tl::RowIndex& k = s.rowKinds();
    std::vector<std::vector<int32_t>> parKind(Song::kRowKinds);
    for (int32_t r = 1; r <= s.table.upperRow(); ++r)
      for (unsigned bits = attendu(r), kind = 0; bits; bits >>= 1, ++kind)
        if (bits & 1) parKind[kind].push_back(r);
    for (int kind = 0; kind < Song::kRowKinds; ++kind) {
      const std::vector<int32_t>& lignes = parKind[static_cast<size_t>(kind)];
      for (int32_t r = 1; r <= s.table.upperRow(); r += r < 500 ? 1 : 997) {
        const auto suivante = std::lower_bound(lignes.begin(), lignes.end(), r);
        const bool est = suivante != lignes.end() && *suivante == r;
        ASSERT_EQ(k.is(kind, r), est) << quand << ": kind " << kind << ", row " << r;
        const auto apres = est ? suivante + 1 : suivante;
        ASSERT_EQ(k.lastAtOrBefore(kind, r), apres == lignes.begin() ? 0 : *(apres - 1)) << quand << ", row " << r;
        ASSERT_EQ(k.firstAtOrAfter(kind, r), suivante == lignes.end() ? 0 : *suivante) << quand << ", row " << r;
        ASSERT_EQ(k.count(kind, 1, r), apres - lignes.begin()) << quand << ", row " << r;
        ASSERT_EQ(k.count(kind, r, r + 40), std::lower_bound(lignes.begin(), lignes.end(), r + 41) - suivante)
            << quand << ", row " << r;
      }
    }
  };
  const std::vector<std::string> textes0 = {"", "x", "0", " 1"};
  for (int32_t r = 1; r <= 400; ++r) {
    s.table.set(r, 0, hasard(4) == 0 ? textes0[hasard(textes0.size())] : std::to_string(r));
    s.table.set(r, 1, textes1[hasard(textes1.size())]);
    s.table.set(r, 2, textes2[hasard(textes2.size())]);
  }
  verifier("filled");
  const int64_t lectures = s.rowKinds().rebuilds();
  for (int k = 0; k < 200; ++k) {
    const int32_t r = static_cast<int32_t>(1 + hasard(400));
    if (k % 3 == 0) s.table.set(r, 1, textes1[hasard(textes1.size())]);
    else if (k % 3 == 1) s.table.cell(r, 2) = textes2[hasard(textes2.size())];
    else s.table.set(r, 0, hasard(2) ? std::to_string(r) : textes0[hasard(textes0.size())]);
    if (k % 10 == 0) verifier("edited");
  }
  verifier("edited");
  EXPECT_EQ(s.rowKinds().rebuilds(), lectures) << "edits of a few rows are followed row by row";
  s.table.setColumns(6);
  verifier("columns changed");
  EXPECT_EQ(s.rowKinds().rebuilds(), lectures + 1);
  for (int32_t r = 1; r <= s.table.upperRow(); r += 3) s.table.set(r, 1, textes1[hasard(textes1.size())]);
  verifier("most rows rewritten");

  // Rows moved down and up by one or more rows, over word boundaries of
  // the index, mixed with writes before and after each move: followed
  // without reading the table again.
  const int64_t avantDecalages = s.rowKinds().rebuilds();
  const int32_t haut = s.table.upperRow();
  for (int k = 0; k < 120; ++k) {
    const int32_t delta = static_cast<int32_t>(hasard(3) + 1) * (hasard(2) ? 1 : -1) * (k % 7 == 0 ? 40 : 1);
    const int32_t debut = static_cast<int32_t>(1 + hasard(380)) + std::max(0, -delta);
    const int32_t fin = std::min<int32_t>(debut + static_cast<int32_t>(hasard(k % 5 == 0 ? 300 : 70)), haut - std::max(0, delta));
    const int32_t avant = static_cast<int32_t>(1 + hasard(400));
    s.table.set(avant, 1, textes1[hasard(textes1.size())]);
    if (hasard(3) == 0) s.table.set(1 + hasard(400), 0, textes0[hasard(textes0.size())]);  // stays when rows move
    s.table.decalerLignes(debut, fin, delta, 3);
    if (hasard(2)) s.table.set(debut, 2, textes2[hasard(textes2.size())]);
    if (k % 4 == 0) verifier("rows moved");
  }
  verifier("rows moved");
  EXPECT_EQ(s.rowKinds().rebuilds(), avantDecalages) << "moves of rows are followed";
  // A move that leaves column 2 behind is not followed: the table is read again.
  s.table.decalerLignes(10, 60, 1, 1);
  verifier("column 1 moved alone");
  EXPECT_EQ(s.rowKinds().rebuilds(), avantDecalages + 1);

  // Long moves of a longer table, by steps around the index's word and
  // group sizes: the counts and searches far below stay right.
  for (int32_t r = 401; r <= 6000; ++r) {
    s.table.set(r, 0, std::to_string(r));
    s.table.set(r, 1, textes1[hasard(textes1.size())]);
    s.table.set(r, 2, textes2[hasard(textes2.size())]);
  }
  verifier("filled further");
  const int64_t avantLongs = s.rowKinds().rebuilds();
  const int32_t pas[] = {1, 2, 63, 64, 65, 127, 128, 129, 600};
  for (int k = 0; k < 60; ++k) {
    const int32_t delta = pas[hasard(std::size(pas))] * (hasard(2) ? 1 : -1);
    const int32_t debut = static_cast<int32_t>(1 + hasard(3000)) + std::max(0, -delta);
    const int32_t fin = std::min<int32_t>(debut + 500 + static_cast<int32_t>(hasard(6000)), haut - std::max(0, delta));
    s.table.decalerLignes(debut, fin, delta, 3);
    if (k % 6 == 0) verifier("long moves");
  }
  verifier("long moves");
  EXPECT_EQ(s.rowKinds().rebuilds(), avantLongs) << "long moves are followed";
}

// A move of rows: the cells of columns 1..derniere go where they are sent,
// column 0 and the columns past derniere stay, no cell is lost, and a
// reader of written rows learns of every row the move touched.
TEST(TableJournal, RowsMovedAsOneEntry) {
  struct Cas {
    int32_t debut, fin, delta;
    int derniere;
  };
  const Cas cas[] = {{3, 8, 1, 3}, {3, 8, 2, 2}, {4, 9, -1, 3}, {5, 9, -3, 3}, {1, 19, 1, 3}, {2, 20, -1, 1}};
  for (const Cas& c : cas) {
    TableGrille t(20, 5);
    for (int32_t r = 0; r <= 20; ++r)
      for (int col = 0; col < 5; ++col) t.set(r, col, std::to_string(r) + ":" + std::to_string(col));
    const TableGrille::Mark m = t.mark();
    t.decalerLignes(c.debut, c.fin, c.delta, c.derniere);
    const std::string nom = std::to_string(c.debut) + ".." + std::to_string(c.fin) + " by " + std::to_string(c.delta);
    std::multiset<std::string> cellules;
    for (int32_t r = 0; r <= 20; ++r)
      for (int col = 0; col < 5; ++col) {
        const bool bouge = col >= 1 && col <= c.derniere;
        cellules.insert(t.get(r, col));
        if (bouge && r - c.delta >= c.debut && r - c.delta <= c.fin) {
          EXPECT_EQ(t.get(r, col), std::to_string(r - c.delta) + ":" + std::to_string(col)) << nom << ", row " << r;
        } else if (!bouge || r < std::min(c.debut, c.debut + c.delta) || r > std::max(c.fin, c.fin + c.delta)) {
          EXPECT_EQ(t.get(r, col), std::to_string(r) + ":" + std::to_string(col)) << nom << ", row " << r;
        }
      }
    EXPECT_EQ(cellules.size(), 21u * 5u);
    EXPECT_EQ(std::set<std::string>(cellules.begin(), cellules.end()).size(), cellules.size()) << nom;
    std::set<int32_t> touchees;
    for (int32_t r = std::min(c.debut, c.debut + c.delta); r <= std::max(c.fin, c.fin + c.delta); ++r) touchees.insert(r);
    EXPECT_EQ(ecrites(t, m), touchees) << nom;
    EXPECT_EQ(t.journalSince(m), 1) << nom;
  }
  // A move that would leave the table does nothing.
  TableGrille t(20, 4);
  t.set(20, 1, "x");
  const TableGrille::Mark m = t.mark();
  t.decalerLignes(15, 20, 1, 3);
  t.decalerLignes(1, 5, -1, 3);
  EXPECT_EQ(t.journalSince(m), 0);
  EXPECT_EQ(t.get(20, 1), "x");
}

// The table against a plain grid of texts, through a seeded sequence of
// every kind of change: writes by set() and by cell(), moves of rows of
// every width (columns moved together, apart, past the last column) and
// length (within a piece of an order of places, over several, by more rows
// than a piece turns), growth, a change of column count, copies, moves and a
// new table. Rows are reached through orders of places and cells are made on
// their first write: every cell must read as the grid says, the rows never
// written as empty.
TEST(TableJournal, CellsStayWhereTheChangesPutThem) {
  using Grille = std::vector<std::vector<std::string>>;
  uint32_t graine = 11;
  auto hasard = [&](int n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int32_t>((graine >> 16) % static_cast<uint32_t>(n));
  };
  auto neuve = [](int upper, int cols) { return Grille(static_cast<size_t>(upper) + 1, std::vector<std::string>(static_cast<size_t>(cols))); };
  // A move of rows as swaps of each moved row with the row it covers, from
  // the end the rows move towards.
  auto decaler = [](Grille& g, int32_t debut, int32_t fin, int32_t delta, int derniere) {
    const int upper = static_cast<int>(g.size()) - 1, cols = static_cast<int>(g[0].size());
    derniere = std::min(derniere, cols - 1);
    if (delta == 0 || debut > fin || derniere < 1 || debut < 1 || fin > upper || debut + delta < 1 || fin + delta > upper) return;
    auto echanger = [&](int32_t r) {
      for (int c = 1; c <= derniere; ++c) std::swap(g[static_cast<size_t>(r)][static_cast<size_t>(c)], g[static_cast<size_t>(r + delta)][static_cast<size_t>(c)]);
    };
    if (delta > 0)
      for (int32_t r = fin; r >= debut; --r) echanger(r);
    else
      for (int32_t r = debut; r <= fin; ++r) echanger(r);
  };
  auto comparer = [](const TableGrille& t, const Grille& g, int etape) {
    ASSERT_EQ(t.upperRow(), static_cast<int>(g.size()) - 1) << "step " << etape;
    ASSERT_EQ(t.columns(), static_cast<int>(g[0].size())) << "step " << etape;
    for (int32_t r = 0; r <= t.upperRow(); ++r)
      for (int c = 0; c < t.columns(); ++c)
        if (t.get(r, c) != g[static_cast<size_t>(r)][static_cast<size_t>(c)])
          FAIL() << "step " << etape << ", row " << r << ", column " << c << ": \"" << t.get(r, c) << "\" instead of \""
                 << g[static_cast<size_t>(r)][static_cast<size_t>(c)] << "\"";
    ASSERT_EQ(t.get(t.upperRow() + 1, 0), "");
    ASSERT_EQ(t.get(0, t.columns()), "");
  };

  int upper = 2600, cols = 5;
  TableGrille t(upper, cols);
  Grille g = neuve(upper, cols);
  int numero = 0;
  for (int etape = 0; etape < 700; ++etape) {
    const int choix = hasard(100);
    if (choix < 40) {
      const int32_t r = hasard(upper + 1);
      const int c = hasard(cols);
      std::string texte = hasard(5) == 0 ? std::string() : std::to_string(++numero);
      g[static_cast<size_t>(r)][static_cast<size_t>(c)] = texte;
      if (choix % 2) t.set(r, c, std::move(texte));
      else t.cell(r, c) = std::move(texte);
    } else if (choix < 85) {
      // Most moves are those of Insert, F5 and undo (columns 1 to 3); some
      // are narrower or wider, or would leave the table.
      const int derniere = hasard(4) == 0 ? 1 + hasard(cols + 1) : 3;
      const int32_t delta = (1 + hasard(hasard(10) == 0 ? 1300 : hasard(3) == 0 ? 40 : 3)) * (hasard(2) ? 1 : -1);
      const int32_t debut = hasard(upper + 1), fin = debut + hasard(upper - debut + 1);
      decaler(g, debut, fin, delta, derniere);
      t.decalerLignes(debut, fin, delta, derniere);
    } else if (choix < 89 && upper < 4000) {
      upper += 1 + hasard(700);
      t.growTo(upper);
      g.resize(static_cast<size_t>(upper) + 1, std::vector<std::string>(static_cast<size_t>(cols)));
    } else if (choix < 92) {
      cols = 2 + hasard(7);
      t.setColumns(cols);
      for (auto& ligne : g) ligne.resize(static_cast<size_t>(cols));
    } else if (choix < 95) {
      TableGrille copie(t);
      if (hasard(2)) t.set(1, 1, "change in the original only");
      if (hasard(2)) t = copie;
      else t = std::move(copie);
    } else if (choix < 98) {
      TableGrille autre(std::move(t));
      t = std::move(autre);
    } else {
      upper = 200 + hasard(3000);
      cols = 2 + hasard(7);
      t.create(upper, cols);
      g = neuve(upper, cols);
    }
    comparer(t, g, etape);
    if (::testing::Test::HasFatalFailure()) return;
  }
}
