// An ALSA sequencer port played through a client and a queue of our own, so
// that the players' notes leave on their due time however late the
// user-interface thread wakes up. The application's clock (ms) is mapped to
// the queue's real time; a scheduled message goes out stamped with it, one
// sent at once (the echo of the MIDI keyboard, auditions) goes out directly.
// A cancel removes from the queue what was stamped after its time and puts
// the releases back at that time, as the built-in synthesizer's queue does.
//
// The port itself is still found through RtMidi's list (SystemMidiOut), so
// the numbering of the devices is RtMidi's; only the address at the end of
// its name ("Client:Port 128:0") is read here. When our client or its queue
// cannot be had (no /dev/snd/seq, any error), `open` gives null and the
// caller plays the port through RtMidi at once, as before.
//
// The libasound calls sit behind `SeqDevice`, so that everything else here
// runs in the tests with a fake of it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// A port's place on the sequencer.
struct SeqAddress {
  int client = -1;
  int port = -1;
  bool operator==(const SeqAddress&) const = default;
};

// The address RtMidi puts at the end of an ALSA port's name; none when the
// name does not end with one.
std::optional<SeqAddress> seqAddressOfPortName(const std::string& name);

// A short message as a sequencer event. `value` is the controller's,
// program's, pressure's or pitch bend's (-8192..8191) value; `note` and
// `velocity` the note's.
struct SeqEvent {
  enum class Type {
    None,
    NoteOn,
    NoteOff,
    KeyPressure,
    Controller,
    Program,
    ChannelPressure,
    PitchBend,
    TuneRequest,
    Clock,
    Start,
    Continue,
    Stop,
    Sensing,
    Reset
  };
  Type type = Type::None;
  int channel = 0;
  int note = 0;
  int velocity = 0;
  int param = 0;  // the controller's number
  int value = 0;
  bool operator==(const SeqEvent&) const = default;
};

// The event for a message word (status | data1 << 8 | data2 << 16); None
// for what is not a whole short message (a data byte, a system message that
// needs data of its own).
SeqEvent seqEventFor(uint32_t word);

// A time on the queue's real-time clock.
struct SeqTime {
  int64_t sec = 0;
  int64_t nsec = 0;
  bool operator==(const SeqTime&) const = default;
  double ms() const { return static_cast<double>(sec) * 1e3 + static_cast<double>(nsec) / 1e6; }
};

// The application's clock on the queue: the queue time of a clock time is
// the clock time less the clock time of the queue's start. Never before the
// queue's start.
class SeqClock {
 public:
  // The clock read at the moment the queue read `queueNow`.
  void sync(double clockMs, SeqTime queueNow) { originMs_ = clockMs - queueNow.ms(); }
  SeqTime at(double clockMs) const;

 private:
  double originMs_ = 0;
};

// The sequencer as AlsaSeqOut uses it: libasound's (`alsaSeqDevice`) or a
// fake in the tests.
class SeqDevice {
 public:
  virtual ~SeqDevice() = default;
  // Our client, its output port connected to `to`, and a queue of ours that
  // runs. False when any of them fails, nothing left open.
  virtual bool open(SeqAddress to) = 0;
  // The queue's real time now; none when it cannot be read.
  virtual std::optional<SeqTime> queueTime() = 0;
  virtual bool sendNow(const SeqEvent& event) = 0;
  virtual bool sendAt(const SeqEvent& event, SeqTime at) = 0;
  // Removes what we queued for `from` or later.
  virtual bool removeFrom(SeqTime from) = 0;
  // Drops everything queued and lets the client go (safe when not open).
  virtual void close() = 0;
};

// The real sequencer. Opening it without /dev/snd/seq fails quietly.
std::unique_ptr<SeqDevice> alsaSeqDevice();

class AlsaSeqOut {
 public:
  // The port named `portName` (RtMidi's name) through our queue, or null
  // when the sequencer, the port's address or our queue cannot be had.
  // `now` is the application's clock in milliseconds.
  static std::unique_ptr<AlsaSeqOut> open(const std::string& portName, std::function<double()> now,
                                          std::unique_ptr<SeqDevice> device);
  ~AlsaSeqOut();

  // False when the sequencer refused the message.
  bool message(uint32_t word);
  bool schedule(uint32_t word, double dueMs);
  // What was queued for after `dueMs` is removed; the releases among it
  // (note-offs, pedals up, all notes off) go out at `dueMs`. A cancel in
  // the present reaches `kLateMs` back, to what the queue may not have
  // delivered yet, so that nothing due before the caller's silencing
  // follows it.
  void cancelAfter(double dueMs);

  // The queue time a cancel at `dueMs` cuts from, with the clock at `nowMs`
  // (removed: what is queued for that time or later).
  static double cancelFromMs(double dueMs, double nowMs);
  static constexpr double kLateMs = 5;

 private:
  AlsaSeqOut() = default;
  std::function<double()> now_;
  std::unique_ptr<SeqDevice> device_;
  SeqClock clock_;
  // What was queued and may not have been delivered yet, by due time.
  std::multimap<double, uint32_t> queued_;
};

}  // namespace plat
