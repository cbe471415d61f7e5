// Qt key events to the codes the key handlers take.
#pragma once
#include <QKeyEvent>

#include "platform/Keys.h"

namespace plat {

inline KeyInput keyInputFrom(const QKeyEvent* e, bool release) {
  KeyInput in;
  in.key = e->key();
  in.text = e->text().toStdString();
  in.modifiers = static_cast<int>(e->modifiers());
  in.nativeScanCode = e->nativeScanCode();
  in.isAutoRepeat = e->isAutoRepeat();
  in.release = release;
  return in;
}

inline KeyCodes keyCodesFrom(const QKeyEvent* e, bool release) { return translateKey(keyInputFrom(e, release)); }

}  // namespace plat
