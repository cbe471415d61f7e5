/*
 * Turns MIDI short messages into stereo float samples through a single FluidSynth synth, and
 * searches the disk for a soundfont to feed it. The constructor creates the settings and a
 * successful load builds the synth from them; until then message, silence and render return
 * without effect. Messages change the synth's state and render then draws samples from it, so the
 * caller sets the timing by how it interleaves the two.
 */
#include "platform/FluidSynthCore.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <mutex>

namespace plat {

namespace fs = std::filesystem;

namespace {

// A RIFF file of kind "sfbk". Checked here so that other files never reach
// the library's loaders.
bool estSoundfont(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char h[12] = {};
  // A file shorter than the 12-byte header fails here. Bytes 4 to 7 hold the RIFF size, which
  // varies, so they are not compared.
  if (!f.read(h, sizeof h)) return false;
  return std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "sfbk", 4) == 0;
}

}  // namespace

void FluidSynthCore::quietLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

FluidSynthCore::FluidSynthCore() {
  quietLogs();
  settings_ = new_fluid_settings();
}

FluidSynthCore::~FluidSynthCore() {
  // The synth goes first because it was built on the settings, which must outlive it.
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

bool FluidSynthCore::load(const std::string& soundfont, double sampleRate) {
  // Once a synth exists, a further call changes nothing and answers true, whatever path or rate it
  // is given.
  if (!settings_ || synth_) return synth_ != nullptr;
  std::error_code ec;
  if (soundfont.empty() || !fs::is_regular_file(soundfont, ec)) return false;
  if (!estSoundfont(soundfont)) return false;
  sampleRate_ = sampleRate;
  // The settings come before new_fluid_synth, which reads them as it builds the synth.
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(settings_, "synth.gain", 0.5);
  fluid_settings_setint(settings_, "synth.midi-channels", 16);
  synth_ = new_fluid_synth(settings_);
  if (!synth_) return false;
  if (fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) {
    // Dropping the synth keeps ready() false and lets a later load try another file.
    delete_fluid_synth(synth_);
    synth_ = nullptr;
    return false;
  }
  return true;
}

void FluidSynthCore::message(int status, int d1, int d2) {
  if (!synth_ || status < 0x80 || status > 0xEF) return;
  const int chan = status & 0x0F;
  d1 &= 0x7F;
  d2 &= 0x7F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, chan, d1); break;
    case 0x90:
      // In MIDI a note on with velocity 0 means note off.
      if (d2 == 0) fluid_synth_noteoff(synth_, chan, d1);
      else fluid_synth_noteon(synth_, chan, d1, d2);
      break;
    case 0xA0: fluid_synth_key_pressure(synth_, chan, d1, d2); break;
    case 0xB0: fluid_synth_cc(synth_, chan, d1, d2); break;
    case 0xC0: fluid_synth_program_change(synth_, chan, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth_, chan, d1); break;
    // The first data byte holds the low seven bits: 0 and 64 give 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(synth_, chan, d1 | (d2 << 7)); break;
    default: break;
  }
}

void FluidSynthCore::silence() {
  if (synth_) fluid_synth_all_sounds_off(synth_, -1);
}

void FluidSynthCore::render(float* left, float* right, int frames) {
  if (!synth_ || frames <= 0) return;
  fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

std::vector<std::string> FluidSynthCore::defaultFolders() {
  std::vector<std::string> out;
  if (const char* home = std::getenv("HOME")) {
    out.push_back(std::string(home) + "/.local/share/sounds/sf2");
    out.push_back(std::string(home) + "/.local/share/soundfonts");
  }
  for (const char* f : {"/usr/share/sounds/sf2", "/usr/share/soundfonts", "/usr/local/share/sounds/sf2",
                        "/usr/local/share/soundfonts", "/usr/share/sounds/sf3"})
    out.emplace_back(f);
  return out;
}

std::string FluidSynthCore::findSoundfont(const std::vector<std::string>& folders) {
  std::error_code ec;
  // The name outranks the folder: TimGM6mb.sf2 in the last folder is chosen before FluidR3_GM.sf2
  // in the first.
  for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2", "FluidR3_GM.sf2", "default-GM.sf3"})
    for (const auto& folder : folders) {
      fs::path p = fs::path(folder) / name;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  return {};
}

}  // namespace plat
