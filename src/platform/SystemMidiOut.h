// The real MIDI outputs: the built-in synthesizer (FluidSynth playing through
// a PulseAudio stream of ours, or else its own ALSA driver) first, so that
// stored device numbers stay stable, then the ALSA sequencer's output ports
// as RtMidi lists them (played through a queue of ours, AlsaSeqOut, when it
// can be had). A machine without sound devices lists fewer devices
// (possibly none); nothing here throws.
#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>

#include "platform/Devices.h"

class RtMidiOut;
struct _fluid_audio_driver_t;

namespace plat {

class AlsaSeqOut;
class FluidSynthCore;
class PulseStream;
class SynthQueue;

// The audio device's buffering: the device (the sound server) keeps
// `periods` periods of `periodSize` frames (at 44.1 kHz) in hand, its
// latency, and asks for at least a period at a time. Large enough that the
// players' sound never runs dry on a busy machine, where the sound server's
// threads and the synthesizer's wait for a processor (93 ms: 70 ms still ran
// dry now and then with twice as many jobs as processors).
//
// While a MIDI keyboard is listened to and no player has scheduled anything
// for a second, the keys' echo is all that plays: the device then keeps the
// echo's buffering (23 ms), short enough for a pianist. The server (with an
// adjusted latency) then takes 6 ms blocks and keeps 17 ms queued, room for
// a block it takes late together with the next; 6 periods of 128 frames
// (17 ms: the same blocks, 12 ms queued) ran dry several times a minute on
// PulseAudio's null sink. When it runs dry meanwhile (a busy machine; now
// and then on an idle one too), the echo's buffer takes one period more (29
// ms); when it runs dry again before it is calm, the buffer doubles, up to
// the players'; after `echoCalmMs` without running dry it halves back, down
// to where it started, so that a passing load does not leave the echo late.
// Without the echo's periods (0), or on FluidSynth's ALSA driver, the
// players' buffering holds throughout.
struct AudioBuffering {
  int periodSize = 256;
  int periods = 16;
  int echoPeriodSize = 256;
  int echoPeriods = 4;
  double echoCalmMs = 30000;
};

// The echo's buffering as the sound runs (AudioBuffering), chosen by the
// stream's thread after each render. The server often reports running dry
// twice within a few ms of one lapse (it runs dry again while it fills up
// after it): what it reports before the grown buffer has played twice
// over belongs to the lapse that grew it, and grows nothing more.
class EchoBuffering {
 public:
  // `msPerFrame`: a frame's length at the synthesizer's rate.
  EchoBuffering(const AudioBuffering& buffering, double msPerFrame);
  // The echo's periods from now on, or 0 for the players' buffering, from
  // whether the echo is all that plays and the server's count of the times
  // it ran dry.
  int update(double nowMs, bool echo, int underflows);
  int periods() const { return periods_; }
  // The times the echo's buffer grew, and shrank.
  int growths() const { return growths_; }
  int halvings() const { return halvings_; }

 private:
  AudioBuffering b_;
  double msPerFrame_;
  int periods_ = 0;
  int underflowsSeen_ = 0;
  int growths_ = 0, halvings_ = 0;
  // The last change, or the last time it ran dry; when the last grown
  // buffer has played twice over.
  double changedMs_ = 0;
  double settledMs_ = -std::numeric_limits<double>::infinity();
};

// A MIDI keyboard listened to: an input port of the sound module holds one
// while it is open (the piano screen, the pianist's recording, "Ecouter Midi
// In"). While any is held the built-in synthesizer keeps the echo's
// buffering (AudioBuffering).
class ClavierEcoute {
 public:
  ClavierEcoute();
  ~ClavierEcoute();
  ClavierEcoute(const ClavierEcoute&) = delete;
  ClavierEcoute& operator=(const ClavierEcoute&) = delete;
  // Any thread, the audio thread included.
  static bool actif();
};

// The built-in synthesizer: the rendering core playing through an audio
// driver, its messages started by the queue of timed messages.
class BuiltinSynth {
 public:
  ~BuiltinSynth();
  // A synthesizer that plays, or null when no soundfont or no audio device
  // can be opened. `now` is the application's clock in milliseconds.
  // `delivered`, for measurements, is the queue's `onDelivered`.
  static std::unique_ptr<BuiltinSynth> create(const std::string& soundfont, std::function<double()> now,
                                              AudioBuffering buffering = {},
                                              std::function<void(uint32_t, double, double)> delivered = {});
  std::string name() const { return name_; }
  // A message at once, or on its due time.
  void message(uint32_t word);
  void schedule(uint32_t word, double dueMs);
  void cancelAfter(double dueMs);
  void silence();
  SynthQueue& queue() { return *queue_; }

