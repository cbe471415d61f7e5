/*
 * Exports two C entry points that build MIDI outputs and MIDI input ports for a caller of the same
 * version. Exceptions are turned into null, false or empty results. An input port delivers its
 * messages on RtMidi's device thread, through the function that open() stores in the object.
 */
#include "platform/ModuleSon.h"

#include <rtmidi/RtMidi.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/SystemMidiOut.h"

extern "C" __attribute__((visibility("default"))) plat::MidiOutBackend* trelludio_son_sortie(
    const plat::OptionsModuleSon* options) {
  // The version is read before the other fields, whose layout another version need not share.
  if (!options || options->version != plat::kVersionModuleSon) return nullptr;
  try {
    auto out = std::make_unique<plat::SystemMidiOut>(plat::SystemMidiOut::Options{
        options->builtinSynth, options->alsa, options->soundfont ? options->soundfont : ""});
    out->setClock(options->clock);
    // The soundfont and the audio device, here on the caller's worker.
    out->hasBuiltinSynth();
    // Until this release the unique_ptr deletes the output if a step above throws.
    return out.release();
  } catch (const std::exception&) {
    return nullptr;
  }
}

namespace plat {
namespace {

// The input ports through RtMidi.
class PortsEntreeRtMidi : public PortsEntreeMidi {
 public:
  PortsEntreeRtMidi() : in_(RtMidi::LINUX_ALSA, "Trelludio") {
    // Errors are answered by return values, never by exceptions.
    in_.setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
  }
  ~PortsEntreeRtMidi() override { close(); }

  int count() override {
    try {
      return static_cast<int>(in_.getPortCount());
    } catch (const std::exception&) {
      return 0;
    }
  }

  std::string name(int port) override {
    if (port < 0 || port >= count()) return {};
    try {
      return in_.getPortName(static_cast<unsigned>(port));
    } catch (const std::exception&) {
      return {};
    }
  }

  bool open(int port, std::function<void(int, int, int)> recevoir) override {
    if (port < 0 || port >= count()) return false;
    // Stored before the callback is installed, because the device thread calls it.
    recevoir_ = std::move(recevoir);
    try {
      // Set before the port opens, so that incoming messages reach the callback rather than
      // RtMidi's queue.
      in_.setCallback(
          [](double, std::vector<unsigned char>* msg, void* self) {
            if (!msg || msg->empty()) return;
            const std::vector<unsigned char>& m = *msg;
            if (m[0] < 0x80 || m[0] >= 0xF0) return;  // short channel messages only
            // A missing data byte is passed as 0: the program change C0 05 arrives as (0xC0, 5,
            // 0).
            static_cast<PortsEntreeRtMidi*>(self)->recevoir_(m[0], m.size() > 1 ? m[1] : 0, m.size() > 2 ? m[2] : 0);
          },
          this);
      in_.openPort(static_cast<unsigned>(port), "Trelludio In");
      if (!in_.isPortOpen()) {
        in_.cancelCallback();
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
    ecoute_.emplace();
    return true;
  }

  void close() override {
    // ecoute_ doubles as the open flag: a second close(), or the destructor after one, does
    // nothing.
    if (!ecoute_) return;
    ecoute_.reset();
    try {
      in_.closePort();  // joins the device thread
      in_.cancelCallback();
    } catch (const std::exception&) {
    }
  }

 private:
  RtMidiIn in_;
  std::function<void(int, int, int)> recevoir_;
  // Held while the port is open: its keys are echoed.
  std::optional<ClavierEcoute> ecoute_;
};

}  // namespace
}  // namespace plat

extern "C" __attribute__((visibility("default"))) plat::PortsEntreeMidi* trelludio_son_entree(int version) {
  if (version != plat::kVersionModuleSon) return nullptr;
  try {
    return new plat::PortsEntreeRtMidi;
  } catch (const std::exception&) {
    return nullptr;
  }
}
