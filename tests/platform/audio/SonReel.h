// The built-in synthesizer through its real audio stream, for the audio tests
// and the benchmarks: a PulseAudio server of our own with a null sink, whose
// monitor can be recorded, a song played through it and a MIDI keyboard's
// keys echoed through it. What they played is measured here; the tests check
// what a busy machine cannot change (every note started, in order, no gap
// but where the server reports it ran dry, the buffering chosen), the
// benchmarks report the times.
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
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SystemMidiOut.h"
#include "support/AttenteFil.h"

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

inline double mediane(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The length of `frames` frames at 44.1 kHz (ms).
inline double ms(int frames) { return 1000.0 * frames / 44100; }

// The application's clock of a run: ms since it started.
class Horloge {
 public:
  double operator()() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count();
  }
  // Sleeps until `t` on this clock (at once when it is past).
  void attendre(double t) const { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(t - (*this)())); }

 private:
  std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

// The stream plays once it has started a first message: one sent at once
// (a program change) is handed to the synthesizer by a render. The null sink
// takes over half a second to start a stream, far longer on a busy machine.
inline bool attendreLePremierRendu(plat::BuiltinSynth& synth, const std::atomic<int>& livres, uint32_t message) {
  const int avant = livres.load();
  synth.message(message);
  return testing_support::attendreSansBoucle([&] { return livres.load() > avant; });
}

// The times the sound server reported that it ran dry while a recording
// ran, from its start to its end: the stream's count (`compteur`, 0 before
// the stream opens) read as the recording starts and as it ends. The server
// reports a lapse as it runs dry, while the recording gets the silence up to
// its latency later: each gap heard in the recording is one of these. A
// lapse reported after the end belongs to no gap of it: counted, it would
// let a gap the server never reported pass.
class SousChargesEnregistrees {
 public:
  // The recording starts.
  explicit SousChargesEnregistrees(std::function<int()> compteur)
      : compteur_(std::move(compteur)), debut_(compteur_()), fin_(debut_) {}
  // The recording has ended.
  void finEnregistrement() { fin_ = compteur_(); }
  int nombre() const { return fin_ - debut_; }
  // The stream's count as the recording ended.
  int aLaFin() const { return fin_; }

 private:
  std::function<int()> compteur_;
  int debut_ = 0, fin_ = 0;
};

// What a song played (jouerChanson).
struct Chanson {
  // The stream opened on the sound server and rendered.
  bool joue = false;
  // The piano's notes handed over and the ones the stream started, in order:
  // those scheduled, and apart those sent at once (a late thread hands a
  // note over with its due time past, which then starts before an echo
  // handed over earlier but due later).
  std::vector<int> notesJouees, notesEntendues;
  std::vector<int> echosJoues, echosEntendus;
  // The gaps recorded, and the times the sound server reported it ran dry
  // while recording (the stream opened after the recording started).
  std::vector<double> trous;
  int sousCharges = 0;
  // For the piano's note-ons, the distance from the due time to the clock
  // time of the block that starts them (ms), apart for the notes sent at
  // once as a key's echo.
  std::vector<double> ecarts;
  std::vector<double> ecartsEcho;
  // The stream every 5 s of the song: from a message's frame to its sound,
  // and the buffer the sound server gave it.
  std::vector<plat::BuiltinSynth::OutputMeasure> latences;
  // When the test saw each time the server ran dry; the times this process
  // stood still (start, end) and the times the sound server did (when the
  // test saw it); the times the server ran dry just after one of them.
  std::vector<double> sousChargesVues;
  std::vector<std::pair<double, double>> arrets;
  std::vector<double> arretsServeur;
  int sousChargesArret = 0;
};

// A thread of the test asked to sleep 2 ms that wakes over 60 ms later: this
// process stood still, the synthesizer's thread with it. The sound server of
// the test, not a realtime one, may stand still too (PulseStream sees it).
// A null sink then renders the whole time it lost at once, and no buffer
// shorter than the stall holds; with a sound card the card's own buffer
// would.
constexpr double kArretMs = 60;

