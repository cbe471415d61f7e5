// The song in hand: the song table and everything kept beside it. One Song
// object lives in the application; opening a file builds a new one and swaps
// it in only once the whole file was read.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl {

// Time units: 240 ticks a quarter note, 960 a whole note.
constexpr int kTicksPerQuarter = 240;
constexpr int kTicksPerWhole = 960;
constexpr int kDefaultTempo = 120;
// Ticks of one bar of numerator/denominator.
inline int64_t ticksPerBar(int numerator, int denominator) {
  return denominator > 0 ? static_cast<int64_t>(numerator) * kTicksPerWhole / denominator : 0;
}
// Whether `texte` is a whole time signature as a table row holds it, "3/4":
// a number from 1 up on each side of the "/", each of at most nine digits.
bool chiffrageValide(std::string_view texte);
// A wait in ms for `ticks` at `tempo` quarter notes a minute.
inline int64_t ticksToMs(int64_t ticks, int tempo) { return tempo > 0 ? ticks * 250 / tempo : 0; }

// The song table: text cells addressed (row, column). Row 0 holds no data;
// rows 1..NbreLignes are used.
// Large blocks of memory placed on 2 MB boundaries, the kernel asked for
// huge pages, so that filling a table of 100,000 rows takes a few page
// faults instead of thousands.
void* allouerGrandBloc(size_t octets);
void libererGrandBloc(void* p, size_t octets) noexcept;

class TableGrille {
 public:
  static constexpr int kInitialUpper = 80000;
  static constexpr int kStep = 15000;

  TableGrille() = default;
  TableGrille(int upperRow, int columns) { create(upperRow, columns); }
  // A copy is another table: what was written to the original before the
  // copy is not in the copy's journal (see rowsWrittenSince()).
  TableGrille(const TableGrille& o);
  TableGrille& operator=(const TableGrille& o);
  TableGrille(TableGrille&& o) noexcept;
  TableGrille& operator=(TableGrille&& o) noexcept;

  // Rows 0..upperRow, columns 0..columns-1, every cell empty.
  void create(int upperRow, int columns);
  // Re-dimension keeping cells and column count. Never drops rows in use:
  // a smaller upper row than the current one is ignored.
  void growTo(int upperRow);
  // Change the column count keeping the cells of the common columns.
  void setColumns(int columns);

  int upperRow() const { return upper_; }
  int columns() const { return cols_; }
  bool valid(int row, int col) const { return row >= 0 && row <= upper_ && col >= 0 && col < cols_; }

  // Checked access: a cell outside the table reads as empty; a write outside
  // it is dropped.
  const std::string& get(int row, int col) const;
  void set(int row, int col, std::string value);
  // Unchecked access for loops that have checked their bounds. The writable
  // form counts as a change (see version()).
  std::string& cell(int row, int col) {
    touch(row);
    return ecrire(emplacement(row, col), col);
  }
  const std::string& cell(int row, int col) const {
    const size_t e = emplacement(row, col);
    const std::string* bloc = blocs_[e >> kBitsBloc].get();
    return bloc ? bloc[(e & (kLignesBloc - 1)) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] : vide();
  }

  // Changes so far: a number that no other table state has had. Equal
  // versions mean the table was not touched in between (writable access
  // counts as a touch), so checks over the whole table can be skipped.
  uint64_t version() const {
    if (touched_) {
      version_ = newVersion();
      touched_ = false;
    }
    return version_;
  }

  // Columns 1..derniere of rows debut..fin move `delta` rows (down when
  // positive, up when negative); the rows they leave take, in some order,
  // the rows they cover (a rotation: no cell is lost). Column 0 stays. The
  // journal keeps the move as one entry, not one per row, so that a reader
  // that knows how can follow it without reading the moved rows. Nothing
  // is done when a row would leave 1..upperRow().
  void decalerLignes(int32_t debut, int32_t fin, int32_t delta, int derniere);

