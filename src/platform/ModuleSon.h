// The sound module (libtrelludio_son.so): the built-in synthesizer (FluidSynth
// and our PulseAudio stream) and the ALSA sequencer's ports (RtMidi), with the
// libraries they bring. The program loads it on a worker once its window has
// shown (platform/SortieModuleSon.h), so that the start waits for none of
// them; the two meet through this entry alone. The module is built from the
// same sources as the program and answers only a caller of its own version.
#pragma once
#include <functional>
#include <string>

#include "platform/Devices.h"

namespace plat {

inline constexpr int kVersionModuleSon = 1;
inline constexpr const char* kFichierModuleSon = "libtrelludio_son.so";
inline constexpr const char* kEntreeModuleSon = "trelludio_son_sortie";
inline constexpr const char* kEntreePortsEntree = "trelludio_son_entree";

struct OptionsModuleSon {
  int version = kVersionModuleSon;  // first, so that any module can check it
  const Clock* clock = nullptr;     // the clock the due times are read on
  bool builtinSynth = true;
  bool alsa = true;
  const char* soundfont = "";  // "" finds the system's General MIDI soundfont
};

// The module's entry: the MIDI outputs (SystemMidiOut), the built-in
// synthesizer already set up on the calling thread; null for a caller of
// another version. The caller owns the result.
using EntreeModuleSon = MidiOutBackend* (*)(const OptionsModuleSon*);

// The ALSA sequencer's input ports, for SystemMidiIn. Nothing throws.
class PortsEntreeMidi {
 public:
  virtual ~PortsEntreeMidi() = default;
  virtual int count() = 0;
  virtual std::string name(int port) = 0;
  // Opens `port`; `recevoir` gets each short channel message on the
  // device's own thread.
  virtual bool open(int port, std::function<void(int status, int data1, int data2)> recevoir) = 0;
  // Closes the port and stops the device's thread.
  virtual void close() = 0;
};

// The module's entry for the input ports (null when the sequencer cannot be
// opened, or for a caller of another version). The caller owns the result.
using EntreePortsEntree = PortsEntreeMidi* (*)(int version);

}  // namespace plat

extern "C" plat::MidiOutBackend* trelludio_son_sortie(const plat::OptionsModuleSon* options);
extern "C" plat::PortsEntreeMidi* trelludio_son_entree(int version);
