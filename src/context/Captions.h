// The texts of the re-captioning (src/app/Traduire.cpp) that a screen's own
// builder shows too, so that a screen built and a screen re-captioned read
// the same. The application installs it in src/app/Wiring.cpp.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace app {

class Texts;

class Captions {
 public:
  virtual ~Captions() = default;
  // Header texts of the work grid on a screen, as (column, text) pairs.
  virtual std::vector<std::pair<int, std::string>> entetesGrilleEcran(const Texts& t, int ecran) const = 0;
  // The key help of the velocities grid (lblLabel(0) of the velocities screen).
  virtual std::string aideVelocites(const Texts& t) const = 0;
};

}  // namespace app