  // One move of rows, as the journal keeps it (see decalerLignes()). The
  // rows it leaves, [debut, debut + delta) down or (fin + delta, fin] up,
  // hold what was elsewhere in the range: a reader reads them again.
  struct Decalage {
    int32_t debut = 0, fin = 0, delta = 0;
    int derniere = 0;  // columns 1..derniere moved
    int32_t premiereTouchee() const { return delta > 0 ? debut : debut + delta; }
    int32_t derniereTouchee() const { return delta > 0 ? fin + delta : fin; }
  };

  // A point in the table's history, from which a reader can later learn
  // which rows were written since (to keep an index or a copy up to date
  // without reading every row).
  struct Mark {
    uint64_t table = 0;     // which table (a copy is another one)
    uint64_t position = 0;  // entries of its journal so far
    uint64_t version = 0;
  };
  Mark mark() const;
  // Calls f(row) for each row written since `m` (a row may come more than
  // once, in no particular order) and returns true. Returns false, calling
  // nothing, when the table cannot tell: `m` is another table's, or since
  // `m` the whole table changed (created, resized, columns changed) or more
  // rows were written than the journal keeps (about upperRow() of them);
  // the reader then reads the whole table.
  // A move of rows counts as a write of every row it touched.
  template <class F>
  bool rowsWrittenSince(const Mark& m, F&& f) const {
    return changesSince(m, f, [&](const Decalage& d) {
      for (int32_t r = d.premiereTouchee(); r <= d.derniereTouchee(); ++r) f(r);
    });
  }
  // The same, in order, with each move of rows given whole to
  // decale(const Decalage&) instead of as rows written.
  template <class F, class G>
  bool changesSince(const Mark& m, F&& ecrite, G&& decale) const {
    if (journalSince(m) < 0) return false;
    if (m.version == version()) return true;
    for (size_t i = static_cast<size_t>(m.position - journalStart_); i < journal_.size(); ++i) {
      const Entree& e = journal_[i];
      if (e.delta == 0) ecrite(e.ligne);
      else decale(Decalage{e.ligne, e.fin, e.delta, e.derniere});
    }
    return true;
  }
  // Journal entries since m (a move of rows is one); -1 when the table
  // cannot tell what was written since m.
  int64_t journalSince(const Mark& m) const {
    if (m.table != id_ || m.position < journalStart_ || m.position > journalStart_ + journal_.size()) return -1;
    return static_cast<int64_t>(journalStart_ + journal_.size() - m.position);
  }

