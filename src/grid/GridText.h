// Bar labels as the work grid reads them.
#pragma once
#include <string>
#include <string_view>

#include "common/Numbers.h"
#include "common/Text.h"

namespace grid {

// The bar number of a bar label: with a score loaded the plain number;
// otherwise the number after the first "/", or the whole label without one.
inline int32_t numeroMesure(std::string_view label, bool partitionChargee) {
  if (!partitionChargee) {
    if (size_t p = label.find('/'); p != std::string_view::npos) label = label.substr(p + 1);
  }
  return tl::ValInt(label);
}

}  // namespace grid
