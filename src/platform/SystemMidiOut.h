// The real MIDI outputs: the built-in synthesizer (FluidSynth playing through
// its own audio driver) first, so that stored device numbers stay stable, then
// the ALSA sequencer's output ports through RtMidi. A machine without sound
// devices lists fewer devices (possibly none); nothing here throws.
#pragma once
#include <memory>
#include <string>

#include "platform/Devices.h"

class RtMidiOut;
struct _fluid_audio_driver_t;

namespace plat {

class FluidSynthCore;

// The built-in synthesizer: the rendering core playing through an audio driver.
class BuiltinSynth {
 public:
  ~BuiltinSynth();
  // A synthesizer that plays, or null when no soundfont or no audio device
  // can be opened.
  static std::unique_ptr<BuiltinSynth> create(const std::string& soundfont);
  std::string name() const { return name_; }
  void message(int status, int data1, int data2);
  void silence();

 private:
  BuiltinSynth() = default;
  std::unique_ptr<FluidSynthCore> core_;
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

  bool hasBuiltinSynth();

  // The system's answers.
  static constexpr int kOk = 0, kBadDevice = 2, kInvalidHandle = 5, kNoDevice = 68;

 private:
  void probe();
  int portCount();
  int builtinCount() { return synth_ ? 1 : 0; }

  Options options_;
  bool probed_ = false;
  std::unique_ptr<BuiltinSynth> synth_;
  std::unique_ptr<RtMidiOut> ports_;
  enum class Target { None, Builtin, Port };
  Target target_ = Target::None;
  bool portError_ = false;  // set by RtMidi's error callback
};

}  // namespace plat
