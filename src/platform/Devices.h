// Hardware services: MIDI out and in, the 4 ms timer with its monotonic
// clock, and the wave player of spoken names. Each has a fake for tests
// (platform/Fakes.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// MIDI output devices of the system, in a stable order: the built-in
// synthesizer first, then the ALSA sequencer ports. Results are the
// system's codes: 0 success, 67 device not ready, anything else an error.
class MidiOutBackend {
 public:
  virtual ~MidiOutBackend() = default;
  virtual int deviceCount() = 0;
  virtual std::string deviceName(int device) = 0;
  virtual int open(int device) = 0;          // closes nothing by itself
  virtual int shortMessage(uint32_t word) = 0;  // status | data1 << 8 | data2 << 16
  virtual int close() = 0;
  virtual bool isOpen() const = 0;
};

// MIDI input. Messages arrive on the user-interface thread, in order.
class MidiInBackend {
 public:
  virtual ~MidiInBackend() = default;
  virtual int deviceCount() = 0;
  virtual std::string deviceName(int device) = 0;
  virtual int currentDevice() const = 0;
  virtual void setCurrentDevice(int device) = 0;
  // 0 closed, 1 open, 2 started.
  virtual int state() const = 0;
  virtual bool open() = 0;
  virtual bool start() = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
  // status, data1, data2
  std::function<void(int, int, int)> onMessage;
};

// A monotonic clock in milliseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t nowMs() const = 0;
};

// The 4 ms tick. The owner sets `onTick`; ticks come on the user-interface thread.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setEnabled(bool on) = 0;
  virtual bool enabled() const = 0;
  virtual void setIntervalMs(int ms) = 0;
  std::function<void()> onTick;
};

// Plays millisecond ranges of one wave file; every play waits until done.
class WavePlayer {
 public:
  virtual ~WavePlayer() = default;
  virtual bool open(const std::string& path) = 0;
  virtual bool isOpen() const = 0;
  virtual void play(int fromMs, int toMs) = 0;
  virtual void close() = 0;
};

}  // namespace plat
