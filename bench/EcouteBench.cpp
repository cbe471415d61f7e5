// The durations player of the listening screen: the silent pass that Space
// runs over the whole song before the first sound, and a 5-minute song of
// three tracks against the schedule its waits add up to (each step's wait
// rounded to the millisecond at the tempo), once on the manual clock with
// ticks up to 1 ms late, once on the real Qt timer and clock.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <map>
#include <string>
#include <vector>

#include "BancLecteur.h"
#include "common/Numbers.h"
#include "listening/LecteurDureesChargement.h"

namespace {

using evt_test::Ligne;

constexpr int32_t kTempo = 97;  // waits that do not fall on whole milliseconds

// `bars` bars of 4/4 in three tracks: a melody, chords of three notes and a
// bass. `onsets` gets the schedule of every note-on, in ms from the start.
std::vector<Ligne> chanson(int bars, std::vector<int64_t>& onsets) {
  static const std::vector<std::vector<int>> melodies{{240, 120, 120, 480}, {360, 120, 240, 240}};
  std::vector<Ligne> lignes;
  std::map<int64_t, int> notesA;  // note-ons at each tick
  auto debutPiste = [&](int ordinal) {
    lignes.push_back({"P", std::to_string(ordinal), ""});
    lignes.push_back({"M", "4/4", ""});
  };
  debutPiste(1);
  for (int b = 0; b < bars; ++b) {
    lignes.push_back({"!", "", ""});
    int64_t t = int64_t{b} * 960;
    int k = 0;
    for (int d : melodies[static_cast<size_t>(b % 2)]) {
      lignes.push_back({std::to_string(72 + (b + k++) % 12), std::to_string(d), std::to_string(d)});
      ++notesA[t];
      t += d;
    }
  }
  debutPiste(2);
  for (int b = 0; b < bars; ++b) {
    lignes.push_back({"!", "", ""});
    for (int c = 0; c < 2; ++c) {
      const int basse = 55 + (b + c) % 7;
      lignes.push_back({std::to_string(basse), "480", ""});
      lignes.push_back({std::to_string(basse + 4), ",,,,,,,", ""});
      lignes.push_back({std::to_string(basse + 7), ",,,,,,,", "480"});
      notesA[int64_t{b} * 960 + 480 * c] += 3;
    }
  }
  debutPiste(3);
  for (int b = 0; b < bars; ++b) {
    lignes.push_back({"!", "", ""});
    for (int q = 0; q < 4; ++q) {
      lignes.push_back({std::to_string(36 + (b + q) % 12), "240", "240"});
      ++notesA[int64_t{b} * 960 + 240 * q];
    }
  }
  int64_t ms = 0, avant = 0;
  for (const auto& [tick, n] : notesA) {
    ms += tl::CLng(static_cast<double>((tick - avant) * 250) / kTempo);
    avant = tick;
    for (int i = 0; i < n; ++i) onsets.push_back(ms);
  }
  return lignes;
}

// The song loaded as the listening screen leaves it; a refused conversion
// ends the benchmark with an error.
bool charger(benchmark::State& state, app::App& a, const std::vector<Ligne>& lignes,
             const std::vector<tl::TempoLocalEntry>& tempi, int32_t depart = 1) {
  if (ecoute_test::chargerEcoute(a, lignes, tempi, depart)) return true;
  state.SkipWithError("conversion refused");
  return false;
}

// Bars of the 5-minute song: 4 quarters at 97 take 2474 ms.
constexpr int kBars5Min = 122;

void BM_ListeningSilentPass80000Events(benchmark::State& state) {
  std::vector<int64_t> onsets;
  const std::vector<Ligne> lignes = chanson(2600, onsets);
  banc::AppManuelle t;
  // Ramps down and up again: the pass counts their onsets.
  if (!charger(state, *t, lignes, {{1, kTempo, 0}, {900, 60, 3}, {1800, kTempo, 3}}, 1200)) return;
  state.counters["events"] = t->song.evenements.count();
  for (auto _ : state) {
    t->ecoute.lecteur.demarrer();
    state.PauseTiming();
    t->ecoute.lecteur.arreter();
    state.ResumeTiming();
  }
  state.counters["ramp_step_bar_900"] = t->song.TempoLocal[2].rampe;
}
BENCHMARK(BM_ListeningSilentPass80000Events)->Unit(benchmark::kMillisecond);

void BM_ListeningPlayer5MinManualClockLateTicks(benchmark::State& state) {
  std::vector<int64_t> onsets;
  const std::vector<Ligne> lignes = chanson(kBars5Min, onsets);
  std::vector<double> e;
  for (auto _ : state) {
    banc::AppManuelle t;
    if (!charger(state, *t, lignes, {{1, kTempo, 0}})) return;
    t.midiOut.timed.clear();
    banc::PasNote notes;
    notes.installer(t->tick.PlayDur, [&] { return t.maintenant(); }, t.midiOut);
    const double debut = static_cast<double>(t.clock.now);
    t->ecoute.lecteur.demarrer();
    banc::ticksEnRetard(t, t.clock.now + onsets.back() + 10000);
    e = banc::ecarts(notes, t.midiOut.timed, debut, onsets);
  }
  banc::rapporter(state, e, onsets.size());
}
BENCHMARK(BM_ListeningPlayer5MinManualClockLateTicks)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListeningPlayer5MinQtTimer(benchmark::State& state) {
  std::vector<int64_t> onsets;
  const std::vector<Ligne> lignes = chanson(kBars5Min, onsets);
  std::vector<double> e;
  for (auto _ : state) {
    banc::AppQt q;
    app::App& a = *q.app;
    if (!charger(state, a, lignes, {{1, kTempo, 0}})) return;
    q.out.timed.clear();
    QEventLoop boucle;
    banc::PasNote notes;
    // The end of the song stops the playback.
    notes.apres = [&] {
      if (!a.ecoute.etat.EnLecture) boucle.quit();
    };
    notes.installer(a.tick.PlayDur, [&] { return q.clock.nowMsExact(); }, q.out);
    const double debut = q.debutDeMilliseconde();
    a.ecoute.lecteur.demarrer();
    boucle.exec();
    e = banc::ecarts(notes, q.out.timed, debut, onsets);
  }
  banc::rapporter(state, e, onsets.size());
}
BENCHMARK(BM_ListeningPlayer5MinQtTimer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
