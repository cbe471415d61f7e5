#include "pitch/TouchesKeyPC.h"

namespace pitch {

bool TouchesKeyPC::debutAccord(int& keyCode, int shift) {
  (void)keyCode, (void)shift;
  return false;
}
void TouchesKeyPC::fermerAccord() {}
void TouchesKeyPC::F11Accord() {}
void TouchesKeyPC::retirerDeAccord() {}
void TouchesKeyPC::accordSuivant() {}
void TouchesKeyPC::dernierAccordPiste() {}
void TouchesKeyPC::entreeAccords() {}

}  // namespace pitch
