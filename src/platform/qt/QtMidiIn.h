// The real MIDI input with its messages handed to the user-interface thread
// through Qt's event queue; they wait while a spoken segment plays (`hold`).
#pragma once
#include <QMetaObject>
#include <QObject>

#include "platform/SystemMidiIn.h"

namespace plat {

class QtMidiIn : public SystemMidiIn {
 public:
  // Build it on the user-interface thread: deliveries run there.
  explicit QtMidiIn(EventHold& hold, Options options = {}) : SystemMidiIn(options, &hold) {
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
