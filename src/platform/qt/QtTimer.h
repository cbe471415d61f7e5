// The real 4 ms tick and monotonic clock.
#pragma once
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include "platform/Devices.h"

namespace plat {

// Milliseconds rounded to the nearest: a tick re-armed for the time left then
// comes within half a millisecond (plus the system's wake-up delay) of its
// due time, where truncated readings would make it up to a whole one late.
class SteadyClock : public Clock {
 public:
  SteadyClock() { t_.start(); }
  int64_t nowMs() const override { return (t_.nsecsElapsed() + 500'000) / 1'000'000; }
  // The same time to the nanosecond, in milliseconds.
  double nowMsExact() const override { return static_cast<double>(t_.nsecsElapsed()) / 1e6; }

 private:
  QElapsedTimer t_;  // monotonic
};

// Ticks that come while a spoken segment plays wait for its end: one tick is
// then raised (the tick measures time on the clock, so none is lost).
class QtTimer : public Timer {
 public:
  explicit QtTimer(EventHold& hold) : hold_(hold) {
    t_.setTimerType(Qt::PreciseTimer);
    t_.setInterval(4);
    QObject::connect(&t_, &QTimer::timeout, [this] { raise(); });
  }
  ~QtTimer() override { hold_.forget(this); }
  QtTimer(const QtTimer&) = delete;
  QtTimer& operator=(const QtTimer&) = delete;

  void setEnabled(bool on) override {
    if (on && !t_.isActive()) t_.start();
    if (!on) t_.stop();
  }
  bool enabled() const override { return t_.isActive(); }
  // Re-arming a running timer counts the new wait from now.
  void setIntervalMs(int ms) override {
    if (ms != t_.interval()) t_.setInterval(ms);
  }

 private:
  void raise() {
    if (hold_.held()) {
      hold_.resumeLater(this, [this] {
        QMetaObject::invokeMethod(&t_, [this] {
          if (t_.isActive()) raise();
        }, Qt::QueuedConnection);
      });
      return;
    }
    if (onTick) onTick();
  }

  EventHold& hold_;
  QTimer t_;
};

}  // namespace plat
