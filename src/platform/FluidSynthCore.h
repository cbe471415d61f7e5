// The built-in synthesizer's rendering core: a FluidSynth synth loaded with a
// General MIDI soundfont, fed MIDI short messages and rendered on demand.
// It opens no audio device, so it also renders offline (tests, files).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace plat {

class FluidSynthCore {
 public:
  FluidSynthCore();
  ~FluidSynthCore();
  FluidSynthCore(const FluidSynthCore&) = delete;
  FluidSynthCore& operator=(const FluidSynthCore&) = delete;

  // Loads a soundfont; false (and no synth) when it cannot be read.
  bool load(const std::string& soundfont, double sampleRate = 44100.0);
  bool ready() const { return synth_ != nullptr; }
  double sampleRate() const { return sampleRate_; }

  // One short message: note off/on, key pressure, controller, program
  // change, channel pressure, pitch bend. Other statuses are ignored.
  void message(int status, int data1, int data2);
  // Stops every voice at once on all channels.
  void silence();
  // Renders `frames` stereo frames into two buffers.
  void render(float* left, float* right, int frames);

  _fluid_hashtable_t* settings() { return settings_; }
  _fluid_synth_t* synth() { return synth_; }

  // The General MIDI soundfont of the system: TimGM6mb first, then the usual
  // sf2 folders' default; "" when there is none.
  static std::string findSoundfont(const std::vector<std::string>& folders = defaultFolders());
  static std::vector<std::string> defaultFolders();
  // Silences FluidSynth's own log output (once per process).
  static void quietLogs();

 private:
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  double sampleRate_ = 44100.0;
};

}  // namespace plat
