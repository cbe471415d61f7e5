// Fake hardware services for tests: a recording MIDI output with scripted
// answers, a scripted MIDI input, a manual clock and timer, a silent wave
// player that records what it was asked to play.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Devices.h"

namespace plat {

class RecordingMidiOut : public MidiOutBackend {
 public:
  std::vector<std::string> names{"Fake Synth"};
  std::vector<uint32_t> sent;  // every word passed to the device, answered or not
  std::deque<int> answers;     // answers to the next sends; empty: 0
  int alwaysAnswer = 0;        // the answer once `answers` is empty
  int openAnswer = 0;
  int opens = 0, closes = 0;
  int openedDevice = -2;
  bool open_ = false;

  int deviceCount() override { return static_cast<int>(names.size()); }
  std::string deviceName(int d) override {
    return d >= 0 && d < deviceCount() ? names[static_cast<size_t>(d)] : std::string();
  }
  int open(int device) override {
    ++opens;
    openedDevice = device;
    if (openAnswer == 0) open_ = true;
    return openAnswer;
  }
  int shortMessage(uint32_t word) override {
    sent.push_back(word);
    // --- p-player: each message stamped with the clock ---
    timed.push_back({clock ? clock->nowMs() : 0, decode(word)});
    // --- end p-player ---
    if (!answers.empty()) {
      int a = answers.front();
      answers.pop_front();
      return a;
    }
    return alwaysAnswer;
  }
  int close() override {
    ++closes;
    open_ = false;
    return 0;
  }
  bool isOpen() const override { return open_; }

  // The messages sent as (status, data1, data2).
  struct Msg {
    int status, d1, d2;
    bool operator==(const Msg&) const = default;
  };
  std::vector<Msg> messages() const {
    std::vector<Msg> out;
    for (uint32_t w : sent)
      out.push_back({static_cast<int>(w & 0xFF), static_cast<int>((w >> 8) & 0xFF),
                     static_cast<int>((w >> 16) & 0xFF)});
    return out;
  }
  // --- p-player: each message stamped with the clock ---
  // The clock that stamps the messages (none: time 0), and every message
  // passed to the device with the time it was sent, kept apart from `sent`.
  const Clock* clock = nullptr;
  struct Timed {
    int64_t ms;
    Msg msg;
    bool operator==(const Timed&) const = default;
  };
  std::vector<Timed> timed;
  static Msg decode(uint32_t w) {
    return {static_cast<int>(w & 0xFF), static_cast<int>((w >> 8) & 0xFF), static_cast<int>((w >> 16) & 0xFF)};
  }
  // --- end p-player ---
};

class ScriptedMidiIn : public MidiInBackend {
 public:
  std::vector<std::string> names;
  int current = 0;
  int state_ = 0;
  int deviceCount() override { return static_cast<int>(names.size()); }
  std::string deviceName(int d) override {
    return d >= 0 && d < deviceCount() ? names[static_cast<size_t>(d)] : std::string();
  }
  int currentDevice() const override { return current; }
  void setCurrentDevice(int d) override { current = d; }
  int state() const override { return state_; }
  bool open() override {
    if (names.empty()) return false;
    state_ = 1;
    return true;
  }
  bool start() override {
    if (state_ < 1) return false;
    state_ = 2;
    return true;
  }
  void stop() override {
    if (state_ == 2) state_ = 1;
  }
  void close() override { state_ = 0; }
  // Delivers a message as the device would.
  void deliver(int status, int d1, int d2) {
    if (state_ == 2 && onMessage) onMessage(status, d1, d2);
  }
};

class ManualClock : public Clock {
 public:
  int64_t now = 0;
  int64_t nowMs() const override { return now; }
};

// A timer driven by hand: `tick()` advances the clock by the interval last
// asked for and raises one tick when enabled; `tickAfter()` stands for a
// system that raises it after some other time.
class ManualTimer : public Timer {
 public:
  explicit ManualTimer(ManualClock* clock = nullptr) : clock_(clock) {}
  bool on = false;
  int interval = 4;
  void setEnabled(bool e) override { on = e; }
  bool enabled() const override { return on; }
  void setIntervalMs(int ms) override { interval = ms; }
  void tick() { tickAfter(interval); }
  void tickAfter(int ms) {
    if (clock_) clock_->now += ms;
    if (on && onTick) onTick();
  }

 private:
  ManualClock* clock_;
};

class SilentWavePlayer : public WavePlayer {
 public:
  std::vector<std::pair<int, int>> played;
  std::string path;
  bool opened = false;
  bool failOpen = false;
  bool open(const std::string& p) override {
    if (failOpen) return false;
    path = p;
    opened = true;
    return true;
  }
  bool isOpen() const override { return opened; }
  void play(int from, int to) override {
    if (opened) played.emplace_back(from, to);
  }
  void close() override { opened = false; }
};

}  // namespace plat
