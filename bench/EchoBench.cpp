// The built-in synthesizer through its real audio stream, as a desktop user
// hears it, through a PulseAudio server of the benchmark's own (a null
// sink): the times that a busy machine changes, which the audio tests
// (tests/platform/audio/) print but do not hold the program to.
//   BM_EchoClavier/1  a MIDI keyboard's keys, 40 over a held note, from a
//                     key's hand-over (sent at once, as the piano screen and
//                     "Ecouter Midi In" send it) to its sound leaving the
//                     server: the keyboard listened to, the echo's buffering
//   BM_EchoClavier/0  not listened to: the players' buffering, which every
//                     key waited for before
//   BM_EchoCalme      the echo's buffer under the machine's load: the audio
//                     thread stands still longer than the echo's buffer at
//                     the first key from the 10th on that finds the buffer
//                     where it starts; it grows, and once calm for 2 s it
//                     halves back (the keys go on until it is back there for
//                     16 keys, 320 keys at most)
//   BM_ChansonSonReel a 20 s song over a held note, its steps scheduled 40 ms
//                     ahead: the onsets, the output latency, the times the
//                     server ran dry
// Counters of the keys: echo_ms (median), echo_max_ms; the latency the
// stream asked of the server and the one it was given (median over the
// keys, and the largest given); the keys heard later than twice the buffer
// given and 10 ms (hors_tampon); the times the sound server ran dry since
// the keyboard was listened to, the first key's second of wait included,
// and the times the echo's buffer grew for it; the gaps recorded; the
// keyboard left and a player playing, its output latency (joueurs_ms) and
// the buffer given (joueurs_donne_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/audio/SonReel.h"

