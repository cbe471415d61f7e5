// The built-in synthesizer through its real audio stream, for the audio test
// and the benchmarks: a PulseAudio server of our own with a null sink, whose
// monitor can be recorded, and a MIDI keyboard's keys echoed through it.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SystemMidiOut.h"

extern char** environ;

namespace son_reel {

inline pid_t lancer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

inline void terminer(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// A PulseAudio server with a null sink "nul", reached through a socket in a
// folder of its own; this process talks to it alone.
class ServeurPulse {
 public:
  ServeurPulse() {
    using namespace std::chrono_literals;
    char modele[] = "/tmp/trelludio-pulse.XXXXXX";
    dossier_ = mkdtemp(modele);
    setenv("PULSE_RUNTIME_PATH", dossier_.c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + dossier_ + "/native").c_str(), 1);
    setenv("HOME", dossier_.c_str(), 1);
    pid_ = lancer({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--log-target=file:" + dossier_ + "/log", "-L", "module-null-sink sink_name=nul rate=44100",
                   "-L", "module-native-protocol-unix socket=" + dossier_ + "/native auth-anonymous=1"});
    for (int i = 0; i < 600 && !std::filesystem::exists(dossier_ + "/native"); ++i) std::this_thread::sleep_for(100ms);
  }
  ~ServeurPulse() {
    terminer(pid_);
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  ServeurPulse(const ServeurPulse&) = delete;
  ServeurPulse& operator=(const ServeurPulse&) = delete;
  bool pret() const { return pid_ > 0 && std::filesystem::exists(dossier_ + "/native"); }
  std::string fichier(const char* nom) const { return dossier_ + "/" + nom; }

 private:
  std::string dossier_;
  pid_t pid_ = -1;
};

// What the null sink plays, recorded from its monitor (16-bit mono, 44.1
// kHz) while the object lives; `echantillons()` after `arreter()`.
class Enregistrement {
 public:
  explicit Enregistrement(const ServeurPulse& serveur) : fichier_(serveur.fichier("monitor.raw")) {
    pid_ = lancer({"parec", "-d", "nul.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                   "--latency-msec=50", fichier_});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ~Enregistrement() { arreter(); }
  void arreter() {
    terminer(pid_);
    pid_ = -1;
  }
  std::vector<int16_t> echantillons() const {
    std::ifstream in(fichier_, std::ios::binary);
    std::vector<int16_t> s;
    int16_t x = 0;
    while (in.read(reinterpret_cast<char*>(&x), sizeof x)) s.push_back(x);
    return s;
  }

 private:
  std::string fichier_;
  pid_t pid_ = -1;
};

// The runs of silence (at least 1.5 ms) between the first and the last loud
// sample of a recording: where each starts, in ms from the first loud sample.
inline std::vector<double> trous(const std::vector<int16_t>& s) {
  size_t debut = 0, fin = s.size();
  while (debut < s.size() && std::abs(s[debut]) < 1000) ++debut;
  while (fin > debut && std::abs(s[fin - 1]) < 1000) --fin;
  std::vector<double> out;
  size_t silence = 0;
  for (size_t i = debut; i < fin; ++i) {
    silence = std::abs(s[i]) <= 2 ? silence + 1 : 0;
    if (silence == 64) out.push_back(static_cast<double>(i - 63 - debut) / 44.1);
  }
  return out;
}

// "count, median, max" of a list of times (ms).
inline std::string resume(std::vector<double> v) {
  if (v.empty()) return "none";
  std::sort(v.begin(), v.end());
  char texte[120];
  std::snprintf(texte, sizeof texte, "%zu, median %.2f ms, max %.2f ms", v.size(), v[v.size() / 2], v.back());
  return texte;
}

// What a MIDI keyboard's keys gave.
struct Echos {
  bool joue = false;
  // Per key, read just after it was handed over: the stream as the sound
  // server answers (the buffer it gave, the times it ran dry, the echo's
  // buffer), and from the key's hand-over to its sound leaving the server
  // (ms): from its due time to the clock time of the block that starts it,
  // plus the time from that frame to its sound.
  std::vector<plat::BuiltinSynth::OutputMeasure> sorties;
  std::vector<double> latences;
  std::vector<double> trous;  // in the recording of the keys
  // The times the sound server ran dry since the keyboard was listened to
  // (each lapse grows the echo's buffer, before the first key too).
  int sousCharges = 0;
  // Once the keyboard is no longer listened to and a player has scheduled
  // its notes for a second and a half.
  plat::BuiltinSynth::OutputMeasure joueurs;
};

// How long the audio thread stands still as it starts a key when asked to:
// longer than the echo's buffer where it starts, so that the sound runs dry.
constexpr double kArretAudioMs = 60;

// The synthesizer set up as the program does, with the keyboard not listened
// to yet; once the stream plays, the keyboard is listened to (when
// `ecoute`) and after a second up to `touches` keys are played over a held
// organ note, one every 100 to 150 ms, each echoed at once (the notes sent
// at once on the piano screen and on "Ecouter Midi In"), until `assez` says
// so after a key. Then the keyboard is left and a player schedules notes,
// 40 ms ahead. The audio thread stands still (a busy machine) as it starts
// each key for which `enRetard` says so before it is played.
inline Echos jouerEchos(const ServeurPulse& serveur, plat::AudioBuffering buffers, bool ecoute, int touches,
                        std::function<bool(const Echos&)> enRetard = {}, std::function<bool(const Echos&)> assez = {}) {
  using namespace std::chrono_literals;
  Echos e;
  const auto t0 = std::chrono::steady_clock::now();
  auto maintenant = [t0] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  auto attendre = [&](double jusqua) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(jusqua - maintenant()));
  };
  // Held while the keyboard is listened to, as an open input port holds it.
  std::optional<plat::ClavierEcoute> clavier;
  // Each key's note-on, from its due time to its block, in the order played
  // (all are due at once: they start in the order handed over).
  std::mutex mutex;
  std::vector<double> ecarts;
  std::atomic<int> retard{-1};  // the key whose start stands still
  auto livre = [&](uint32_t w, double due, double at) {
    if ((w & 0xFF) != 0x91 || ((w >> 16) & 0x7F) == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (static_cast<int>(ecarts.size()) == retard.load())
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(kArretAudioMs));
    ecarts.push_back(at - due);
  };
  Enregistrement enregistrement(serveur);
  auto synth = plat::BuiltinSynth::create(plat::FluidSynthCore::findSoundfont(), maintenant, buffers, livre);
  e.joue = synth != nullptr;
  if (!synth) return e;
  // The null sink takes over half a second to start a stream.
  std::this_thread::sleep_for(1500ms);
  if (ecoute) clavier.emplace();
  const int sousChargesAvant = synth->underflows();
  std::this_thread::sleep_for(1000ms);
  synth->message(0xC0 | 19 << 8);  // church organ: a steady tone
  synth->message(0xC1);            // piano
  synth->message(0x90 | 48 << 8 | 100 << 16);
  std::mt19937 rng(5);
  double t = maintenant() + 200;
  for (int i = 0; i < touches && !(assez && !e.sorties.empty() && assez(e)); ++i) {
    if (enRetard && retard.load() < 0 && enRetard(e)) retard = i;
    attendre(t);
    const uint32_t touche = 60 + static_cast<uint32_t>(i % 12);
    synth->message(0x91 | touche << 8 | 90 << 16);
    e.sorties.push_back(synth->measure());
    attendre(maintenant() + 80);
    synth->message(0x81 | touche << 8);
    t += std::uniform_real_distribution<double>(100, 150)(rng);
  }
  attendre(t + 100);
  synth->message(0x80 | 48 << 8);
  e.sousCharges = synth->underflows() - sousChargesAvant;
  std::this_thread::sleep_for(300ms);
  enregistrement.arreter();
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t k = 0; k < ecarts.size() && k < e.sorties.size(); ++k)
      e.latences.push_back(ecarts[k] + e.sorties[k].latencyMs);
  }
  e.trous = trous(enregistrement.echantillons());
  // The keyboard is left; a player starts.
  clavier.reset();
  const double debut = maintenant() + 40;
  for (int i = 0; i < 12; ++i) {
    attendre(debut + 125 * i - 40);
    synth->schedule(0x92 | static_cast<uint32_t>(60 + i % 8) << 8 | 90 << 16, debut + 125 * i);
    synth->schedule(0x82 | static_cast<uint32_t>(60 + i % 8) << 8, debut + 125 * i + 100);
  }
  e.joueurs = synth->measure();
  return e;
}

}  // namespace son_reel
