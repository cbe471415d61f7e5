// The echo of a MIDI keyboard's keys through the built-in synthesizer, as a
// pianist hears it: from a key's hand-over (sent at once, as the piano screen
// and "Ecouter Midi In" send it) to its sound leaving a PulseAudio server of
// the benchmark's own (a null sink), 40 keys over a held note.
//   BM_EchoClavier/1  the keyboard listened to: the echo's buffering
//   BM_EchoClavier/0  not listened to: the players' buffering, which every
//                     key waited for before
// Counters: echo_ms (median), echo_max_ms, and the times the sound server
// ran dry meanwhile (each doubles the echo's buffer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/audio/SonReel.h"

namespace {

void BM_EchoClavier(benchmark::State& state) {
  son_reel::ServeurPulse serveur;
  if (!serveur.pret()) {
    state.SkipWithError("no PulseAudio server (packages pulseaudio, pulseaudio-utils)");
    return;
  }
  son_reel::Echos e;
  for (auto _ : state) e = son_reel::jouerEchos(serveur, {}, state.range(0) != 0, 40);
  if (!e.joue || e.latences.empty()) {
    state.SkipWithError("the built-in synthesizer did not play");
    return;
  }
  std::vector<double> v = e.latences;
  std::sort(v.begin(), v.end());
  state.counters["echo_ms"] = v[v.size() / 2];
  state.counters["echo_max_ms"] = v.back();
  state.counters["sous_charges"] = e.sousCharges;
}
BENCHMARK(BM_EchoClavier)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