namespace {

using son_reel::mediane;

// The keys whose echo came later than twice the buffer the server gave as
// they were played (then or at the next key, grown when it ran dry) and 10
// ms; the key at which the audio thread stood still, and the keys until the
// queue has moved its clock up to the sound (within a second: 10 keys at
// most), allowed the stall's `arretMs` more.
int horsTampon(const son_reel::Echos& e, double arretMs) {
  int n = 0;
  for (size_t k = 0; k < e.latences.size() && k < e.sorties.size(); ++k) {
    const double donne = std::max(e.sorties[k].givenMs, e.sorties[std::min(k + 1, e.sorties.size() - 1)].givenMs);
    const int i = static_cast<int>(k);
    const double arret = e.arret >= 0 && i >= e.arret && i <= e.arret + 10 ? arretMs : 0;
    if (e.latences[k] >= 2 * donne + 10 + arret) ++n;
  }
  return n;
}

void rapporterTouches(benchmark::State& state, const son_reel::Echos& e, const son_reel::Touches& touches) {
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
  state.counters["hors_tampon"] = horsTampon(e, touches.arretMs);
  state.counters["sous_charges"] = e.sousCharges;
  state.counters["agrandissements"] = e.sorties.back().echoGrowths;
  state.counters["trous"] = static_cast<double>(e.trous.size());
  state.counters["joueurs_ms"] = e.joueurs.latencyMs;
  state.counters["joueurs_donne_ms"] = e.joueurs.givenMs;
}

// A sound server of the benchmark's own, or the reason why there is none.
bool serveurPret(benchmark::State& state, const son_reel::ServeurPulse& serveur) {
  if (serveur.pret()) return true;
  state.SkipWithError("no PulseAudio server (packages pulseaudio, pulseaudio-utils)");
  return false;
}

bool aJoue(benchmark::State& state, const son_reel::Echos& e) {
  if (e.joue && !e.latences.empty()) return true;
  state.SkipWithError("the built-in synthesizer did not play");
  return false;
}

void BM_EchoClavier(benchmark::State& state) {
  son_reel::ServeurPulse serveur;
  if (!serveurPret(state, serveur)) return;
  son_reel::Touches touches;
  touches.ecoute = state.range(0) != 0;
  touches.nombre = 40;
  son_reel::Echos e;
  for (auto _ : state) e = son_reel::jouerEchos(serveur, {}, touches);
  if (!aJoue(state, e)) return;
  rapporterTouches(state, e, touches);
}
BENCHMARK(BM_EchoClavier)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counters besides the keys': the key at which the audio thread stood still
// (arret, -1: the buffer never came back where it starts), the echo's
// periods and the buffer given before it, a few keys after it and at the end,
// the echo after it (median of the 6 keys from the 3rd after it) and once
// calm (median of the last 8), the times it halved (moities), and whether
// it came back where it started for 16 keys (revenu, 1 or 0).
void BM_EchoCalme(benchmark::State& state) {
  son_reel::ServeurPulse serveur;
  if (!serveurPret(state, serveur)) return;
  plat::AudioBuffering buffers;
  buffers.echoCalmMs = 2000;
  constexpr int kPremier = 10, kApres = 3, kCalmes = 16;
  const int base = buffers.echoPeriods;
  auto revenu = [&](const son_reel::Echos& e) {
    const int k = static_cast<int>(e.sorties.size());
    return e.arret >= 0 && k >= e.arret + kApres + kCalmes &&
           std::all_of(e.sorties.end() - kCalmes, e.sorties.end(),
                       [&](const auto& s) { return s.echoPeriods == base; });
  };
  son_reel::Touches touches;
  touches.nombre = 320;
  touches.enRetard = [&](const son_reel::Echos& e) {
    return static_cast<int>(e.sorties.size()) >= kPremier && e.sorties.back().echoPeriods == base;
  };
  touches.assez = revenu;
  son_reel::Echos e;
  for (auto _ : state) e = son_reel::jouerEchos(serveur, buffers, touches);
  if (!aJoue(state, e)) return;
  rapporterTouches(state, e, touches);
  const int n = static_cast<int>(e.sorties.size());
  state.counters["touches"] = n;
  state.counters["arret"] = e.arret;
  state.counters["revenu"] = revenu(e) ? 1 : 0;
  state.counters["moities"] = e.sorties.back().echoHalvings;
  state.counters["periodes_fin"] = e.sorties.back().echoPeriods;
  state.counters["donne_fin_ms"] = e.sorties.back().givenMs;
  if (e.arret < 1 || n < e.arret + kApres + 1) return;
  const auto& avant = e.sorties[e.arret - 1];
  const auto& apres = e.sorties[e.arret + kApres];
  state.counters["periodes_avant"] = avant.echoPeriods;
  state.counters["periodes_apres"] = apres.echoPeriods;
  state.counters["donne_avant_ms"] = avant.givenMs;
  state.counters["donne_apres_ms"] = apres.givenMs;
  state.counters["echo_apres_ms"] = mediane(std::vector<double>(
      e.latences.begin() + e.arret + kApres, e.latences.begin() + std::min(n, e.arret + kApres + 6)));
  state.counters["echo_calme_ms"] =
      mediane(std::vector<double>(e.latences.end() - std::min(n, kCalmes / 2), e.latences.end()));
}
BENCHMARK(BM_EchoCalme)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counters: the gaps recorded (trous), the times the server ran dry, those
// not just after this process or the server stood still over 60 ms
// (sous_charges_hors_arret) and those stalls; the piano's onsets from their
// due time (attaque_ms, median, and the worst) and the echoes' from their
// sending; the output latency at the end of the song (frame to sound) and
// the buffer given.
void BM_ChansonSonReel(benchmark::State& state) {
  son_reel::ServeurPulse serveur;
  if (!serveurPret(state, serveur)) return;
  son_reel::Chanson e;
  for (auto _ : state) e = son_reel::jouerChanson(serveur, {}, std::chrono::seconds(20));
  if (!e.joue || e.ecarts.empty() || e.latences.empty()) {
    state.SkipWithError("the built-in synthesizer did not play");
    return;
  }
  state.counters["trous"] = static_cast<double>(e.trous.size());
  state.counters["sous_charges"] = e.sousCharges;
  state.counters["sous_charges_hors_arret"] = e.sousCharges - e.sousChargesArret;
  state.counters["arrets"] = static_cast<double>(e.arrets.size());
  state.counters["arrets_serveur"] = static_cast<double>(e.arretsServeur.size());
  state.counters["attaque_ms"] = mediane(e.ecarts);
  state.counters["attaque_max_ms"] = *std::max_element(e.ecarts.begin(), e.ecarts.end());
  if (!e.ecartsEcho.empty()) state.counters["echo_max_ms"] = *std::max_element(e.ecartsEcho.begin(), e.ecartsEcho.end());
  state.counters["latence_ms"] = e.latences.back().latencyMs;
  state.counters["donne_ms"] = e.latences.back().givenMs;
}
BENCHMARK(BM_ChansonSonReel)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
