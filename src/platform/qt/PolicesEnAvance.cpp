/*
 * Runs fontconfig's FcInit on a thread that attendre, or else the destructor, joins once.
 */
#include "platform/qt/PolicesEnAvance.h"

#include <fontconfig/fontconfig.h>

namespace plat {

PolicesEnAvance::PolicesEnAvance() : lecture_([] { FcInit(); }) {}

PolicesEnAvance::~PolicesEnAvance() { attendre(); }

void PolicesEnAvance::attendre() {
  if (lecture_.joinable()) lecture_.join();
}

}  // namespace plat