// Plays for `duree` a held organ note (channel 1) and over it a piano song
// (channel 2) of 125 ms steps, sent as the players send them: by a thread of
// its own 40 ms ahead of each step, with the step's due time. Every eighth
// note is sent at once on its time instead, as the echo of a key.
inline Chanson jouerChanson(const ServeurPulse& serveur, plat::AudioBuffering buffers, std::chrono::seconds duree) {
  using namespace std::chrono_literals;
  Chanson e;
  const Horloge maintenant;
  // The echoes are told apart by their velocity.
  constexpr uint32_t kVelocite = 90, kVelociteEcho = 91;
  std::mutex mutex;
  std::atomic<int> livres{0};
  auto livre = [&](uint32_t w, double due, double at) {
    ++livres;
    const uint32_t velocite = (w >> 16) & 0x7F;
    if ((w & 0xFF) != 0x91 || velocite == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    const bool echo = velocite == kVelociteEcho;
    (echo ? e.ecartsEcho : e.ecarts).push_back(at - due);
    (echo ? e.echosEntendus : e.notesEntendues).push_back(static_cast<int>((w >> 8) & 0x7F));
  };
  std::unique_ptr<plat::BuiltinSynth> synth;
  SousChargesEnregistrees signalees([&synth] { return synth ? synth->underflows() : 0; });
  Enregistrement enregistrement(serveur);
  synth = plat::BuiltinSynth::create(plat::FluidSynthCore::findSoundfont(), maintenant, buffers, livre);
  if (!synth || synth->underflows() < 0) return e;
  // The program sets its synthesizer up ahead: the song starts once the
  // stream plays.
  e.joue = attendreLePremierRendu(*synth, livres, 0xC0 | 19 << 8);  // church organ: a steady tone
  if (!e.joue) return e;
  synth->message(0xC1);  // piano
  synth->message(0x90 | 48 << 8 | 100 << 16);
  std::atomic<bool> fin{false};
  std::thread veille([&] {
    int vues = 0, arretsVus = 0;
    for (double avant = maintenant(); !fin;) {
      std::this_thread::sleep_for(2ms);
      const double t = maintenant();
      if (t - avant > kArretMs) e.arrets.emplace_back(avant, t);
      for (const int n = synth->underflows(); vues < n; ++vues) e.sousChargesVues.push_back(t);
      for (const int n = synth->serverStalls(); arretsVus < n; ++arretsVus) e.arretsServeur.push_back(t);
      avant = t;
    }
  });
  constexpr double kPas = 125, kAvance = 40;
  const double debut = maintenant() + 500;
  const int pas = static_cast<int>(duree / std::chrono::milliseconds(125));
  static constexpr int kMelodie[] = {60, 64, 67, 72, 71, 67, 65, 62};
  for (int i = 0; i < pas; ++i) {
    const double due = debut + i * kPas;
    const bool echo = i % 8 == 7;
    const int note = kMelodie[i % 8];
    const uint32_t on = 0x91 | static_cast<uint32_t>(note) << 8 | (echo ? kVelociteEcho : kVelocite) << 16;
    const uint32_t off = 0x81 | static_cast<uint32_t>(note) << 8;
    maintenant.attendre(echo ? due : due - kAvance);
    (echo ? e.echosJoues : e.notesJouees).push_back(note);
    if (echo)
      synth->message(on);
    else
      synth->schedule(on, due);
    synth->schedule(off, due + 100);
    if (i % 40 == 0) e.latences.push_back(synth->measure());
  }
  // Every note handed over is started (it may come late, never lost).
  testing_support::attendreSansBoucle([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return e.notesEntendues.size() >= e.notesJouees.size() && e.echosEntendus.size() >= e.echosJoues.size();
  });
  maintenant.attendre(debut + pas * kPas);
  synth->message(0x80 | 48 << 8);
  std::this_thread::sleep_for(300ms);  // the organ's release
  enregistrement.arreter();
  signalees.finEnregistrement();
  fin = true;
  veille.join();
  e.trous = trous(enregistrement.echantillons());
  e.sousCharges = signalees.nombre();
  // Seen within a quarter of a second of a stall's end: the stall's.
  auto proche = [](double a, double b) { return std::fabs(a - b) <= 250; };
  for (double t : e.sousChargesVues)
    if (std::any_of(e.arrets.begin(), e.arrets.end(), [&](const auto& a) { return proche(a.second, t); }) ||
        std::any_of(e.arretsServeur.begin(), e.arretsServeur.end(), [&](double a) { return proche(a, t); }))
      ++e.sousChargesArret;
  std::lock_guard<std::mutex> lock(mutex);
  return e;
}

// What a MIDI keyboard's keys gave (jouerEchos).
struct Echos {
  // The stream opened on the sound server and rendered.
  bool joue = false;
  // The keys handed over, and the ones the stream started, in order.
  std::vector<int> touchesJouees, touchesEntendues;
  // Per key, read just after it was handed over: the stream as the sound
  // server answers (the buffer it gave, the times it ran dry, the echo's
  // buffer), and from the key's hand-over to its sound leaving the server
  // (ms): from its due time to the clock time of the block that starts it,
  // plus the time from that frame to its sound.
  std::vector<plat::BuiltinSynth::OutputMeasure> sorties;
  std::vector<double> latences;
  std::vector<double> trous;  // in the recording of the keys
  // The times the sound server reported it ran dry while recording (the
  // stream opened after the recording started), and of those the ones since
  // the keyboard was listened to (each lapse grows the echo's buffer, before
  // the first key too).
  int sousChargesEnregistrees = 0;
  int sousCharges = 0;
  // The key at which the audio thread stood still, or -1.
  int arret = -1;
  // Once the keyboard is no longer listened to and a player has scheduled
  // its notes: the stream once it asked the server for the players'
  // buffering again (`joueursRevenus`; else when that wait gave up).
  plat::BuiltinSynth::OutputMeasure joueurs;
  bool joueursRevenus = false;
};

// How long the audio thread stands still as it starts a key when asked to:
// longer than the echo's buffer where it starts, so that the sound runs dry.
constexpr double kArretAudioMs = 60;

// What a keyboard plays (jouerEchos).
struct Touches {
  // The keyboard listened to: the echo's buffering.
  bool ecoute = true;
  int nombre = 40;
  // The audio thread stands still for `arretMs` (a busy machine) as it
  // starts the first key for which `enRetard` says so before it is played.
  std::function<bool(const Echos&)> enRetard;
  double arretMs = kArretAudioMs;
  // Says after a key that the keys may stop.
  std::function<bool(const Echos&)> assez;
  // Once every key played is started, with the keyboard still listened to
  // and the organ note held.
  std::function<void(plat::BuiltinSynth&, const Echos&)> ensuite;
};

// The synthesizer set up as the program does, with the keyboard not listened
// to yet; once the stream plays, the keyboard is listened to (when
// `ecoute`) and after a second the keys are played over a held organ note,
// one every 100 to 150 ms, each echoed at once (the notes sent at once on
// the piano screen and on "Ecouter Midi In"). Then the keyboard is left and
// a player schedules notes, 40 ms ahead.
inline Echos jouerEchos(const ServeurPulse& serveur, plat::AudioBuffering buffers, const Touches& touches) {
  using namespace std::chrono_literals;
  Echos e;
  const Horloge maintenant;
  // Held while the keyboard is listened to, as an open input port holds it.
  std::optional<plat::ClavierEcoute> clavier;
  // Each key's note-on, from its due time to its block, in the order played
  // (all are due at once: they start in the order handed over).
  std::mutex mutex;
  std::vector<double> ecarts;
  std::atomic<int> livres{0};
  std::atomic<int> retard{-1};  // the key whose start stands still
  auto livre = [&](uint32_t w, double due, double at) {
    ++livres;
    if ((w & 0xFF) != 0x91 || ((w >> 16) & 0x7F) == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (static_cast<int>(ecarts.size()) == retard.load())
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(touches.arretMs));
    ecarts.push_back(at - due);
    e.touchesEntendues.push_back(static_cast<int>((w >> 8) & 0x7F));
  };
  auto entendues = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return e.touchesEntendues.size();
  };
  std::unique_ptr<plat::BuiltinSynth> synth;
  SousChargesEnregistrees signalees([&synth] { return synth ? synth->underflows() : 0; });
  Enregistrement enregistrement(serveur);
  synth = plat::BuiltinSynth::create(plat::FluidSynthCore::findSoundfont(), maintenant, buffers, livre);
  if (!synth || synth->underflows() < 0) return e;
  e.joue = attendreLePremierRendu(*synth, livres, 0xC0 | 19 << 8);  // church organ: a steady tone
  if (!e.joue) return e;
  if (touches.ecoute) clavier.emplace();
  const int sousChargesAvant = synth->underflows();
  // The echo's buffering chosen (by the stream's next render), then a second
  // for the sound server to settle.
  if (touches.ecoute && buffers.echoPeriods > 0 && buffers.echoPeriodSize > 0)
    testing_support::attendreSansBoucle([&] { return synth->measure().echoPeriods > 0; });
  std::this_thread::sleep_for(1000ms);
  synth->message(0xC1);  // piano
  synth->message(0x90 | 48 << 8 | 100 << 16);
  std::mt19937 rng(5);
  double t = maintenant() + 200;
  for (int i = 0; i < touches.nombre && !(touches.assez && !e.sorties.empty() && touches.assez(e)); ++i) {
    if (touches.enRetard && e.arret < 0 && touches.enRetard(e)) retard = e.arret = i;
    maintenant.attendre(t);
    const int touche = 60 + i % 12;
    e.touchesJouees.push_back(touche);
    synth->message(0x91 | static_cast<uint32_t>(touche) << 8 | 90 << 16);
    e.sorties.push_back(synth->measure());
    maintenant.attendre(maintenant() + 80);
    synth->message(0x81 | static_cast<uint32_t>(touche) << 8);
    t += std::uniform_real_distribution<double>(100, 150)(rng);
  }
  maintenant.attendre(t + 100);
  // Every key handed over is started (it may come late, never lost).
  testing_support::attendreSansBoucle([&] { return entendues() >= e.touchesJouees.size(); });
  if (touches.ensuite) touches.ensuite(*synth, e);
  synth->message(0x80 | 48 << 8);
  std::this_thread::sleep_for(300ms);  // the organ's release
  enregistrement.arreter();
  signalees.finEnregistrement();
  e.trous = trous(enregistrement.echantillons());
  e.sousChargesEnregistrees = signalees.nombre();
  e.sousCharges = signalees.aLaFin() - sousChargesAvant;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t k = 0; k < ecarts.size() && k < e.sorties.size(); ++k)
      e.latences.push_back(ecarts[k] + e.sorties[k].latencyMs);
  }
  // The keyboard is left; a player starts.
  clavier.reset();
  const double debut = maintenant() + 40;
  for (int i = 0; i < 12; ++i) {
    maintenant.attendre(debut + 125 * i - 40);
    synth->schedule(0x92 | static_cast<uint32_t>(60 + i % 8) << 8 | 90 << 16, debut + 125 * i);
    synth->schedule(0x82 | static_cast<uint32_t>(60 + i % 8) << 8, debut + 125 * i + 100);
  }
  const double joueurs = ms(buffers.periodSize * buffers.periods);
  e.joueursRevenus = testing_support::attendreSansBoucle([&] {
    e.joueurs = synth->measure();
    return e.joueurs.echoPeriods == 0 && std::fabs(e.joueurs.askedMs - joueurs) < 0.01;
  });
  std::lock_guard<std::mutex> lock(mutex);
  return e;
}

}  // namespace son_reel
