#include "platform/SystemMidiOut.h"

#include <fluidsynth.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/AlsaSeqOut.h"
#include "platform/FluidSynthCore.h"
#include "platform/PulseStream.h"
#include "platform/SynthQueue.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

bool exists(const char* path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// FluidSynth's audio drivers worth a try, in order, when no PulseAudio
// server answers (its own PulseAudio driver would only fail the same way, or
// start a server). JACK could start a server and "file" would write a file,
// so neither is tried; ALSA only where the system has sound devices
// (otherwise the ALSA library reports on the terminal).
std::vector<std::string> audioDrivers(fluid_settings_t* settings) {
  std::vector<std::string> out;
  if (exists("/dev/snd")) out.emplace_back("alsa");
  char* def = nullptr;
  if (fluid_settings_dupstr(settings, "audio.driver", &def) == FLUID_OK && def) {
    std::string d = def;
    if (d != "jack" && d != "file" && d != "pulseaudio" && d != "alsa") out.push_back(d);
  }
  if (def) fluid_free(def);
  return out;
}

// `bound` raised to `t` (`up`) or lowered to it, whatever other threads do.
void moveBound(std::atomic<double>& bound, double t, bool up) {
  double v = bound.load();
  while ((up ? t > v : t < v) && !bound.compare_exchange_weak(v, t)) {
  }
}

// The keyboards listened to now.
std::atomic<int> clavierEcoutes{0};

}  // namespace

ClavierEcoute::ClavierEcoute() { ++clavierEcoutes; }
ClavierEcoute::~ClavierEcoute() { --clavierEcoutes; }
bool ClavierEcoute::actif() { return clavierEcoutes.load() > 0; }

BuiltinSynth::~BuiltinSynth() {
  // The stream or the driver pulls from the synth: it goes first.
  pulse_.reset();
  if (driver_) delete_fluid_audio_driver(driver_);
}

std::unique_ptr<BuiltinSynth> BuiltinSynth::create(const std::string& soundfont, std::function<double()> now,
                                                   AudioBuffering buffering,
                                                   std::function<void(uint32_t, double, double)> delivered) {
  std::unique_ptr<BuiltinSynth> s(new BuiltinSynth);
  s->core_ = std::make_unique<FluidSynthCore>();
  if (!s->core_->load(soundfont)) return nullptr;
  s->now_ = now;
  s->buffering_ = buffering;
  s->queue_ = std::make_unique<SynthQueue>(*s->core_, std::move(now));
  s->queue_->onDelivered = std::move(delivered);
  s->name_ = "FluidSynth (" + fs::path(soundfont).stem().string() + ")";
  s->echo_ = std::make_unique<EchoBuffering>(buffering, 1000.0 / s->core_->sampleRate());
  BuiltinSynth* self = s.get();
  s->pulse_ = PulseStream::open("Trelludio", static_cast<int>(s->core_->sampleRate()), buffering.periodSize,
                                buffering.periods, [self](PulseStream& stream, float* left, float* right, int frames) {
                                  self->queue_->render(left, right, frames);
                                  self->chooseBuffering(stream);
                                });
  if (s->pulse_) return s;
  fluid_settings_t* settings = s->core_->settings();
  // FluidSynth's 64-frame periods wake the audio thread every 1.5 ms: on a
  // busy machine the sound device then runs dry again and again.
  fluid_settings_setint(settings, "audio.period-size", buffering.periodSize);
  fluid_settings_setint(settings, "audio.periods", buffering.periods);
  for (const std::string& driver : audioDrivers(settings)) {
    if (fluid_settings_setstr(settings, "audio.driver", driver.c_str()) != FLUID_OK) continue;
    s->driver_ = new_fluid_audio_driver2(settings, &BuiltinSynth::render, s.get());
    if (s->driver_) break;
  }
  if (!s->driver_) return nullptr;
  return s;
}

int BuiltinSynth::render(void* self, int len, int, float*[], int nout, float* out[]) {
  if (nout < 2) return FLUID_FAILED;
  static_cast<BuiltinSynth*>(self)->queue_->render(out[0], out[1], len);
  return FLUID_OK;
}

BuiltinSynth::OutputMeasure BuiltinSynth::measure() {
  OutputMeasure m;
  if (!pulse_) return m;
  pulse_->inspect([&](const PulseStream::Measure& stream) {
    // The last frame handed over is heard `latency` from now; the queue put
    // it on its own clock time.
    m.latencyMs = now_() + stream.latencyMs - queue_->frameMs(stream.frames);
    m.askedMs = stream.askedMs;
    m.givenMs = stream.givenMs;
    m.echoPeriods = echo_->periods();
    m.echoGrowths = echo_->growths();
    m.echoHalvings = echo_->halvings();
  });
  m.underflows = pulse_->underflows();
  return m;
}

