// Waiting in a window test for what the event loop brings (a paint, a
// deferred widget, a dialog closed): the events are processed until the
// condition holds, for as long as a very busy machine may need. A test then
// checks what happened, never how long it took.
#pragma once
#include <QElapsedTimer>
#include <QTest>

#include "support/AttenteFil.h"

namespace testing_support {

template <class Condition>
bool attendreQue(Condition&& condition, int limiteMs = kAttenteLongueMs) {
  QElapsedTimer depuis;
  depuis.start();
  while (!condition()) {
    if (depuis.elapsed() > limiteMs) return condition();
    QTest::qWait(5);
  }
  return true;
}

}  // namespace testing_support
