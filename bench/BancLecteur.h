// What the players' schedule benchmarks share: a step of the real player
// noted with the time it came, the error of each note-on against its
// schedule, the counters reported, and an application on the real Qt timer
// and clock with a recording MIDI sink.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "midi/Ports.h"
#include "platform/qt/QtTimer.h"
#include "support/TestApp.h"

namespace banc {

// A step of the real player, noting when it came and how many messages
// were sent before it.
struct PasNote : midi::StepPlayer {
  midi::StepPlayer* lecteur = nullptr;
  std::function<double()> horloge;
  std::function<size_t()> envoyes;
  std::function<void()> apres = [] {};
  std::vector<std::pair<double, size_t>> notes;
  // Takes the place of the player that the tick steps, noting the time on
  // `h` and the messages recorded by `out`.
  void installer(midi::StepPlayer*& place, std::function<double()> h, const plat::RecordingMidiOut& out) {
    horloge = std::move(h);
    envoyes = [&out] { return out.timed.size(); };
    lecteur = place;
    place = this;
  }
  void pas() override {
    notes.emplace_back(horloge(), envoyes());
    lecteur->pas();
    apres();
  }
};

// The error of each note-on (status 144) against its schedule, from the
// steps noted and the messages sent (the step before the first tick was
// run at `debut`).
inline std::vector<double> ecarts(const PasNote& notes, const std::vector<plat::RecordingMidiOut::Timed>& timed,
                                  double debut, const std::vector<int64_t>& onsets) {
  std::vector<double> out;
  size_t k = 0;  // the step that sent message i
  for (size_t i = 0; i < timed.size() && out.size() < onsets.size(); ++i) {
    while (k < notes.notes.size() && notes.notes[k].second <= i) ++k;
    if (timed[i].msg.status != 144 || timed[i].msg.d2 == 0) continue;
    const double quand = k == 0 ? debut : notes.notes[k - 1].first;
    out.push_back(quand - debut - static_cast<double>(onsets[out.size()]));
  }
  return out;
}

inline void rapporter(benchmark::State& state, const std::vector<double>& e, size_t attendus) {
  state.counters["onsets"] = static_cast<double>(e.size());
  state.counters["onsets_expected"] = static_cast<double>(attendus);
  if (e.empty()) return;
  double pire = 0, somme = 0;
  for (double x : e) {
    pire = std::max(pire, std::fabs(x));
    somme += std::fabs(x);
  }
  state.counters["worst_ms"] = pire;
  state.counters["mean_ms"] = somme / static_cast<double>(e.size());
  state.counters["last_onset_error_ms"] = e.back();
  state.counters["over_1ms"] =
      static_cast<double>(std::count_if(e.begin(), e.end(), [](double x) { return std::fabs(x) > 1.0; }));
}

// Ticks while the timer runs, up to `jusqua` on the clock; every other tick
// comes 1 ms after the time asked for.
inline void ticksEnRetard(testing_support::TestApp& t, int64_t jusqua) {
  int n = 0;
  while (t.timer.on && t.clock.now < jusqua) t.timer.tickAfter(t.timer.interval + (n++ % 2));
}

// The application as the tests build it: the manual clock at 5 s, MIDI out
// opened.
struct AppManuelle : testing_support::TestApp {
  AppManuelle() {
    clock.now = 5000;
    app->midiOut.MidiOutPret = true;
    app->midiOut.ouvrirDepuisEcran();
  }
  double maintenant() const { return static_cast<double>(clock.now); }
};

// The application on the real 4 ms timer and monotonic clock, MIDI out
// recorded with that clock and opened.
struct AppQt {
  testing_support::TempDir dir;
  plat::EventHold hold;
  plat::QtTimer timer{hold};
  plat::SteadyClock clock;
  plat::ScriptedDialogs dialogs;
  plat::RecordingMidiOut out;
  plat::ScriptedMidiIn in;
  plat::SilentWavePlayer wave;
  plat::FakePictures pictures;
  std::unique_ptr<app::App> app;
  AppQt() {
    testing_support::ensureQtApp();
    out.clock = &clock;
    app = std::make_unique<app::App>(
        app::Services{out, in, clock, timer, wave, dialogs, {dir.path(), dir.path(), dir.path()}, pictures});
    app->midiOut.MidiOutPret = true;
    app->midiOut.ouvrirDepuisEcran();
  }
  // Waits for the turn of a millisecond, so that waits count from it.
  double debutDeMilliseconde() const {
    const int64_t avant = clock.nowMs();
    while (clock.nowMs() == avant) {
    }
    return clock.nowMsExact();
  }
};

}  // namespace banc
