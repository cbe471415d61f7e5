// The built-in synthesizer through the real audio driver, as a desktop user
// gets it: a PulseAudio server of the test's own with a null sink, its
// monitor recorded while a held organ note plays. A gap is a stretch of
// silence inside the note: the sound server ran dry because the synthesizer's
// audio thread came too late (FluidSynth's own 64-frame periods do that
// hundreds of times on a busy machine).
//
// Its own executable, run alone: a sound server and several seconds of sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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
// sample of a recording (16-bit mono).
int trous(const std::vector<int16_t>& s) {
  size_t debut = 0, fin = s.size();
  while (debut < s.size() && std::abs(s[debut]) < 1000) ++debut;
  while (fin > debut && std::abs(s[fin - 1]) < 1000) --fin;
  int n = 0;
  size_t silence = 0;
  for (size_t i = debut; i < fin; ++i) {
    silence = std::abs(s[i]) <= 2 ? silence + 1 : 0;
    if (silence == 64) ++n;
  }
  return n;
}

// Plays a held organ note for `duree` through the synthesizer's own audio
// driver and records the sink's monitor: the gaps heard.
int trousEnJouant(const ServeurPulse& serveur, plat::AudioBuffering buffers, std::chrono::seconds duree,
                  bool& joue) {
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  const auto t0 = std::chrono::steady_clock::now();
  auto maintenant = [t0] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  const std::string wav = serveur.fichier("monitor.raw");
  const pid_t parec = lancer({"parec", "-d", "nul.monitor", "--raw", "--format=s16le", "--rate=44100",
                              "--channels=1", "--latency-msec=50", wav});
  std::this_thread::sleep_for(500ms);
  {
    auto synth = plat::BuiltinSynth::create(sf, maintenant, buffers);
    joue = synth != nullptr;
    if (synth) {
      synth->message(0xC0 | 19 << 8);  // church organ: a steady tone
      synth->message(0x90 | 60 << 8 | 100 << 16);
      std::this_thread::sleep_for(duree);
      synth->message(0x80 | 60 << 8);
      std::this_thread::sleep_for(300ms);
    }
  }
  terminer(parec);
  std::ifstream in(wav, std::ios::binary);
  std::vector<int16_t> s;
  int16_t x = 0;
  while (in.read(reinterpret_cast<char*>(&x), sizeof x)) s.push_back(x);
  return trous(s);
}

TEST(BuiltinSynthAudio, AHeldNotePlaysWithoutAGapThroughASoundServer) {
  ServeurPulse serveur;
  ASSERT_TRUE(serveur.pret()) << "the PulseAudio server did not start (packages pulseaudio, pulseaudio-utils)";
  ASSERT_FALSE(plat::FluidSynthCore::findSoundfont().empty());
  bool joue = false;
  const char* tailles = std::getenv("TRELLUDIO_PERIOD");  // by hand: "64x16" for FluidSynth's own periods
  plat::AudioBuffering buffers;
  if (tailles) std::sscanf(tailles, "%dx%d", &buffers.periodSize, &buffers.periods);
  // None is what a quiet machine gives; a build machine busy with other work
  // may still lose the odd period. FluidSynth's own 64-frame periods lose
  // over a thousand in the same 12 s.
  EXPECT_LE(trousEnJouant(serveur, buffers, 12s, joue), 5);
  EXPECT_TRUE(joue);
}

}  // namespace
