// The durations subsystem as the work grid reaches it: the bar count and the
// bar labels of the numbering. The duration keys and commands join here as
// the durations screen is built; until then they keep the grid's defaults.
#pragma once
#include <cstdint>
#include <string>

#include "grid/Ports.h"

namespace app {
class Context;
}

namespace durations {

class Durees;

class PortDurees : public grid::DurationsPort {
 public:
  PortDurees(app::Context& app, Durees& durees) : app_(app), durees_(durees) {}

  std::string NbreMesures() override;
  bool nomMesure(int32_t k, std::string& label) override;

 private:
  app::Context& app_;
  Durees& durees_;
};

}  // namespace durations
