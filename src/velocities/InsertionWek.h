// Insertion of another velocity work file at the cursor ("I"): the first I
// explains and arms the command, the second inserts the file's rows at the
// cursor row. The file is read whole before the table changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "velocities/FichierWek.h"

namespace app {
class Context;
}

namespace velocities {

class Velocites;

// The message of a *.Wek at `chemin` that was not read: the file error, or
// what was wrong with its content and that the work in hand has not changed.
void direLectureWekRefusee(app::Context& a, const std::string& chemin, const LectureWek& r);

class InsertionWek {
 public:
  explicit InsertionWek(Velocites& v) : v_(v) {}
  InsertionWek(const InsertionWek&) = delete;
  InsertionWek& operator=(const InsertionWek&) = delete;

  // "I": the first arms the command; the second asks about a gradual change
  // crossing the cursor row, shows the open dialog and inserts the file's
  // rows there.
  void insererWek();

 private:
  Velocites& v_;

  // The gradual change that crosses row `ligne` becomes plain "0" values.
  void supprimerGraduelle(int32_t ligne);
  // The rows read go in at `ligne`; the rows there move down with their
  // references.
  void placer(int32_t ligne, std::vector<LigneWek>& bloc);
  // The note-offs of the whole table: the first and last faulty rows
  // (0 when none).
  std::pair<int32_t, int32_t> noteOffsIncorrects() const;
};

}  // namespace velocities
