#include "common/Song.h"

#include <algorithm>
#include <atomic>

namespace tl {

namespace {
const std::string kEmpty;
std::atomic<uint64_t> versions{0};
}  // namespace

void TableGrille::touch() { version_ = versions.fetch_add(1, std::memory_order_relaxed) + 1; }

void TableGrille::create(int upperRow, int columns) {
  touch();
  upper_ = std::max(upperRow, 0);
  cols_ = std::max(columns, 1);
  cells_.clear();
  cells_.shrink_to_fit();
  cells_.resize(static_cast<size_t>(upper_ + 1) * cols_);
}

void TableGrille::growTo(int upperRow) {
  if (upperRow <= upper_) return;
  touch();
  cells_.resize(static_cast<size_t>(upperRow + 1) * cols_);
  upper_ = upperRow;
}

void TableGrille::setColumns(int columns) {
  columns = std::max(columns, 1);
  if (columns == cols_) return;
  touch();
  std::vector<std::string> next(static_cast<size_t>(upper_ + 1) * columns);
  int common = std::min(columns, cols_);
  for (int r = 0; r <= upper_; ++r)
    for (int c = 0; c < common; ++c)
      next[static_cast<size_t>(r) * columns + c] = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
  cells_ = std::move(next);
  cols_ = columns;
}

const std::string& TableGrille::get(int row, int col) const {
  return valid(row, col) ? cell(row, col) : kEmpty;
}

void TableGrille::set(int row, int col, std::string value) {
  if (valid(row, col)) {
    touch();
    cells_[static_cast<size_t>(row) * cols_ + col] = std::move(value);
  }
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
