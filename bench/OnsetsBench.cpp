// Onsets on a busy machine: a busy loop on every core, a song of 125 ms
// steps played through the real 4 ms Qt timer, the tick and the one sender,
// into the built-in synthesizer's queue rendered by an audio thread that
// pulls 1024-frame periods on the clock (as the sound server does). Each
// note-on is measured where it reaches the synthesizer: the clock time of
// the block that starts it, against its due time.
//   ui_*     the notes go out when the user-interface thread runs the step
//   sched_*  the steps run 40 ms ahead and hand their notes over with
//            their due time (what the program does with the built-in synth)
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SynthQueue.h"
#include "platform/qt/QtTimer.h"
#include "support/TestApp.h"

namespace {

// The built-in synthesizer's queue as a MIDI output, the look-ahead chosen.
class SortieFile : public plat::MidiOutBackend {
 public:
  SortieFile(plat::SynthQueue& file, int avance) : file_(file), avance_(avance) {}
  int deviceCount() override { return 1; }
  std::string deviceName(int) override { return "queue"; }
  int open(int) override {
    open_ = true;
    return 0;
  }
  int shortMessage(uint32_t word) override {
    file_.now(word);
    return 0;
  }
  int close() override {
    open_ = false;
    return 0;
  }
  bool isOpen() const override { return open_; }
  int lookAheadMs() const override { return avance_; }
  int scheduledMessage(uint32_t word, int64_t dueMs) override {
    file_.schedule(word, static_cast<double>(dueMs));
    return 0;
  }
  void cancelAfter(int64_t dueMs) override { file_.cancelAfter(static_cast<double>(dueMs)); }

 private:
  plat::SynthQueue& file_;
  int avance_;
  bool open_ = false;
};

// A busy loop on every core while it lives.
class Charge {
 public:
  Charge() {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      fils_.emplace_back([this] {
        volatile uint64_t x = 0;
        while (!fin_.load(std::memory_order_relaxed)) x = x + 1;
      });
  }
  ~Charge() {
    fin_ = true;
    for (auto& f : fils_) f.join();
  }

 private:
  std::atomic<bool> fin_{false};
  std::vector<std::thread> fils_;
};

struct Mesure {
  std::vector<double> retards;  // ms, per onset
};

// Plays `pas` steps of 125 ms with the look-ahead `avance`; the lateness of
// each note-on at the synthesizer's input.
Mesure jouer(int avance, size_t pas) {
  testing_support::ensureQtApp();
  testing_support::TempDir dir;
  plat::EventHold hold;
  plat::QtTimer timer{hold};
  plat::SteadyClock clock;
  plat::ScriptedDialogs dialogs;
  plat::ScriptedMidiIn in;
  plat::SilentWavePlayer wave;
  plat::FakePictures pictures;
  plat::FluidSynthCore core;
  if (!core.load(plat::FluidSynthCore::findSoundfont())) return {};
  plat::SynthQueue file(core, [&clock] { return clock.nowMsExact(); });
  SortieFile sortie(file, avance);
  app::App a(app::Services{sortie, in, clock, timer, wave, dialogs, {dir.path(), dir.path(), dir.path()}, pictures});
  a.midiOut.MidiOutPret = true;
  a.midiOut.ouvrirDepuisEcran();
  a.screen.set(app::EcranEcoute);

  std::mutex m;
  std::vector<double> arrivees;  // clock time of each note-on at the synth
  file.onDelivered = [&](uint32_t w, double, double at) {
    if ((w & 0xF0) == 0x90 && (w >> 16) != 0) {
      std::lock_guard<std::mutex> lock(m);
      arrivees.push_back(at);
    }
  };
  // The audio thread: two periods buffered, the next pulled when one has
  // played.
  std::atomic<bool> fin{false};
  std::thread audio([&] {
    constexpr int kPeriode = 1024;
    const double msPeriode = kPeriode * 1000.0 / core.sampleRate();
    std::vector<float> l(kPeriode), r(kPeriode);
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t k = 0; !fin; ++k) {
      std::this_thread::sleep_until(t0 + std::chrono::microseconds(static_cast<int64_t>(
                                             static_cast<double>(std::max<int64_t>(k - 2, 0)) * msPeriode * 1000)));
      file.render(l.data(), r.data(), kPeriode);
    }
  });

  QEventLoop boucle;
  std::vector<double> dus;
  struct Lecteur : midi::StepPlayer {
    std::function<void()> f;
    void pas() override { f(); }
  } lecteur;
  double debut = 0;
  int note = 0;
  lecteur.f = [&] {
    a.midiOut.EnvoyerMidi(144, 60 + note % 12, 0);
    ++note;
    a.midiOut.EnvoyerMidi(144, 60 + note % 12, 90);
    dus.push_back(debut + 125.0 * static_cast<double>(dus.size() + 1));
    a.tick.AttenteMs = 125;
    if (dus.size() == pas) {
      a.tick.arreter();
      boucle.quit();
    }
  };
  a.tick.PlayDur = &lecteur;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the audio thread settles
  const int64_t avant = clock.nowMs();
  while (clock.nowMs() == avant) {
  }
  debut = static_cast<double>(clock.nowMs());
  a.tick.demarrer(125);
  boucle.exec();
  // The last notes handed over ahead reach the synthesizer.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  fin = true;
  audio.join();
  Mesure out;
  std::lock_guard<std::mutex> lock(m);
  for (size_t i = 0; i < std::min(arrivees.size(), dus.size()); ++i) out.retards.push_back(arrivees[i] - dus[i]);
  return out;
}

void rapporter(benchmark::State& state, const char* nom, const Mesure& m) {
  const std::string n = nom;
  state.counters[n + "_onsets"] = static_cast<double>(m.retards.size());
  if (m.retards.empty()) return;
  double pire = 0, somme = 0;
  for (double x : m.retards) {
    pire = std::max(pire, std::fabs(x));
    somme += std::fabs(x);
  }
  state.counters[n + "_worst_ms"] = pire;
  state.counters[n + "_mean_ms"] = somme / static_cast<double>(m.retards.size());
  state.counters[n + "_over_1ms"] = static_cast<double>(
      std::count_if(m.retards.begin(), m.retards.end(), [](double x) { return std::fabs(x) > 1.0; }));
}

void BM_OnsetsUnderLoad(benchmark::State& state) {
  const size_t pas = static_cast<size_t>(state.range(0));
  Mesure ui, programme;
  for (auto _ : state) {
    Charge charge;
    ui = jouer(0, pas);
    programme = jouer(40, pas);
  }
  rapporter(state, "ui", ui);
  rapporter(state, "sched", programme);
}
// 160 steps: 20 s of music on each road.
BENCHMARK(BM_OnsetsUnderLoad)->Arg(160)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
