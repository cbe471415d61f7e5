// Fake hardware services for tests: a recording MIDI output with scripted
// answers, a scripted MIDI input, a manual clock and timer, a silent wave
// player that records what it was asked to play.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Devices.h"
#include "platform/Pictures.h"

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
    // Each message stamped with the clock
    timed.push_back({clock ? clock->nowMs() : 0, decode(word)});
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

  // As an output that schedules: a message handed over with a due time is
  // recorded in `sent` at once and in `timed` at its due time, the time it
  // sounds; a cancel drops from `timed` what would start after it and moves
  // the releases to it, as the built-in synthesizer does.
  int lookAhead = 0;
  std::vector<int64_t> cancels;  // every cancel's time
  int lookAheadMs() const override { return lookAhead; }
  int scheduledMessage(uint32_t word, int64_t dueMs) override {
    const int r = shortMessage(word);
    timed.back().ms = dueMs;
    return r;
  }
  void cancelAfter(int64_t dueMs) override {
    cancels.push_back(dueMs);
    std::vector<Timed> kept;
    for (Timed t : timed) {
      if (t.ms > dueMs) {
        const uint32_t w = static_cast<uint32_t>(t.msg.status | t.msg.d1 << 8 | t.msg.d2 << 16);
        if (!isRelease(w)) continue;
        t.ms = dueMs;
      }
      kept.push_back(t);
    }
    timed = std::move(kept);
  }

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

// Pictures for the logic tests: a BMP or JPEG file answers its size from its
// header, as the Qt service does; a BMP shorter than its header says is
// corrupt on loading. `answers` overrides what a path gives (by the path as
// passed). writeBmp writes a plain 24-bit picture.
class FakePictures : public Pictures {
 public:
  std::map<std::string, PictureInfo> answers;
  std::vector<std::string> loaded;  // every load, in order
  std::vector<std::string> kept;    // the last keep
  std::vector<std::string> families{"DejaVu Sans", "Liberation Mono", "Courier New", "Liberation Serif"};

  PictureInfo size(const std::string& path) override { return lire(path, false); }
  PictureInfo load(const std::string& path) override {
    loaded.push_back(path);
    return lire(path, true);
  }
  void keep(const std::vector<std::string>& paths) override { kept = paths; }
  std::vector<std::string> fontFamilies() override { return families; }

  static void writeBmp(const std::filesystem::path& path, int width, int height) {
    const uint32_t ligne = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t donnees = ligne * static_cast<uint32_t>(height);
    std::string b = "BM";
    auto u32 = [&b](uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&b](uint16_t v) {
      b.push_back(static_cast<char>(v & 0xFF));
      b.push_back(static_cast<char>(v >> 8));
    };
    u32(54 + donnees);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(donnees);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    b.append(donnees, '\xFF');
    std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  }

 private:
  static PictureInfo probleme(PictureProblem p, const char* reason) {
    PictureInfo i;
    i.problem = p;
    i.reason = reason;
    return i;
  }
  static uint32_t le(const std::string& s, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
  }
  static uint32_t be(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
  }
  PictureInfo lire(const std::string& path, bool decoder) const {
    if (auto it = answers.find(path); it != answers.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) return probleme(PictureProblem::Missing, "fichier introuvable");
    // The head of the file is enough for the sizes (scanned pages run to
    // megabytes: reading them whole made the page tests slow).
    std::error_code ec;
    const uint64_t taille = std::filesystem::file_size(path, ec);
    std::string s(ec ? 0 : std::min<uint64_t>(taille, 64 * 1024), '\0');
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    s.resize(static_cast<size_t>(in.gcount()));
    PictureInfo i;
    if (s.size() >= 26 && s.compare(0, 2, "BM") == 0) {
      i.width = static_cast<int>(le(s, 18, 4));
      i.height = std::abs(static_cast<int>(le(s, 22, 4)));
      if (decoder && taille < le(s, 10, 4) + (uint64_t{le(s, 28, 2)} * i.width + 31) / 32 * 4 * i.height)
        return probleme(PictureProblem::Corrupt, "image tronquée ou illisible");
    } else if (s.size() >= 4 && static_cast<uint8_t>(s[0]) == 0xFF && static_cast<uint8_t>(s[1]) == 0xD8) {
      for (size_t at = 2; at + 9 <= s.size() && static_cast<uint8_t>(s[at]) == 0xFF;) {
        const int m = static_cast<uint8_t>(s[at + 1]);
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
          i.height = static_cast<int>(be(s, at + 5));
          i.width = static_cast<int>(be(s, at + 7));
          break;
        }
        at += 2 + be(s, at + 2);
      }
    } else {
      return probleme(PictureProblem::NotBmpOrJpeg, "ni BMP ni JPEG");
    }
    if (i.width <= 0 || i.height <= 0) return probleme(PictureProblem::Corrupt, "image tronquée ou illisible");
    return i;
  }
};

}  // namespace plat
