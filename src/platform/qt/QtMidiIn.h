// The real MIDI input with its messages handed to the user-interface thread
// through Qt's event queue.
#pragma once
#include <QMetaObject>
#include <QObject>

#include "platform/SystemMidiIn.h"

namespace plat {

class QtMidiIn : public SystemMidiIn {
 public:
  // Build it on the user-interface thread: deliveries run there.
  explicit QtMidiIn(Options options = {}) : SystemMidiIn(options) {
    reveil = [this] { QMetaObject::invokeMethod(&relais_, [this] { livrer(); }, Qt::QueuedConnection); };
  }
  ~QtMidiIn() override {
    // The device thread must be gone before the relay it posts to.
    arreterPeripherique();
  }

 private:
  QObject relais_;
};

}  // namespace plat
