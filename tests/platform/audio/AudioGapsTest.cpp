// The built-in synthesizer through its real audio stream, as a desktop user
// gets it: a PulseAudio server of the test's own with a null sink, its
// monitor recorded while a song plays over a held organ note. A gap is a
// stretch of silence inside the note: the sound server ran dry because the
// synthesizer's audio thread came too late (64-frame periods do that hundreds
// of times on a busy machine).
//
// Its own executable, run alone: a sound server and half a minute of sound.
// By hand (tools/audio_gaps.sh): TRELLUDIO_SONG_SECONDS=300 for a longer
// song, TRELLUDIO_PERIOD=64x2 for other periods (size x count).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SynthQueue.h"
#include "platform/SystemMidiOut.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t lancer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

void terminer(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// A PulseAudio server with a null sink "nul", reached through a socket in a
// folder of its own; the test's process talks to it alone.
class ServeurPulse {
 public:
  ServeurPulse() {
    char modele[] = "/tmp/trelludio-pulse.XXXXXX";
    dossier_ = mkdtemp(modele);
    setenv("PULSE_RUNTIME_PATH", dossier_.c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + dossier_ + "/native").c_str(), 1);
    setenv("HOME", dossier_.c_str(), 1);
    pid_ = lancer({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--log-target=file:" + dossier_ + "/log", "-L", "module-null-sink sink_name=nul rate=44100",
                   "-L", "module-native-protocol-unix socket=" + dossier_ + "/native auth-anonymous=1"});
    for (int i = 0; i < 100 && !fs::exists(dossier_ + "/native"); ++i) std::this_thread::sleep_for(100ms);
  }
  ~ServeurPulse() {
    terminer(pid_);
    std::error_code ec;
    fs::remove_all(dossier_, ec);
  }
  bool pret() const { return pid_ > 0 && fs::exists(dossier_ + "/native"); }
  std::string fichier(const char* nom) const { return dossier_ + "/" + nom; }

 private:
  std::string dossier_;
  pid_t pid_ = -1;
};

// The runs of silence (at least 1.5 ms) between the first and the last loud
// sample of a recording (16-bit mono): where each starts, in ms from the
// first loud sample.
std::vector<double> trous(const std::vector<int16_t>& s) {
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

// What a song played: the gaps recorded, the sound server's own count of
// the times it ran dry, and for the piano's note-ons the distance from the
// due time to the clock time of the block that starts them (ms), apart for
// the notes sent at once as a key's echo.
struct Ecoute {
  bool joue = false;
  std::vector<double> trous;
  int sousCharges = 0;
  std::vector<double> ecarts;
  std::vector<double> ecartsEcho;
  // From a message's frame to its sound (ms): every 5 s of the song.
  std::vector<double> latences;
  // The times this process stood still (start, end) and the times the
  // sound server did (when the test saw it); the times the server ran dry
  // just after one of them.
  std::vector<std::pair<double, double>> arrets;
  std::vector<double> arretsServeur;
  int sousChargesArret = 0;
};

// A thread of the test asked to sleep 2 ms that wakes over 60 ms later: this
// process stood still, the synthesizer's thread with it. The sound server of
// the test, not a realtime one, may stand still too (PulseStream sees it).
// A null sink then renders the whole time it lost at once, and no buffer
// shorter than the stall holds; with a sound card the card's own buffer
// would. The synthesizer's stream is meant to hold through the shorter
// waits of a busy machine (up to 40 ms).
constexpr double kArretMs = 60;

// Plays for `duree` a held organ note (channel 1) and over it a piano song
// (channel 2) of 125 ms steps, sent as the players send them: by a thread of
// its own 40 ms ahead of each step, with the step's due time. Every eighth
// note is sent at once on its time instead, as the echo of a key.
Ecoute jouer(const ServeurPulse& serveur, plat::AudioBuffering buffers, std::chrono::seconds duree) {
  Ecoute e;
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  const auto t0 = std::chrono::steady_clock::now();
  auto maintenant = [t0] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  // The echoes are told apart by their velocity.
  constexpr uint32_t kVelocite = 90, kVelociteEcho = 91;
  std::mutex mutex;
  auto livre = [&](uint32_t w, double due, double at) {
    const uint32_t velocite = (w >> 16) & 0x7F;
    if ((w & 0xFF) != 0x91 || velocite == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    (velocite == kVelociteEcho ? e.ecartsEcho : e.ecarts).push_back(at - due);
  };
  const std::string wav = serveur.fichier("monitor.raw");
  const pid_t parec = lancer({"parec", "-d", "nul.monitor", "--raw", "--format=s16le", "--rate=44100",
                              "--channels=1", "--latency-msec=50", wav});
  std::this_thread::sleep_for(500ms);
  {
    auto synth = plat::BuiltinSynth::create(sf, maintenant, buffers, livre);
    e.joue = synth != nullptr;
    if (synth) {
      synth->message(0xC0 | 19 << 8);  // church organ: a steady tone
      synth->message(0xC1);            // piano
      synth->message(0x90 | 48 << 8 | 100 << 16);
      std::atomic<bool> fin{false};
      std::vector<double> sousChargesVues;  // when the test saw each
      std::thread veille([&] {
        int vues = 0, arretsVus = 0;
        for (double avant = maintenant(); !fin;) {
          std::this_thread::sleep_for(2ms);
          const double t = maintenant();
          if (t - avant > kArretMs) e.arrets.emplace_back(avant, t);
          for (const int n = synth->underflows(); vues < n; ++vues) sousChargesVues.push_back(t);
          for (const int n = synth->serverStalls(); arretsVus < n; ++arretsVus) e.arretsServeur.push_back(t);
          avant = t;
        }
      });
      constexpr double kPas = 125, kAvance = 40;
      // The null sink takes over half a second to start a stream: the song
      // starts once it plays (the program sets its synthesizer up ahead).
      const double debut = maintenant() + 1500;
      const int pas = static_cast<int>(duree / std::chrono::milliseconds(125));
      static constexpr int kMelodie[] = {60, 64, 67, 72, 71, 67, 65, 62};
      for (int i = 0; i < pas; ++i) {
        const double due = debut + i * kPas;
        const bool echo = i % 8 == 7;
        const uint32_t on = 0x91 | static_cast<uint32_t>(kMelodie[i % 8]) << 8 | (echo ? kVelociteEcho : kVelocite) << 16;
        const uint32_t off = 0x81 | static_cast<uint32_t>(kMelodie[i % 8]) << 8;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>((echo ? due : due - kAvance) - maintenant()));
        if (echo)
          synth->message(on);
        else
          synth->schedule(on, due);
        synth->schedule(off, due + 100);
        if (i % 40 == 0) e.latences.push_back(synth->outputLatencyMs());
      }
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(debut + pas * kPas - maintenant()));
      synth->message(0x80 | 48 << 8);
      std::this_thread::sleep_for(300ms);
      fin = true;
      veille.join();
      e.sousCharges = static_cast<int>(sousChargesVues.size());
      // Seen within a quarter of a second of a stall's end: the stall's.
      auto proche = [](double a, double b) { return std::fabs(a - b) <= 250; };
      for (double t : sousChargesVues)
        if (std::any_of(e.arrets.begin(), e.arrets.end(), [&](const auto& a) { return proche(a.second, t); }) ||
            std::any_of(e.arretsServeur.begin(), e.arretsServeur.end(), [&](double a) { return proche(a, t); }))
          ++e.sousChargesArret;
    }
  }
  terminer(parec);
  std::ifstream in(wav, std::ios::binary);
  std::vector<int16_t> s;
  int16_t x = 0;
  while (in.read(reinterpret_cast<char*>(&x), sizeof x)) s.push_back(x);
  e.trous = trous(s);
  return e;
}

