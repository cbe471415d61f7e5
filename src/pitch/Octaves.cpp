#include "pitch/TouchesKeyPC.h"

namespace pitch {

void TouchesKeyPC::entreeOctave(int& keyCode, int shift) { (void)keyCode, (void)shift; }
void TouchesKeyPC::octaveHautBas(int& keyCode, bool haut) { (void)keyCode, (void)haut; }
void TouchesKeyPC::demiTon(int& keyCode, int shift, bool plus) { (void)keyCode, (void)shift, (void)plus; }

}  // namespace pitch
