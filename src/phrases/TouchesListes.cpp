#include "phrases/TouchesListes.h"

#include "phrases/Phrases.h"

namespace phrases {

void TouchesListes::lstPisteKeyDown(int index, int keyCode, int shift) { (void)index, (void)keyCode, (void)shift; }

void TouchesListes::lstPisteKeyPress(int index, int keyAscii) { (void)index, (void)keyAscii; }

}  // namespace phrases
