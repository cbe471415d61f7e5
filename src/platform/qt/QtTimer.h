// The real 4 ms tick and monotonic clock.
#pragma once
#include <QElapsedTimer>
#include <QTimer>

#include "platform/Devices.h"

namespace plat {

class SteadyClock : public Clock {
 public:
  SteadyClock() { t_.start(); }
  int64_t nowMs() const override { return t_.elapsed(); }

 private:
  QElapsedTimer t_;  // monotonic
};

class QtTimer : public Timer {
 public:
  QtTimer() {
    t_.setTimerType(Qt::PreciseTimer);
    t_.setInterval(4);
    QObject::connect(&t_, &QTimer::timeout, [this] {
      if (onTick) onTick();
    });
  }
  void setEnabled(bool on) override {
    if (on && !t_.isActive()) t_.start();
    if (!on) t_.stop();
  }
  bool enabled() const override { return t_.isActive(); }
  void setIntervalMs(int ms) override { t_.setInterval(ms); }

 private:
  QTimer t_;
};

}  // namespace plat
