// Hardware services: MIDI out and in, the 4 ms timer with its monotonic
// clock, and the wave player of spoken names. Each has a fake for tests
// (platform/Fakes.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// A message that ends something: a note-off (or a note-on at velocity 0),
// a pedal let up (sustain, sostenuto, soft below 64), all sound or all notes
// off. What a cancelled queue still plays.
inline bool isRelease(uint32_t word) {
  const uint32_t kind = word & 0xF0, d1 = (word >> 8) & 0x7F, d2 = (word >> 16) & 0x7F;
  if (kind == 0x80) return true;
  if (kind == 0x90) return d2 == 0;
  if (kind == 0xB0) return ((d1 == 64 || d1 == 66 || d1 == 67) && d2 < 64) || d1 == 120 || d1 == 123;
  return false;
}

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

  // Outputs that schedule: how far ahead of its due time (clock
  // milliseconds) a message may be handed over; 0 for an output that plays
  // what it gets at once (then the players send on their due time).
  virtual int lookAheadMs() const { return 0; }
  // A message that sounds at `dueMs` on the application's clock. An output
  // that does not schedule plays it at once.
  virtual int scheduledMessage(uint32_t word, int64_t dueMs) {
    (void)dueMs;
    return shortMessage(word);
  }
  // Forgets what is queued to sound after `dueMs`: the notes and controls
  // that would start something are dropped, the releases (note-offs, pedals
  // up, all notes off) sound at `dueMs`, so that no note is left hanging.
  virtual void cancelAfter(int64_t dueMs) { (void)dueMs; }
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
  // The same time with its fraction of a millisecond (safe from any thread
  // for the real clock).
  virtual double nowMsExact() const { return static_cast<double>(nowMs()); }
};

// The 4 ms tick. The owner sets `onTick`; ticks come on the user-interface thread.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setEnabled(bool on) = 0;
  virtual bool enabled() const = 0;
  // The wait before the next tick, counted from now when the timer is on;
  // later ticks keep it until it is set again.
  virtual void setIntervalMs(int ms) = 0;
  std::function<void()> onTick;
};

// While a spoken segment plays, the user-interface thread waits for it in a
// nested event loop; the tick and MIDI input are held meanwhile. A source
// that finds the hold on asks to be resumed; when the last hold ends, the
// sources resume in the order they were held (each posts its delivery, so
// it runs after the handler that played the segment).
class EventHold {
 public:
  bool held() const { return depth_ > 0; }
  void hold() { ++depth_; }
  void release() {
    if (depth_ == 0 || --depth_ > 0) return;
    Waiting waiting;
    waiting.swap(waiting_);
    for (auto& w : waiting)
      if (w.second) w.second();
  }
  // `resume` runs when the hold ends; a source already waiting keeps its place.
  void resumeLater(const void* source, std::function<void()> resume) {
    for (const auto& w : waiting_)
      if (w.first == source) return;
    waiting_.emplace_back(source, std::move(resume));
  }
  // A source that goes away before the hold ends.
  void forget(const void* source) {
    std::erase_if(waiting_, [source](const auto& w) { return w.first == source; });
  }

  // Holds for the lifetime of the scope.
  class Scope {
   public:
    explicit Scope(EventHold& h) : h_(h) { h_.hold(); }
    ~Scope() { h_.release(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EventHold& h_;
  };

 private:
  using Waiting = std::vector<std::pair<const void*, std::function<void()>>>;
  int depth_ = 0;
  Waiting waiting_;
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