void BuiltinSynth::chooseBuffering(PulseStream& stream) {
  const double now = now_();
  const bool echo = ClavierEcoute::actif() && now > scheduledUntil_.load() + kPlayersQuietMs;
  const int before = echo_->periods();
  const int periods = echo_->update(now, echo, stream.underflows());
  if (periods == before) return;
  if (periods > 0) stream.setBuffering(buffering_.echoPeriodSize, periods);
  else stream.setBuffering(buffering_.periodSize, buffering_.periods);
}

EchoBuffering::EchoBuffering(const AudioBuffering& buffering, double msPerFrame)
    : b_(buffering), msPerFrame_(msPerFrame) {}

int EchoBuffering::update(double nowMs, bool echo, int underflows) {
  const bool ranDry = underflows > underflowsSeen_;
  underflowsSeen_ = underflows;
  if (b_.echoPeriods <= 0 || b_.echoPeriodSize <= 0 || !echo) {
    periods_ = 0;
    return 0;
  }
  if (periods_ == 0) {
    periods_ = b_.echoPeriods;
    changedMs_ = nowMs;
  } else if (ranDry) {
    // A lapse where the echo's buffer starts costs one period more (a
    // passing load leaves the echo within 30 ms); another before it is calm
    // again means a load that lasts: twice as long. Up to the players'.
    const int most = std::max(b_.echoPeriods, b_.periodSize * b_.periods / b_.echoPeriodSize);
    if (nowMs >= settledMs_ && periods_ < most) {
      periods_ = std::min(periods_ > b_.echoPeriods ? 2 * periods_ : periods_ + 1, most);
      ++growths_;
      settledMs_ = nowMs + 2 * periods_ * b_.echoPeriodSize * msPerFrame_;
    }
    changedMs_ = nowMs;
  } else if (periods_ > b_.echoPeriods && nowMs - changedMs_ > b_.echoCalmMs) {
    // Calm again: half as long.
    periods_ = std::max(b_.echoPeriods, periods_ / 2);
    ++halvings_;
    changedMs_ = nowMs;
  }
  return periods_;
}

int BuiltinSynth::underflows() { return pulse_ ? pulse_->underflows() : -1; }
int BuiltinSynth::serverStalls() { return pulse_ ? pulse_->serverStalls() : -1; }

void BuiltinSynth::message(uint32_t word) { queue_->now(word); }
void BuiltinSynth::schedule(uint32_t word, double dueMs) {
  queue_->schedule(word, dueMs);
  moveBound(scheduledUntil_, dueMs, true);
}
void BuiltinSynth::cancelAfter(double dueMs) {
  queue_->cancelAfter(dueMs);
  // Nothing is left to start after the stop.
  moveBound(scheduledUntil_, dueMs, false);
}
void BuiltinSynth::silence() {
  queue_->clear();
  core_->silence();
  moveBound(scheduledUntil_, now_(), false);
}

SystemMidiOut::SystemMidiOut() : SystemMidiOut(Options{}) {}
SystemMidiOut::SystemMidiOut(Options options) : options_(std::move(options)) {}

SystemMidiOut::~SystemMidiOut() {
  close();
  // A set-up still running on its worker finishes before this goes.
  if (pending_.valid()) pending_.wait();
}

