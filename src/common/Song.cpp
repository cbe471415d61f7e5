#include "common/Song.h"
#include "common/Numbers.h"
#include "common/Text.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <string_view>

namespace tl {

namespace {
// One side of a time signature: one to nine digits, not all of them 0.
bool nombreDeChiffrage(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return s.find_first_not_of('0') != std::string_view::npos;
}
}  // namespace

bool chiffrageValide(std::string_view texte) {
  const size_t barre = texte.find('/');
  return barre != std::string_view::npos && nombreDeChiffrage(texte.substr(0, barre)) &&
         nombreDeChiffrage(texte.substr(barre + 1));
}

namespace {
std::atomic<uint64_t> versions{0};
std::atomic<uint64_t> tables{0};
uint64_t nextVersion() { return versions.fetch_add(1, std::memory_order_relaxed) + 1; }
uint64_t nextTable() { return tables.fetch_add(1, std::memory_order_relaxed) + 1; }
// Rows the journal keeps: enough for a pass over the whole table.
size_t journalLimit(int upper) { return std::max<size_t>(4096, static_cast<size_t>(std::max(upper, 0)) + 1); }
}  // namespace

namespace {
constexpr size_t kPageEnorme = size_t{2} << 20;
size_t arrondiPageEnorme(size_t octets) { return (octets + kPageEnorme - 1) / kPageEnorme * kPageEnorme; }
}  // namespace

void* allouerGrandBloc(size_t octets) {
  if (octets < kPageEnorme) return ::operator new(octets);
  void* p = std::aligned_alloc(kPageEnorme, arrondiPageEnorme(octets));
  if (!p) throw std::bad_alloc();
  // Only advice: without huge pages the block works all the same.
  (void)::madvise(p, arrondiPageEnorme(octets), MADV_HUGEPAGE);
  return p;
}

void libererGrandBloc(void* p, size_t octets) noexcept {
  if (octets < kPageEnorme)
    ::operator delete(p);
  else
    std::free(p);
}

void TableGrille::LibererBloc::operator()(std::string* p) const noexcept {
  std::destroy_n(p, cellules);
  libererGrandBloc(p, cellules * sizeof(std::string));
}

TableGrille::Bloc TableGrille::nouveauBloc(int colonnes) {
  const size_t n = kLignesBloc * static_cast<size_t>(colonnes);
  auto* p = static_cast<std::string*>(allouerGrandBloc(n * sizeof(std::string)));
  std::uninitialized_value_construct_n(p, n);  // empty strings: nothing to throw
  return Bloc(p, LibererBloc{n});
}

namespace {
size_t blocsPour(int upper, size_t lignesBloc) {
  return (static_cast<size_t>(std::max(upper, -1) + 1) + lignesBloc - 1) / lignesBloc;
}
}  // namespace

TableGrille::TableGrille(const TableGrille& o)
    : upper_(o.upper_), cols_(o.cols_), ordres_(o.ordres_), ordreDe_(o.ordreDe_), version_(o.version()), id_(nextTable()) {
  blocs_.resize(o.blocs_.size());
  const size_t n = kLignesBloc * static_cast<size_t>(cols_);
  for (size_t i = 0; i < blocs_.size(); ++i)
    if (o.blocs_[i]) {
      blocs_[i] = nouveauBloc(cols_);
      std::copy(o.blocs_[i].get(), o.blocs_[i].get() + n, blocs_[i].get());
    }
  relier();
}

TableGrille& TableGrille::operator=(const TableGrille& o) {
  if (this == &o) return *this;
  TableGrille copie(o);
  upper_ = o.upper_;
  cols_ = o.cols_;
  blocs_ = std::move(copie.blocs_);
  ordres_ = std::move(copie.ordres_);
  ordreDe_ = std::move(copie.ordreDe_);
  relier();
  version_ = o.version();
  touched_ = false;
  id_ = nextTable();
  journal_.clear();
  journalStart_ = markedUpTo_ = 0;
  return *this;
}

TableGrille::TableGrille(TableGrille&& o) noexcept
    : upper_(o.upper_), cols_(o.cols_), blocs_(std::move(o.blocs_)), ordres_(std::move(o.ordres_)),
      ordreDe_(std::move(o.ordreDe_)), version_(o.version()), id_(o.id_), journal_(std::move(o.journal_)),
      journalStart_(o.journalStart_), markedUpTo_(o.markedUpTo_) {
  relier();
  o.forget();
}

TableGrille& TableGrille::operator=(TableGrille&& o) noexcept {
  if (this == &o) return *this;
  upper_ = o.upper_;
  cols_ = o.cols_;
  blocs_ = std::move(o.blocs_);
  ordres_ = std::move(o.ordres_);
  ordreDe_ = std::move(o.ordreDe_);
  relier();
  version_ = o.version();
  touched_ = false;
  id_ = o.id_;
  journal_ = std::move(o.journal_);
  journalStart_ = o.journalStart_;
  markedUpTo_ = o.markedUpTo_;
  o.forget();
  return *this;
}

void TableGrille::forget() {
  // What a move leaves behind is an empty table of its own.
  touched_ = true;
  upper_ = -1;
  cols_ = 0;
  blocs_.clear();
  ordres_.clear();
  ordreDe_.clear();
  lecture_.clear();
  id_ = nextTable();
  journal_.clear();
  journalStart_ = markedUpTo_ = 0;
}

void TableGrille::relier() {
  lecture_.resize(ordreDe_.size());
  rotations_.resize(ordreDe_.size());
  for (size_t c = 0; c < ordreDe_.size(); ++c) {
    const Ordre& o = ordres_[ordreDe_[c]];
    lecture_[c] = o.identite() ? nullptr : o.places.data();
    rotations_[c] = o.identite() ? nullptr : o.decalages.data();
  }
}

void TableGrille::completer(Ordre& o) const {
  // Whole pieces; the rows past the table's read their own places.
  const size_t pieces = (static_cast<size_t>(upper_) + kLignesPiece) / kLignesPiece;
  const size_t avant = o.decalages.size();
  if (avant >= pieces) return;
  o.places.resize(pieces * kLignesPiece);
  std::iota(o.places.begin() + static_cast<std::ptrdiff_t>(avant * kLignesPiece), o.places.end(),
            static_cast<int32_t>(avant * kLignesPiece));
  o.decalages.resize(pieces, 0);
}

void TableGrille::viderCellules() {
  blocs_.clear();
  blocs_.resize(blocsPour(upper_, kLignesBloc));
  ordres_.assign(1, {});
  ordreDe_.assign(static_cast<size_t>(cols_), 0);
  relier();
}

std::string& TableGrille::ecrire(size_t e, int col) {
  Bloc& bloc = blocs_[e >> kBitsBloc];
  if (!bloc) bloc = nouveauBloc(cols_);
  return bloc[(e & (kLignesBloc - 1)) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
}

uint64_t TableGrille::newId() { return nextTable(); }

uint64_t TextesParLigne::version() const {
  if (touched_) {
    version_ = nextVersion();
    touched_ = false;
  }
  return version_;
}
uint64_t TableGrille::newVersion() { return nextVersion(); }

TableGrille::Mark TableGrille::mark() const {
  markedUpTo_ = journalStart_ + journal_.size();
  return {id_, markedUpTo_, version()};
}

void TableGrille::touch(int32_t row) {
  touched_ = true;
  // A row written again before anyone looked is in the journal already
  // (when no move of rows came in between).
  const size_t n = journal_.size();
  const uint64_t neuf = markedUpTo_ > journalStart_ ? markedUpTo_ - journalStart_ : 0;
  auto ecrite = [&](size_t i) { return journal_[i].delta == 0 && journal_[i].ligne == row; };
  if (n >= 1 && n - 1 >= neuf && ecrite(n - 1)) return;
  if (n >= 2 && n - 2 >= neuf && journal_[n - 1].delta == 0 && ecrite(n - 2)) return;
  journaliser({row, 0, 0, 0});
}

void TableGrille::journaliser(const Entree& e) {
  const size_t n = journal_.size();
  if (n >= journalLimit(upper_)) {
    // The older half goes: readers that kept up still follow the table.
    const size_t moitie = n / 2;
    journal_.erase(journal_.begin(), journal_.begin() + static_cast<std::ptrdiff_t>(moitie));
    journalStart_ += moitie;
  }
  journal_.push_back(e);
}

namespace {
// Rows debut..fin of an order move delta rows (its entries: the places they
// read); the rows they cover end where swapping each moved row with the row
// it covers, from the end the rows move towards, would leave them. The
// pieces wholly inside the rows touched turn (a change of their rotation)
// and pass |delta| entries on to the next piece; the rows at the ends move
// one by one.
template <class Ordre, size_t kLignesPiece, int kBitsPiece>
void tournerOrdre(Ordre& o, int32_t debut, int32_t fin, int32_t delta) {
  const int32_t d = std::abs(delta);
  const int64_t L = delta > 0 ? debut : debut - d, R = delta > 0 ? fin + d : fin;
  const int64_t K = static_cast<int64_t>(kLignesPiece);
  // The rows that go round from one end of L..R to the other.
  std::vector<int32_t> tour(static_cast<size_t>(d));
  for (int32_t j = 0; j < d; ++j) tour[static_cast<size_t>(j)] = o[static_cast<size_t>(delta > 0 ? R - d + 1 + j : L + j)];
  // The pieces wholly inside L..R, when turning them is worth it.
  int64_t qa = (L + K - 1) / K, qb = (R + 1) / K - 1;
  if (d * 4 > K || qa > qb) qa = qb + 1, qb = qa - 1;  // none: every row one by one
  auto premiereEntree = [&](int64_t q, int64_t j) -> int32_t& {
    return o.places[static_cast<size_t>(q * K + ((j + o.decalages[static_cast<size_t>(q)]) & (K - 1)))];
  };
  if (delta > 0) {
    // From the end: each row takes the row d rows before it.
    auto une = [&](int64_t i) { o[static_cast<size_t>(i)] = i - d >= L ? o[static_cast<size_t>(i - d)] : tour[static_cast<size_t>(i - L)]; };
    const int64_t finPieces = qb >= qa ? (qb + 1) * K : L;
    for (int64_t i = R; i >= finPieces; --i) une(i);
    for (int64_t q = qb; q >= qa; --q) {
      // Turned by d: its row j reads its row j - d; rows 0..d-1 read the
      // last d rows of the piece before.
      auto& r = o.decalages[static_cast<size_t>(q)];
      r = static_cast<uint16_t>((r + K - d) & (K - 1));
      for (int64_t j = 0; j < d; ++j) {
        const int64_t i = q * K + j;
        premiereEntree(q, j) = i - d >= L ? o[static_cast<size_t>(i - d)] : tour[static_cast<size_t>(i - L)];
      }
    }
    for (int64_t i = (qb >= qa ? qa * K : L) - 1; i >= L; --i) une(i);
    for (int32_t j = 0; j < d; ++j) o[static_cast<size_t>(debut + (fin + 1 + j - debut) % d)] = tour[static_cast<size_t>(j)];
  } else {
    // From the start: each row takes the row d rows after it.
    auto une = [&](int64_t i) { o[static_cast<size_t>(i)] = i + d <= R ? o[static_cast<size_t>(i + d)] : tour[static_cast<size_t>(i - (R - d + 1))]; };
    const int64_t debutPieces = qb >= qa ? qa * K : R + 1;
    for (int64_t i = L; i < debutPieces; ++i) une(i);
    for (int64_t q = qa; q <= qb; ++q) {
      auto& r = o.decalages[static_cast<size_t>(q)];
      r = static_cast<uint16_t>((r + d) & (K - 1));
      for (int64_t j = K - d; j < K; ++j) {
        const int64_t i = q * K + j;
        premiereEntree(q, j) = i + d <= R ? o[static_cast<size_t>(i + d)] : tour[static_cast<size_t>(i - (R - d + 1))];
      }
    }
    for (int64_t i = qb >= qa ? (qb + 1) * K : R + 1; i <= R; ++i) une(i);
    for (int32_t j = 0; j < d; ++j) o[static_cast<size_t>(fin - (fin - (debut - d + j)) % d)] = tour[static_cast<size_t>(j)];
  }
}
}  // namespace

void TableGrille::tourner(Ordre& o, int32_t debut, int32_t fin, int32_t delta) {
  tournerOrdre<Ordre, kLignesPiece, kBitsPiece>(o, debut, fin, delta);
}

void TableGrille::decalerLignes(int32_t debut, int32_t fin, int32_t delta, int derniere) {
  derniere = std::min(derniere, cols_ - 1);
  if (delta == 0 || debut > fin || derniere < 1) return;
  if (debut < 1 || fin > upper_ || debut + delta < 1 || fin + delta > upper_) return;
  touched_ = true;
  const auto dernier = static_cast<size_t>(derniere);
  // The columns moved get an order of their own: one they share with a
  // column that stays is copied first.
  for (size_t c = 1; c <= dernier; ++c) {
    const uint16_t o = ordreDe_[c];
    bool partage = false;
    for (size_t k = 0; k < ordreDe_.size() && !partage; ++k) partage = (k == 0 || k > dernier) && ordreDe_[k] == o;
    if (!partage) continue;
    const auto neuf = static_cast<uint16_t>(ordres_.size());
    ordres_.push_back(Ordre(ordres_[o]));
    for (size_t k = c; k <= dernier; ++k)
      if (ordreDe_[k] == o) ordreDe_[k] = neuf;
  }
  std::vector<bool> fait(ordres_.size());
  for (size_t c = 1; c <= dernier; ++c) {
    if (fait[ordreDe_[c]]) continue;
    fait[ordreDe_[c]] = true;
    Ordre& o = ordres_[ordreDe_[c]];
    completer(o);
    tourner(o, debut, fin, delta);
  }
  relier();
  journaliser({debut, fin, delta, derniere});
}

void TableGrille::touchAll() {
  touched_ = true;
  journalStart_ += journal_.size() + 1;
  journal_.clear();
  markedUpTo_ = journalStart_;
}

void TableGrille::create(int upperRow, int columns) {
  touchAll();
  upper_ = std::max(upperRow, 0);
  cols_ = std::max(columns, 1);
  viderCellules();
}

void TableGrille::growTo(int upperRow) {
  if (upperRow <= upper_) return;
  touchAll();
  // The new rows take the new places, in every order.
  upper_ = upperRow;
  for (Ordre& o : ordres_)
    if (!o.identite()) completer(o);
  blocs_.resize(blocsPour(upper_, kLignesBloc));
  relier();
}

void TableGrille::setColumns(int columns) {
  columns = std::max(columns, 1);
  if (columns == cols_) return;
  touchAll();
  // The cells written move into blocs of the new width, each row in its
  // own place.
  std::vector<Bloc> blocs(blocsPour(upper_, kLignesBloc));
  const int common = std::min(columns, cols_);
  for (int r = 0; r <= upper_; ++r)
    for (int c = 0; c < common; ++c) {
      const size_t e = emplacement(r, c);
      std::string* de = blocs_[e >> kBitsBloc].get();
      if (!de) continue;
      std::string& texte = de[(e & (kLignesBloc - 1)) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
      if (texte.empty()) continue;
      Bloc& bloc = blocs[static_cast<size_t>(r) >> kBitsBloc];
      if (!bloc) bloc = nouveauBloc(columns);
      bloc[(static_cast<size_t>(r) & (kLignesBloc - 1)) * static_cast<size_t>(columns) + static_cast<size_t>(c)] =
          std::move(texte);
    }
  blocs_ = std::move(blocs);
  cols_ = columns;
  ordres_.assign(1, {});
  ordreDe_.assign(static_cast<size_t>(cols_), 0);
  relier();
}

const std::string& TableGrille::get(int row, int col) const {
  return valid(row, col) ? cell(row, col) : kVide_;
}

void TableGrille::set(int row, int col, std::string value) {
  if (valid(row, col)) cell(row, col) = std::move(value);
}

RowIndex::RowIndex(Classifier classify, int kinds, uint8_t sortesColonne0, int derniereColonneLue)
    : classify_(classify),
      kinds_(std::clamp(kinds, 1, 8)),
      sortesColonne0_(sortesColonne0),
      derniereColonneLue_(derniereColonneLue),
      bits_(static_cast<size_t>(kinds_)),
      groupes_(static_cast<size_t>(kinds_)),
      trees_(static_cast<size_t>(kinds_)) {}

namespace {
size_t motsPour(int32_t rows) { return static_cast<size_t>(std::max(rows, 0)) / 64 + 1; }
// The bits set in a word (std::popcount is a library call without the
// processor's instruction: this is the same count in a few operations).
int bitsPoses(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}
// Bits a..b (a <= b, within one word) of a word.
uint64_t masque(int a, int b) { return (~uint64_t{0} >> (63 - b)) & (~uint64_t{0} << a); }
// The 64 bits of `v` from bit `i` on (any i; bits outside `v` read 0).
uint64_t lire64(const std::vector<uint64_t>& v, int64_t i) {
  const int64_t mot = i >= 0 ? i / 64 : (i - 63) / 64;
  const int decal = static_cast<int>(i - mot * 64);
  auto m = [&](int64_t k) { return k >= 0 && static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : 0; };
  if (decal == 0) return m(mot);
  return (m(mot) >> decal) | (m(mot + 1) << (64 - decal));
}
}  // namespace

uint8_t RowIndex::kindsOf(int32_t row) const {
  uint8_t b = 0;
  for (int k = 0; k < kinds_; ++k)
    if (is(k, row)) b |= static_cast<uint8_t>(1 << k);
  return b;
}

void RowIndex::refresh(const TableGrille& t) {
  const int32_t upper = std::max(t.upperRow(), 0);
  // Far behind, reading every row costs less than catching up.
  const int64_t retard = t.journalSince(mark_);
  bool suivi = built_ && upper == rows_ && retard >= 0 && retard <= rows_ / 4;
  if (suivi) {
    // The rows written are read once the moves are followed, where the
    // moves have taken them.
    std::vector<int32_t> ecrites;
    bool possible = true;
    suivi = t.changesSince(
        mark_, [&](int32_t r) { ecrites.push_back(r); },
        [&](const TableGrille::Decalage& d) {
          if (!possible || !decaler(t, d)) {
            possible = false;
            return;
          }
          // A row written is read again where its columns went, and where
          // it was for column 0, which stays.
          for (size_t i = 0, n = ecrites.size(); i < n; ++i)
            if (ecrites[i] >= d.debut && ecrites[i] <= d.fin) ecrites.push_back(ecrites[i] + d.delta);
          for (int32_t r = d.delta > 0 ? d.debut : d.fin + d.delta + 1, n = 0; n < std::abs(d.delta); ++n, ++r)
            ecrites.push_back(r);
        });
    if (suivi && possible) {
      for (int32_t r : ecrites)
        if (r >= 1 && r <= rows_) update(r, classify_(t, r));
    } else {
      suivi = false;
    }
  }
  if (!suivi) rebuild(t);
  mark_ = t.mark();
}

bool RowIndex::decaler(const TableGrille& t, const TableGrille::Decalage& d) {
  if (derniereColonneLue_ < 0 || d.derniere < derniereColonneLue_) return false;
  if (d.premiereTouchee() < 1 || d.derniereTouchee() > rows_ || t.upperRow() != rows_) return false;
  const int64_t a = d.debut + d.delta, b = d.fin + d.delta;  // where the rows go
  const int64_t premiereLigne = d.premiereTouchee(), derniereLigne = d.derniereTouchee();
  constexpr int64_t kLignesGroupe = static_cast<int64_t>(kMotsGroupe) * 64;
  for (int k = 0; k < kinds_; ++k) {
    if (sortesColonne0_ >> k & 1) continue;
    // No row of the kind among the rows touched: none moves, none is left.
    if (count(k, d.premiereTouchee(), d.derniereTouchee()) == 0) continue;
    std::vector<uint64_t>& v = bits_[static_cast<size_t>(k)];
    std::vector<int32_t>& groupes = groupes_[static_cast<size_t>(k)];
    const size_t premier = static_cast<size_t>(premiereLigne / 64), dernier = static_cast<size_t>(derniereLigne / 64);
    // The words touched, from the bits as they were.
    static thread_local std::vector<uint64_t> avant;
    avant.assign(v.begin() + static_cast<std::ptrdiff_t>(premier), v.begin() + static_cast<std::ptrdiff_t>(dernier) + 1);
    const int64_t base = static_cast<int64_t>(premier) * 64;
    // Rows x..y (within the rows touched) of the kind, as they were.
    auto compteAvant = [&](int64_t x, int64_t y) {
      int32_t n = 0;
      for (int64_t m = x; m <= y; m = (m / 64 + 1) * 64) {
        const int64_t fin = std::min(y, (m / 64) * 64 + 63);
        n += bitsPoses(avant[static_cast<size_t>(m / 64 - static_cast<int64_t>(premier))] &
                       masque(static_cast<int>(m % 64), static_cast<int>(fin % 64)));
      }
      return n;
    };
    // The words wholly inside a..b take 64 bits from `avant`, the same
    // number of bits away for each.
    const int64_t depuis = -static_cast<int64_t>(d.delta);
    const int64_t q = depuis >= 0 ? depuis / 64 : (depuis - 63) / 64;
    const int r = static_cast<int>(depuis - q * 64);
    const size_t pleinDebut = static_cast<size_t>((a + 63) / 64), pleinFin = static_cast<size_t>((b + 1) / 64);  // [debut, fin)
    for (size_t w = premier; w <= dernier; ++w) {
      if (w >= pleinDebut && w < pleinFin) {
        const uint64_t* source = avant.data() + static_cast<std::ptrdiff_t>(w - premier) + q;
        uint64_t* cible = v.data() + w;
        const size_t nb = pleinFin - w;
        if (r == 0) {
          std::copy(source, source + nb, cible);
        } else {
          for (size_t i = 0; i < nb; ++i) cible[i] = (source[i] >> r) | (source[i + 1] << (64 - r));
        }
        w = pleinFin - 1;
        continue;
      }
      const int64_t debutMot = static_cast<int64_t>(w) * 64;
      const uint64_t ancien = avant[w - premier];
      uint64_t neuf = lire64(avant, debutMot - d.delta - base);
      if (debutMot < a || debutMot + 63 > b) {
        // A word at an end: bits a..b take bits debut..fin; the rows left
        // are cleared (read again).
        const int64_t lo = std::max<int64_t>(debutMot, premiereLigne), hi = std::min<int64_t>(debutMot + 63, derniereLigne);
        if (lo > hi) continue;
        const uint64_t zone = masque(static_cast<int>(lo - debutMot), static_cast<int>(hi - debutMot));
        const int64_t loA = std::max<int64_t>(debutMot, a), hiA = std::min<int64_t>(debutMot + 63, b);
        const uint64_t arrivee = loA <= hiA ? masque(static_cast<int>(loA - debutMot), static_cast<int>(hiA - debutMot)) : 0;
        neuf = (ancien & ~zone) | (neuf & arrivee);
      }
      v[w] = neuf;
    }
    // The groups' counts. A group wholly inside a..b holds rows that were
    // delta rows away: it gains the rows that entered at one edge and loses
    // those that left at the other. Others (at the ends, or a long move)
    // are counted word by word.
    const size_t gPremier = premier / kMotsGroupe, gDernier = dernier / kMotsGroupe;
    const int64_t pas = std::abs(static_cast<int64_t>(d.delta));
    for (size_t g = gPremier; g <= gDernier; ++g) {
      const int64_t g0 = static_cast<int64_t>(g) * kLignesGroupe, g1 = g0 + kLignesGroupe - 1;
      int32_t& c = groupes[g];
      if (g0 >= a && g1 <= b && pas < kLignesGroupe / 4) {
        if (d.delta > 0) c += compteAvant(g0 - d.delta, g0 - 1) - compteAvant(g1 - d.delta + 1, g1);
        else if (d.delta < 0) c += compteAvant(g1 + 1, g1 + pas) - compteAvant(g0, g0 + pas - 1);
      } else {
        c = 0;
        for (size_t w = g * kMotsGroupe; w < std::min(v.size(), (g + 1) * kMotsGroupe); ++w) c += bitsPoses(v[w]);
      }
    }
    construireArbre(k);
  }
  // The rows left hold other rows' cells now: they are read again by the caller.
  return true;
}

void RowIndex::construireArbre(int kind) {
  const std::vector<int32_t>& groupes = groupes_[static_cast<size_t>(kind)];
  std::vector<int32_t>& tree = trees_[static_cast<size_t>(kind)];
  const size_t n = groupes.size();
  tree.resize(n + 1);
  tree[0] = 0;
  std::copy(groupes.begin(), groupes.end(), tree.begin() + 1);
  // Each node passes its count on to its parent: a linear Fenwick build.
  for (size_t i = 1; i <= n; ++i)
    if (size_t j = i + (i & (~i + 1)); j <= n) tree[j] += tree[i];
}

void RowIndex::rebuild(const TableGrille& t) {
  ++rebuilds_;
  rows_ = std::max(t.upperRow(), 0);
  const size_t mots = motsPour(rows_);
  for (auto& v : bits_) v.assign(mots, 0);
  for (int32_t r = 1; r <= rows_; ++r) {
    const uint8_t b = classify_(t, r);
    if (b == 0) continue;
    for (int k = 0; k < kinds_; ++k)
      if (b >> k & 1) bits_[static_cast<size_t>(k)][static_cast<size_t>(r) / 64] |= uint64_t{1} << (r % 64);
  }
  for (int k = 0; k < kinds_; ++k) {
    const std::vector<uint64_t>& v = bits_[static_cast<size_t>(k)];
    std::vector<int32_t>& groupes = groupes_[static_cast<size_t>(k)];
    groupes.assign((v.size() + kMotsGroupe - 1) / kMotsGroupe, 0);
    for (size_t w = 0; w < v.size(); ++w) groupes[w / kMotsGroupe] += bitsPoses(v[w]);
    construireArbre(k);
  }
  built_ = true;
}

void RowIndex::update(int32_t row, uint8_t bits) {
  const uint8_t avant = kindsOf(row);
  const uint8_t change = avant ^ bits;
  if (change == 0) return;
  const size_t n = trees_[0].size() - 1;
  const size_t mot = static_cast<size_t>(row) / 64;
  for (int k = 0; k < kinds_; ++k) {
    if (!(change >> k & 1)) continue;
    const bool pose = (bits >> k & 1) != 0;
    bits_[static_cast<size_t>(k)][mot] ^= uint64_t{1} << (row % 64);
    groupes_[static_cast<size_t>(k)][mot / kMotsGroupe] += pose ? 1 : -1;
    auto& tree = trees_[static_cast<size_t>(k)];
    for (size_t i = mot / kMotsGroupe + 1; i <= n; i += i & (~i + 1)) tree[i] += pose ? 1 : -1;
  }
}

int32_t RowIndex::prefix(int kind, int32_t row) const {
  row = std::min(row, rows_);
  if (row <= 0) return 0;
  const auto& tree = trees_[static_cast<size_t>(kind)];
  const std::vector<uint64_t>& v = bits_[static_cast<size_t>(kind)];
  const size_t mot = static_cast<size_t>(row) / 64, groupe = mot / kMotsGroupe;
  int32_t s = 0;
  for (size_t i = groupe; i > 0; i &= i - 1) s += tree[i];
  for (size_t w = groupe * kMotsGroupe; w < mot; ++w) s += bitsPoses(v[w]);
  return s + bitsPoses(v[mot] & masque(0, row % 64));
}

int32_t RowIndex::kth(int kind, int32_t k) const {
  const auto& tree = trees_[static_cast<size_t>(kind)];
  const size_t n = tree.size() - 1;
  size_t pos = 0;  // groups before the one holding the k-th row
  for (size_t pas = std::bit_floor(std::max<size_t>(n, 1)); pas > 0; pas >>= 1) {
    if (pos + pas <= n && tree[pos + pas] < k) {
      pos += pas;
      k -= tree[pos];
    }
  }
  if (pos >= n) return rows_ + 1;
  // The word of the group that holds it.
  const std::vector<uint64_t>& v = bits_[static_cast<size_t>(kind)];
  size_t mot = pos * kMotsGroupe;
  for (; mot < v.size(); ++mot) {
    const int32_t c = bitsPoses(v[mot]);
    if (c >= k) break;
    k -= c;
  }
  if (mot >= v.size()) return rows_ + 1;
  uint64_t m = v[mot];
  for (int32_t i = 1; i < k && m; ++i) m &= m - 1;
  return m ? static_cast<int32_t>(mot * 64 + static_cast<size_t>(std::countr_zero(m))) : rows_ + 1;
}

int32_t RowIndex::count(int kind, int32_t first, int32_t last) const {
  if (kind < 0 || kind >= kinds_ || !built_) return 0;
  first = std::max(first, 1);
  last = std::min(last, rows_);
  if (first > last) return 0;
  return prefix(kind, last) - prefix(kind, first - 1);
}

int32_t RowIndex::lastAtOrBefore(int kind, int32_t row) const {
  if (kind < 0 || kind >= kinds_ || !built_ || row < 1) return 0;
  const int32_t c = prefix(kind, row);
  return c == 0 ? 0 : kth(kind, c);
}

int32_t RowIndex::firstAtOrAfter(int kind, int32_t row) const {
  if (kind < 0 || kind >= kinds_ || !built_ || row > rows_) return 0;
  const int32_t avant = prefix(kind, std::max(row, 1) - 1);
  return avant == prefix(kind, rows_) ? 0 : kth(kind, avant + 1);
}

void AssurerCapacite(TableGrille& table, int& paliers, int rowsNeeded) {
  if (paliers < 1) paliers = 1;
  while (rowsNeeded > paliers * TableGrille::kStep - 3000) ++paliers;
  int wanted = paliers * TableGrille::kStep;
  // Rows still needed beyond the step rule (a large paste) are covered too.
  wanted = std::max(wanted, rowsNeeded + 3000);
  table.growTo(wanted);
}

Song::Song() {
  resetValeursDurees();
  resetTempoLocal();
  clearRoute();
}

uint8_t Song::classifyRow(const TableGrille& t, int32_t row) {
  uint8_t bits = 0;
  const std::string& c0 = t.get(row, 0);
  char chiffres[12];
  if (c0.empty() || c0.size() > sizeof chiffres ||
      std::string_view(c0) !=
          std::string_view(chiffres, static_cast<size_t>(std::to_chars(std::begin(chiffres), std::end(chiffres), row).ptr - chiffres)))
    bits |= 1 << kNotNumbered;
  const std::string& c1 = t.get(row, 1);
  if (!c1.empty()) {
    std::string_view v = trimLeft(c1);
    if (!v.empty() && v.front() == '!') bits |= 1 << kBarLine;
    v = trimRight(v);
    if (v == "P") bits |= 1 << kTrackStart;
    if (c1 == "P") bits |= 1 << kTrackStartExact;
    const int64_t note = CLng(Val(c1));
    if (note >= 1 && note <= 126) bits |= 1 << kNoteNumber;
  }
  const std::string& c2 = t.get(row, 2);
  if (!c2.empty()) {
    if (startsWithTrimmed(c2, "F1E")) bits |= 1 << kBarEvent;
    if (c2 == "FR" || c2 == "fs") bits |= 1 << kPhraseStart;
    const std::string_view f = trim(c2);
    if (f == "FM" || f == "FM+" || f == "FA" || f == "FA+") bits |= 1 << kNoteEvent;
  }
  return bits;
}

void Song::resetValeursDurees() {
  static constexpr int32_t values[9] = {960, 480, 240, 120, 80, 60, 40, 30, 15};
  static constexpr int32_t staccato[9] = {120, 120, 120, 60, 40, 30, 20, 15, 8};
  for (auto& row : ValeursDurees) row.fill(0);
  for (int i = 0; i < 9; ++i) {
    ValeursDurees[1][i + 1] = values[i];
    ValeursDurees[2][i + 1] = staccato[i];
    ValeursDurees[3][i + 1] = staccato[i];
  }
}

void Song::resetTempoLocal() {
  TempoLocal.assign(2, TempoLocalEntry{});
  TempoLocal[1] = {1, kDefaultTempo, 0};
}

void Song::emptyTempoLocal() {
  // Entry by entry up to the first whose bar is already 0, at most 10000.
  for (size_t i = 1; i < TempoLocal.size() && i <= 10000; ++i) {
    if (TempoLocal[i].mesure == 0) break;
    TempoLocal[i] = TempoLocalEntry{};
  }
}

void Song::clearRoute() {
  ListeParcours.assign(2001, std::string());
  DebutPhrases.assign(2001, 0);
  NbreParcours = 0;
}

}  // namespace tl