  // For measurements, on the PulseAudio stream (0 or -1 on another audio
  // driver), as the sound server answers when asked (PulseStream::inspect).
  struct OutputMeasure {
    // From a message's frame to its sound (what a key's echo waits, the
    // queue's own rounding aside).
    double latencyMs = 0;
    // The latency asked of the server and the one it gave.
    double askedMs = 0;
    double givenMs = 0;
    int underflows = -1;  // the times the server ran dry
    // The echo's periods now (0: the players' buffering) and the times its
    // buffer grew and halved so far.
    int echoPeriods = 0;
    int echoGrowths = 0;
    int echoHalvings = 0;
  };
  OutputMeasure measure();
  // The times the sound server ran dry, and the times it stood still itself
  // (PulseStream).
  int underflows();
  int serverStalls();

  // How long after the last message scheduled the echo's buffering may
  // come back.
  static constexpr double kPlayersQuietMs = 1000;

 private:
  BuiltinSynth() = default;
  static int render(void* self, int len, int nfx, float* fx[], int nout, float* out[]);
  // The PulseAudio stream's thread, after each render: the buffering for
  // what plays (see AudioBuffering). The stream comes from its thread:
  // `pulse_` is not set yet while the stream opens, nor any more while it
  // closes.
  void chooseBuffering(PulseStream& stream);
  std::unique_ptr<FluidSynthCore> core_;
  std::unique_ptr<SynthQueue> queue_;
  std::function<double()> now_;
  AudioBuffering buffering_;
  // The latest due time scheduled (any thread writes it).
  std::atomic<double> scheduledUntil_{-std::numeric_limits<double>::infinity()};
  // The stream's thread (created with the stream).
  std::unique_ptr<EchoBuffering> echo_;
  // One of the two plays: our own PulseAudio stream, or else one of
  // FluidSynth's audio drivers.
  std::unique_ptr<PulseStream> pulse_;
  _fluid_audio_driver_t* driver_ = nullptr;
  std::string name_;
};

class SystemMidiOut : public MidiOutBackend {
 public:
  struct Options {
    bool builtinSynth = true;
    bool alsa = true;
    std::string soundfont;  // "" finds the system's General MIDI soundfont
  };
  SystemMidiOut();
  explicit SystemMidiOut(Options options);
  ~SystemMidiOut() override;

  int deviceCount() override;
  std::string deviceName(int device) override;
  int open(int device) override;
  int shortMessage(uint32_t word) override;
  int close() override;
  bool isOpen() const override { return target_ != Target::None; }
  // The built-in synthesizer and the ALSA ports (through a queue of ours,
  // AlsaSeqOut) schedule the players' notes once the application's clock is
  // known; a port whose queue cannot be had plays what it gets at once.
  int lookAheadMs() const override;
  int scheduledMessage(uint32_t word, int64_t dueMs) override;
  void cancelAfter(int64_t dueMs) override;

  // The audio device's buffering (before the first use of the devices).
  void setBuffering(AudioBuffering buffering) { buffering_ = buffering; }
  // The clock that the due times are read on.
  void setClock(const Clock* clock) { clock_ = clock; }
  // Sets the built-in synthesizer up (soundfont, audio device) on a worker
  // thread; the first use of the devices waits for it.
  void prepareInBackground();

  bool hasBuiltinSynth();
  // The synthesizer (null when there is none or it is not set up yet).
  BuiltinSynth* builtinSynth() { return synth_.get(); }

  // The players' look-ahead with an output that schedules.
  static constexpr int kLookAheadMs = 40;

  // The system's answers.
  static constexpr int kOk = 0, kBadDevice = 2, kInvalidHandle = 5, kNoDevice = 68;

 private:
  void probe();
  int portCount();
  int builtinCount() { return synth_ ? 1 : 0; }

  std::unique_ptr<BuiltinSynth> createSynth() const;
  double nowMs() const;

  Options options_;
  AudioBuffering buffering_;
  const Clock* clock_ = nullptr;
  std::future<std::unique_ptr<BuiltinSynth>> pending_;
  bool probed_ = false;
  std::unique_ptr<BuiltinSynth> synth_;
  std::unique_ptr<RtMidiOut> ports_;
  std::unique_ptr<AlsaSeqOut> queued_;  // the open port's queue, or null: RtMidi at once
  enum class Target { None, Builtin, Port };
  Target target_ = Target::None;
  bool portError_ = false;  // set by RtMidi's error callback
};

}  // namespace plat