std::string resume(std::vector<double> v) {
  if (v.empty()) return "none";
  std::sort(v.begin(), v.end());
  char texte[120];
  std::snprintf(texte, sizeof texte, "%zu, median %.2f ms, max %.2f ms, late by over 2 ms: %ld", v.size(),
                v[v.size() / 2], v.back(), std::count_if(v.begin(), v.end(), [](double d) { return d > 2; }));
  return texte;
}

TEST(BuiltinSynthAudio, ASongOverAHeldNotePlaysWithoutAGapThroughASoundServer) {
  ServeurPulse serveur;
  ASSERT_TRUE(serveur.pret()) << "the PulseAudio server did not start (packages pulseaudio, pulseaudio-utils)";
  ASSERT_FALSE(plat::FluidSynthCore::findSoundfont().empty());
  plat::AudioBuffering buffers;
  if (const char* t = std::getenv("TRELLUDIO_PERIOD")) std::sscanf(t, "%dx%d", &buffers.periodSize, &buffers.periods);
  int secondes = 30;
  if (const char* t = std::getenv("TRELLUDIO_SONG_SECONDS")) secondes = std::max(1, std::atoi(t));
  const Ecoute e = jouer(serveur, buffers, std::chrono::seconds(secondes));
  ASSERT_TRUE(e.joue);
  std::printf("periods %dx%d, %d s: gaps %zu, sound server ran dry %d times\n", buffers.periodSize,
              buffers.periods, secondes, e.trous.size(), e.sousCharges);
  for (double t : e.trous) std::printf("  gap at %.1f ms\n", t);
  std::printf("  piano onsets from their due time: %s\n", resume(e.ecarts).c_str());
  std::printf("  echoes from their sending: %s\n", resume(e.ecartsEcho).c_str());
  std::printf("  output latency (frame to sound) every 5 s:");
  for (double l : e.latences) std::printf(" %.1f", l);
  std::printf(" ms\n");
  std::printf("  this process stood still %zu times:", e.arrets.size());
  for (const auto& [debut, fin] : e.arrets) std::printf(" %.0f ms at %.0f", fin - debut, debut);
  std::printf("; the sound server %zu times:", e.arretsServeur.size());
  for (double t : e.arretsServeur) std::printf(" at %.0f", t);
  std::printf("; it ran dry then %d times\n", e.sousChargesArret);
  // Not once, even on a busy machine, but when a process stood still;
  // 64-frame periods run dry hundreds of times.
  EXPECT_EQ(e.sousCharges - e.sousChargesArret, 0);
  EXPECT_LE(e.trous.size(), static_cast<size_t>(e.sousChargesArret));
  EXPECT_FALSE(e.ecarts.empty());
  // A key is heard within the stream's buffering, not after the time the
  // sound server took to start the stream as well.
  ASSERT_FALSE(e.latences.empty());
  EXPECT_LT(e.latences.back(), 2 * 1000.0 * buffers.periodSize * buffers.periods / 44100 + 10);
}

}  // namespace