 private:
  // How the cells are kept: rows of cells in blocs of kLignesBloc places,
  // a bloc made on the first write into it (a place never written reads as
  // empty, so a new table costs no cells). Each column reads its rows
  // through an order of places (ordres_), shared by the columns that always
  // moved together: a move of rows moves the entries of the orders of the
  // columns moved (ints), not their cells. An order is cut into pieces of
  // kLignesPiece rows, each read from a rotation of its own (decalages), so
  // that a move by a few rows turns the pieces inside it and moves only a
  // few entries from one piece to the next. An empty order is the identity.
  static constexpr int kBitsBloc = 14;
  static constexpr size_t kLignesBloc = size_t{1} << kBitsBloc;
  static constexpr int kBitsPiece = 10;
  static constexpr size_t kLignesPiece = size_t{1} << kBitsPiece;
  struct Ordre {
    std::vector<int32_t> places;     // by piece, each from its rotation
    std::vector<uint16_t> decalages;  // per piece: where its first row is
    bool identite() const { return places.empty(); }
    int32_t& operator[](size_t i) {
      const size_t p = i >> kBitsPiece;
      return places[(p << kBitsPiece) | ((i + decalages[p]) & (kLignesPiece - 1))];
    }
  };
  int upper_ = -1;
  int cols_ = 0;
  struct LibererBloc {
    size_t cellules = 0;
    void operator()(std::string* p) const noexcept;
  };
  using Bloc = std::unique_ptr<std::string[], LibererBloc>;
  static Bloc nouveauBloc(int colonnes);
  std::vector<Bloc> blocs_;
  std::vector<Ordre> ordres_;
  std::vector<uint16_t> ordreDe_;  // per column: its order
  // Per column: its order's entries and rotations, null for the identity.
  std::vector<const int32_t*> lecture_;
  std::vector<const uint16_t*> rotations_;
  size_t emplacement(int row, int col) const {
    const int32_t* o = lecture_[static_cast<size_t>(col)];
    if (!o) return static_cast<size_t>(row);
    const size_t i = static_cast<size_t>(row), p = i >> kBitsPiece;
    return static_cast<size_t>(
        o[(p << kBitsPiece) | ((i + rotations_[static_cast<size_t>(col)][p]) & (kLignesPiece - 1))]);
  }
  std::string& ecrire(size_t e, int col);
  static inline const std::string kVide_{};
  static const std::string& vide() { return kVide_; }
  void viderCellules();
  void relier();  // lecture_ and rotations_ from ordres_ and ordreDe_
  void completer(Ordre& o) const;  // an identity order made explicit, or lengthened to the rows
  static void tourner(Ordre& o, int32_t debut, int32_t fin, int32_t delta);
  // The version is drawn when asked for after a change, not on each write.
  mutable uint64_t version_ = 0;
  mutable bool touched_ = false;
  static uint64_t newVersion();
  static uint64_t newId();
  uint64_t id_ = newId();
  // The journal: rows written, in order, from absolute position journalStart_
  // (older entries are dropped). Repeats of the rows written just before are
  // left out while no mark was taken after them.
  struct Entree {
    int32_t ligne = 0;  // the row written, or the first row moved
    int32_t fin = 0;    // a move: the last row moved
    int32_t delta = 0;  // a move: by how many rows; 0: a row written
    int32_t derniere = 0;
  };
  std::vector<Entree> journal_;
  uint64_t journalStart_ = 0;
  mutable uint64_t markedUpTo_ = 0;  // the journal's length at the last mark()
  void touch(int32_t row);
  void journaliser(const Entree& e);
  // The whole table changed: marks taken before this are of no use.
  void touchAll();
  void forget();
};

// Texts kept per row beside the song table (the velocities screen's marks),
// index by row. Changes are counted as the table counts them: reading
// through a const reference never counts, writable access does (a
// reference kept and written later must be taken again). So a reader that
// compares or copies the whole list can skip it while version() is the same.
class TextesParLigne {
 public:
  using Lignes = std::vector<std::string>;
  TextesParLigne() = default;
  TextesParLigne(const TextesParLigne& o) : lignes_(o.lignes_) {}
  TextesParLigne(TextesParLigne&& o) noexcept : lignes_(std::move(o.lignes_)) { o.touched_ = true; }
  TextesParLigne& operator=(TextesParLigne&& o) noexcept {
    if (this != &o) {
      ecrire() = std::move(o.lignes_);
      o.touched_ = true;
    }
    return *this;
  }
  TextesParLigne& operator=(const TextesParLigne& o) {
    if (this != &o) ecrire() = o.lignes_;
    return *this;
  }
  TextesParLigne& operator=(const Lignes& lignes) {
    ecrire() = lignes;
    return *this;
  }

  size_t size() const { return lignes_.size(); }
  bool empty() const { return lignes_.empty(); }
  const std::string& operator[](size_t i) const { return lignes_[i]; }
  std::string& operator[](size_t i) { return ecrire()[i]; }
  const std::string& at(size_t i) const { return lignes_.at(i); }
  std::string& at(size_t i) { return ecrire().at(i); }
  Lignes::const_iterator begin() const { return lignes_.begin(); }
  Lignes::const_iterator end() const { return lignes_.end(); }
  void resize(size_t n) {
    if (n != lignes_.size()) ecrire().resize(n);
  }
  void assign(size_t n, const std::string& texte) { ecrire().assign(n, texte); }
  void clear() { ecrire().clear(); }
  // The whole list, for reading.
  const Lignes& lignes() const { return lignes_; }

  // Changes so far: equal versions mean the list was not written in between.
  uint64_t version() const;

