#include "durations/PortDurees.h"

#include <algorithm>

#include "app/Context.h"
#include "durations/Durees.h"

namespace durations {

std::string PortDurees::NbreMesures() { return durees_.mesures.NbreMesures(app_.song, app_.screen.EcranCourant); }

bool PortDurees::nomMesure(int32_t k, std::string& label) {
  const BarNumbering& m = durees_.mesures;
  const std::vector<std::string>& noms = app_.PartitionChargee ? m.NomsMesuresPartition : m.NomsMesures;
  const size_t i = static_cast<size_t>(std::max<int32_t>(0, k));
  if (i >= noms.size()) return false;
  label = noms[i];
  return true;
}

}  // namespace durations