double SystemMidiOut::nowMs() const {
  if (clock_) return clock_->nowMsExact();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<BuiltinSynth> SystemMidiOut::createSynth() const {
  if (!options_.builtinSynth) return nullptr;
  std::string sf = options_.soundfont.empty() ? FluidSynthCore::findSoundfont() : options_.soundfont;
  if (sf.empty()) return nullptr;
  return BuiltinSynth::create(sf, [this] { return nowMs(); }, buffering_);
}

void SystemMidiOut::prepareInBackground() {
  if (probed_ || pending_.valid()) return;
  pending_ = std::async(std::launch::async, [this] { return createSynth(); });
}

void SystemMidiOut::probe() {
  if (probed_) return;
  probed_ = true;
  synth_ = pending_.valid() ? pending_.get() : createSynth();
  // Without the sequencer device there is nothing to list, and opening it
  // would only print the ALSA library's complaints.
  if (options_.alsa && exists("/dev/snd/seq")) {
    try {
      ports_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Trelludio");
      ports_->setErrorCallback(
          [](RtMidiError::Type type, const std::string&, void* self) {
            if (type != RtMidiError::DEBUG_WARNING) static_cast<SystemMidiOut*>(self)->portError_ = true;
          },
          this);
    } catch (const std::exception&) {
      ports_.reset();
    }
  }
}

bool SystemMidiOut::hasBuiltinSynth() {
  probe();
  return synth_ != nullptr;
}

int SystemMidiOut::portCount() {
  if (!ports_) return 0;
  try {
    return static_cast<int>(ports_->getPortCount());
  } catch (const std::exception&) {
    return 0;
  }
}

int SystemMidiOut::deviceCount() {
  probe();
  return builtinCount() + portCount();
}

std::string SystemMidiOut::deviceName(int device) {
  probe();
  if (device < 0) return {};
  if (device < builtinCount()) return synth_->name();
  const int port = device - builtinCount();
  if (!ports_ || port >= portCount()) return {};
  try {
    return ports_->getPortName(static_cast<unsigned>(port));
  } catch (const std::exception&) {
    return {};
  }
}

int SystemMidiOut::open(int device) {
  probe();
  if (isOpen() || device < 0 || device >= deviceCount()) return kBadDevice;
  if (device < builtinCount()) {
    target_ = Target::Builtin;
    return kOk;
  }
  const unsigned port = static_cast<unsigned>(device - builtinCount());
  queued_ = AlsaSeqOut::open(
      deviceName(device), [this] { return nowMs(); }, alsaSeqDevice());
  if (queued_) {
    target_ = Target::Port;
    return kOk;
  }
  portError_ = false;
  try {
    ports_->openPort(port, "Trelludio Out");
  } catch (const std::exception&) {
    portError_ = true;
  }
  if (portError_ || !ports_->isPortOpen()) {
    try {
      ports_->closePort();
    } catch (const std::exception&) {
    }
    return kNoDevice;
  }
  target_ = Target::Port;
  return kOk;
}

int SystemMidiOut::shortMessage(uint32_t word) {
  const int status = static_cast<int>(word & 0xFF);
  const int d1 = static_cast<int>((word >> 8) & 0x7F);
  const int d2 = static_cast<int>((word >> 16) & 0x7F);
  switch (target_) {
    case Target::None:
      return kInvalidHandle;
    case Target::Builtin:
      synth_->message(word & 0x7F7FFF);
      return kOk;
    case Target::Port: {
      if (status < 0x80) return kOk;
      if (queued_) return queued_->message(word) ? kOk : kNoDevice;
      unsigned char msg[3] = {static_cast<unsigned char>(status), static_cast<unsigned char>(d1),
                              static_cast<unsigned char>(d2)};
      // Program change and channel pressure carry one data byte; system
      // messages are not short messages of ours.
      size_t size = 3;
      const int kind = status & 0xF0;
      if (kind == 0xC0 || kind == 0xD0) size = 2;
      if (kind == 0xF0) size = 1;
      portError_ = false;
      try {
        ports_->sendMessage(msg, size);
      } catch (const std::exception&) {
        portError_ = true;
      }
      return portError_ ? kNoDevice : kOk;
    }
  }
  return kInvalidHandle;
}

int SystemMidiOut::lookAheadMs() const {
  return (target_ == Target::Builtin || (target_ == Target::Port && queued_)) && clock_ ? kLookAheadMs : 0;
}

int SystemMidiOut::scheduledMessage(uint32_t word, int64_t dueMs) {
  if (target_ == Target::Port && queued_ && (word & 0xFF) >= 0x80)
    return queued_->schedule(word, static_cast<double>(dueMs)) ? kOk : kNoDevice;
  if (target_ != Target::Builtin) return shortMessage(word);
  synth_->schedule(word & 0x7F7FFF, static_cast<double>(dueMs));
  return kOk;
}

void SystemMidiOut::cancelAfter(int64_t dueMs) {
  if (target_ == Target::Builtin) synth_->cancelAfter(static_cast<double>(dueMs));
  if (target_ == Target::Port && queued_) queued_->cancelAfter(static_cast<double>(dueMs));
}

int SystemMidiOut::close() {
  switch (target_) {
    case Target::None:
      return kOk;
    case Target::Builtin:
      synth_->silence();
      break;
    case Target::Port:
      if (queued_) {
        queued_.reset();
        break;
      }
      try {
        ports_->closePort();
      } catch (const std::exception&) {
      }
      break;
  }
  target_ = Target::None;
  return kOk;
}

}  // namespace plat
