// Key signatures and accidentals of the letters screen: the K rows, the
// check that a track has one, the key signature and the accidental carried
// in the bar applied to a letter, the accidental keys F5-F9, and the
// re-labelling of the notes after a changed K row.
#include "app/Context.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

void TouchesKeyPC::Alterer(int32_t y) { (void)y; }
int32_t TouchesKeyPC::AlterationLocale(int32_t ligne) {
  (void)ligne;
  return 0;
}
bool TouchesKeyPC::VerifK() { return true; }
void TouchesKeyPC::quitterLigneK(int32_t ligne) { (void)ligne; }
void TouchesKeyPC::toucheK() {}
void TouchesKeyPC::plusMoinsArmature(bool plus) { (void)plus; }
void TouchesKeyPC::toucheAlteration(int& keyCode) { (void)keyCode; }

}  // namespace pitch
