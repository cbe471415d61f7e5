#include "platform/SystemMidiOut.h"

#include <fluidsynth.h>
#include <rtmidi/RtMidi.h>

#include <filesystem>

#include "platform/FluidSynthCore.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

bool exists(const char* path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The audio drivers worth a try, in order. JACK could start a server and
// "file" would write a file, so neither is tried; ALSA only where the system
// has sound devices (otherwise the ALSA library reports on the terminal).
std::vector<std::string> audioDrivers(fluid_settings_t* settings) {
  std::vector<std::string> out{"pulseaudio"};
  if (exists("/dev/snd")) out.emplace_back("alsa");
  char* def = nullptr;
  if (fluid_settings_dupstr(settings, "audio.driver", &def) == FLUID_OK && def) {
    std::string d = def;
    if (d != "jack" && d != "file" && d != "pulseaudio" && d != "alsa") out.push_back(d);
  }
  if (def) fluid_free(def);
  return out;
}

}  // namespace

BuiltinSynth::~BuiltinSynth() {
  // The driver pulls from the synth: it goes first.
  if (driver_) delete_fluid_audio_driver(driver_);
}

std::unique_ptr<BuiltinSynth> BuiltinSynth::create(const std::string& soundfont) {
  std::unique_ptr<BuiltinSynth> s(new BuiltinSynth);
  s->core_ = std::make_unique<FluidSynthCore>();
  if (!s->core_->load(soundfont)) return nullptr;
  fluid_settings_t* settings = s->core_->settings();
  for (const std::string& driver : audioDrivers(settings)) {
    if (fluid_settings_setstr(settings, "audio.driver", driver.c_str()) != FLUID_OK) continue;
    s->driver_ = new_fluid_audio_driver(settings, s->core_->synth());
    if (s->driver_) break;
  }
  if (!s->driver_) return nullptr;
  s->name_ = "FluidSynth (" + fs::path(soundfont).stem().string() + ")";
  return s;
}

void BuiltinSynth::message(int status, int data1, int data2) { core_->message(status, data1, data2); }
void BuiltinSynth::silence() { core_->silence(); }

SystemMidiOut::SystemMidiOut() : SystemMidiOut(Options{}) {}
SystemMidiOut::SystemMidiOut(Options options) : options_(std::move(options)) {}

SystemMidiOut::~SystemMidiOut() { close(); }

void SystemMidiOut::probe() {
  if (probed_) return;
  probed_ = true;
  if (options_.builtinSynth) {
    std::string sf = options_.soundfont.empty() ? FluidSynthCore::findSoundfont() : options_.soundfont;
    if (!sf.empty()) synth_ = BuiltinSynth::create(sf);
  }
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
  portError_ = false;
  try {
    ports_->openPort(static_cast<unsigned>(device - builtinCount()), "Trelludio Out");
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
      synth_->message(status, d1, d2);
      return kOk;
    case Target::Port: {
      if (status < 0x80) return kOk;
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

int SystemMidiOut::close() {
  switch (target_) {
    case Target::None:
      return kOk;
    case Target::Builtin:
      synth_->silence();
      break;
    case Target::Port:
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
