// Insertion of another velocity work file at the cursor ("I").
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class InsertionWek {
 public:
  explicit InsertionWek(Velocites& v) : v_(v) {}
  InsertionWek(const InsertionWek&) = delete;
  InsertionWek& operator=(const InsertionWek&) = delete;

  // The open dialog, then the file's rows at the cursor.
  void insererWek();

 private:
  Velocites& v_;
};

}  // namespace velocities