 private:
  Lignes lignes_;
  mutable uint64_t version_ = 0;
  mutable bool touched_ = true;
  Lignes& ecrire() {
    touched_ = true;
    return lignes_;
  }
};

// Rows of the song table sorted into kinds (bar lines, track starts...), with
// counts and nearest-row searches in O(log rows), so that a cursor move does
// not read the table from the top. Up to 8 kinds, one bit each of what
// `classify` says of a row. refresh() brings the index in line with the
// table: it reads only the rows written since the last refresh (the table's
// journal), or every row when the table cannot tell or is far behind (another
// table, a resize, a large change). Rows 1..upperRow() are indexed; row 0
// (the headers) is none of the kinds. A move of rows in the journal is
// followed in about upperRow() / 64 steps when the index was told which
// columns its classifier reads; else the table is read again.
class RowIndex {
 public:
  using Classifier = uint8_t (*)(const TableGrille& t, int32_t row);
  // `sortesColonne0`: the kinds read from column 0 alone (they stay when
  // rows move); the others are read from columns 1..derniereColonneLue
  // alone. -1: unknown, every move of rows reads the table again.
  RowIndex(Classifier classify, int kinds, uint8_t sortesColonne0 = 0, int derniereColonneLue = -1);

  void refresh(const TableGrille& t);

  // Rows of kind `kind` in first..last.
  int32_t count(int kind, int32_t first, int32_t last) const;
  // The last row of kind `kind` at or before `row`; 0 when none.
  int32_t lastAtOrBefore(int kind, int32_t row) const;
  // The first row of kind `kind` at or after `row`; 0 when none.
  int32_t firstAtOrAfter(int kind, int32_t row) const;
  bool is(int kind, int32_t row) const {
    return kind >= 0 && kind < kinds_ && row >= 1 && row <= rows_ &&
           (bits_[static_cast<size_t>(kind)][static_cast<size_t>(row) / 64] >> (row % 64) & 1) != 0;
  }
  // Whole-table readings so far (for tests and benchmarks).
  int64_t rebuilds() const { return rebuilds_; }

 private:
  Classifier classify_;
  int kinds_;
  uint8_t sortesColonne0_;
  int derniereColonneLue_;
  int32_t rows_ = 0;
  bool built_ = false;
  TableGrille::Mark mark_{};
  int64_t rebuilds_ = 0;
  // Per kind: one bit a row (bit r % 64 of word r / 64); the rows of the
  // kind in each group of kMotsGroupe words, and their sums (Fenwick, group g
  // at g + 1). A move of rows recounts a group from the few rows that enter
  // and leave it, not word by word.
  static constexpr size_t kMotsGroupe = 8;
  std::vector<std::vector<uint64_t>> bits_;
  std::vector<std::vector<int32_t>> groupes_;
  std::vector<std::vector<int32_t>> trees_;
  int32_t prefix(int kind, int32_t row) const;  // rows of the kind in 1..row
  int32_t kth(int kind, int32_t k) const;       // the k-th row of the kind (k >= 1)
  uint8_t kindsOf(int32_t row) const;
  void rebuild(const TableGrille& t);
  void update(int32_t row, uint8_t bits);
  // Follows a move of rows; false when it cannot.
  bool decaler(const TableGrille& t, const TableGrille::Decalage& d);
  void construireArbre(int kind);
};

// Grows the table so that `rowsNeeded` rows (plus the loaders' margin of
// 3000) fit: `paliers` is raised step by step until paliers × 15000 − 3000
// covers the rows, and the table is never made smaller than it is.
void AssurerCapacite(TableGrille& table, int& paliers, int rowsNeeded);

struct TempoLocalEntry {
  int mesure = 0;
  int tempo = 0;
  int rampe = 0;
};

