// The song in hand: the song table and everything kept beside it. One Song
// object lives in the application; opening a file builds a new one and swaps
// it in only once the whole file was read.
#pragma once
#include <array>
#include <cstdint>
#include <string>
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
// A wait in ms for `ticks` at `tempo` quarter notes a minute.
inline int64_t ticksToMs(int64_t ticks, int tempo) { return tempo > 0 ? ticks * 250 / tempo : 0; }

// The song table: text cells addressed (row, column). Row 0 holds no data;
// rows 1..NbreLignes are used.
class TableGrille {
 public:
  static constexpr int kInitialUpper = 80000;
  static constexpr int kStep = 15000;

  TableGrille() = default;
  TableGrille(int upperRow, int columns) { create(upperRow, columns); }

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
    touch();
    return cells_[static_cast<size_t>(row) * cols_ + col];
  }
  const std::string& cell(int row, int col) const {
    return cells_[static_cast<size_t>(row) * cols_ + col];
  }

  // Changes so far: a number that no other table state has had. Equal
  // versions mean the table was not touched in between (writable access
  // counts as a touch), so checks over the whole table can be skipped.
  uint64_t version() const { return version_; }

 private:
  int upper_ = -1;
  int cols_ = 0;
  std::vector<std::string> cells_;
  uint64_t version_ = 0;
  void touch();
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

  std::vector<std::string> MarquesLigne;  // per row, beside the table

  int NbrePistes = 0;
  int PisteCourante = 0;
  int PisteReference = 0;
  int TempoGeneral = kDefaultTempo;
  int NumeroMesure = 0;
  int NumeroPhrase = 0;
  std::string TitreChanson, AuteurChanson;

  bool Modifie = false;  // the work was changed since it was last saved
};

}  // namespace tl
