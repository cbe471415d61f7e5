#include "platform/Keys.h"

namespace plat {

KeyCodes translateKey(const KeyInput& in) {
  KeyCodes k;
  (void)in;
  return k;
}

}  // namespace plat
