// The echo of a MIDI keyboard's keys through the built-in synthesizer, as a
// pianist hears it: from a key's hand-over (sent at once, as the piano screen
// and "Ecouter Midi In" send it) to its sound leaving a PulseAudio server of
// the benchmark's own (a null sink), 40 keys over a held note.
//   BM_EchoClavier/1  the keyboard listened to: the echo's buffering
//   BM_EchoClavier/0  not listened to: the players' buffering, which every
//                     key waited for before
// Counters: echo_ms (median), echo_max_ms; the latency the stream asked of
// the server and the one it was given (median over the keys, and the
// largest given); the times the sound server ran dry since the keyboard was
// listened to, the first key's second of wait included, and the times the
// echo's buffer grew for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/audio/SonReel.h"

namespace {

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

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
  std::vector<double> demandes, donnes;
  for (const auto& s : e.sorties) {
    demandes.push_back(s.askedMs);
    donnes.push_back(s.givenMs);
  }
  state.counters["echo_ms"] = mediane(e.latences);
  state.counters["echo_max_ms"] = *std::max_element(e.latences.begin(), e.latences.end());
  state.counters["demande_ms"] = mediane(demandes);
  state.counters["donne_ms"] = mediane(donnes);
  state.counters["donne_max_ms"] = *std::max_element(donnes.begin(), donnes.end());
  state.counters["sous_charges"] = e.sousCharges;
  state.counters["agrandissements"] = e.sorties.back().echoGrowths;
}
BENCHMARK(BM_EchoClavier)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