// The event list: parallel arrays, index from 1.
struct ListeEvenements {
  std::vector<int32_t> TypeEvenement, PisteEvenement, HauteurEvenement, VelociteEvenement,
      DureeEvenement, TempoEvenement;
  std::array<int32_t, 129> FinPiste{};  // each track's last event
  int count() const { return TypeEvenement.empty() ? 0 : static_cast<int>(TypeEvenement.size()) - 1; }
  void clear() { *this = ListeEvenements{}; }
  void resize(int n) {
    for (auto* v : {&TypeEvenement, &PisteEvenement, &HauteurEvenement, &VelociteEvenement,
                    &DureeEvenement, &TempoEvenement})
      v->assign(static_cast<size_t>(n) + 1, 0);
  }
};

// The route unfolded into one event list (for the MIDI export): entries 1 ..
// NbreEvenementsDeveloppes, each copied from table row LigneDeveloppe.
struct EvenementsDeveloppes {
  std::vector<std::string> TypeDeveloppe;
  std::vector<int32_t> PisteDeveloppe, HauteurDeveloppe, VelociteDeveloppe, DureeDeveloppe, ParamDeveloppe,
      TempoDeveloppe, LigneDeveloppe;
  int32_t NbreEvenementsDeveloppes = 0;
};

struct ReglagesEcoutePiste {
  int canal = 1;
  int veloOffset = 0;
  int transposition = 0;
  int programme = 1;
  bool muet = false;
};

struct Song {
  Song();

  TableGrille table{TableGrille::kInitialUpper, 5};
  int NbreColonnes = 4;
  int NbreLignes = 0;
  int LigneCurseur = 0;
  int LigneCourante = 0;
  int ColonneCurseur = 0;
  int PaliersCapacite = 1;

  // ValeursDurees[row][column], both from 1: row 1 the note values in ticks,
  // row 2 the staccato lengths offered, row 3 the staccato length chosen.
  std::array<std::array<int32_t, 10>, 4> ValeursDurees{};
  void resetValeursDurees();

  std::vector<TempoLocalEntry> TempoLocal;  // index from 1; entry 0 unused
  void resetTempoLocal();                   // entry 1 = bar 1, tempo 120, ramp 0
  void emptyTempoLocal();                   // the way back from the durations screen

  ListeEvenements evenements;
  std::vector<ReglagesEcoutePiste> ReglagesEcoute;  // per track, index from 1

  std::vector<std::string> ListeParcours;  // 1..2000
  std::vector<int32_t> DebutPhrases;       // 1..2000
  int NbreParcours = 0;
  void clearRoute();
  // The route unfolded
  EvenementsDeveloppes ListeDeveloppee;

  TextesParLigne MarquesLigne;  // per row, beside the table

  int NbrePistes = 0;
  int PisteCourante = 0;
  int PisteReference = 0;
  int TempoGeneral = kDefaultTempo;
  int NumeroMesure = 0;
  int NumeroPhrase = 0;
  std::string TitreChanson, AuteurChanson;

  bool Modifie = false;  // the work was changed since it was last saved

  // Kinds of rows the work grid, the position label and the undo look for
  // ("spaces" are blanks, ' '):
  enum RowKind {
    kBarLine,          // column 1 begins with "!" after its leading spaces
    kTrackStart,       // column 1 is "P", spaces around it ignored
    kTrackStartExact,  // column 1 is "P" exactly
    kBarEvent,         // column 2 begins with "F1E" after its leading spaces (velocities layout)
    kPhraseStart,      // column 2 is "FR" or "fs" exactly (velocities layout)
    kNotNumbered,      // column 0 is not the row's number
    kNoteNumber,       // column 1 reads as a number from 1 to 126 (a note, durations layout)
    kNoteEvent,        // column 2 is "FM", "FM+", "FA" or "FA+", spaces around ignored (velocities layout)
    kRowKinds
  };
  // Those rows, brought up to date with the table.
  const RowIndex& rowKinds() const {
    rowKinds_.refresh(table);
    return rowKinds_;
  }

 private:
  static uint8_t classifyRow(const TableGrille& t, int32_t row);
  mutable RowIndex rowKinds_{classifyRow, kRowKinds, 1 << kNotNumbered, 2};  // columns 0..2
};

}  // namespace tl
