// The real 4 ms timer driving the listening player: 10 s of 125 ms steps,
// and how late each step comes after its due time (worst and mean, in ms).
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "BancLecteur.h"

namespace {

void BM_TimerSteps125ms(benchmark::State& state) {
  constexpr size_t kPas = 80;  // 10 s
  std::vector<double> retards;
  for (auto _ : state) {
    banc::AppQt q;
    app::App& a = *q.app;
    plat::SteadyClock& clock = q.clock;
    a.screen.set(app::EcranEcoute);

    retards.clear();
    QEventLoop boucle;
    int64_t debut = 0;
    // The durations player: each step notes how late it came.
    struct Lecteur : midi::StepPlayer {
      std::function<void()> pasFait;
      void pas() override { pasFait(); }
    } lecteur;
    lecteur.pasFait = [&] {
      const double du = static_cast<double>(debut) + 125.0 * static_cast<double>(retards.size() + 1);
      retards.push_back(clock.nowMsExact() - du);
      a.tick.AttenteMs = 125;
      if (retards.size() == kPas) {
        a.tick.arreter();
        boucle.quit();
      }
    };
    a.tick.PlayDur = &lecteur;
    // Start at the turn of a millisecond, so that the wait starts on `debut`.
    const int64_t avant = clock.nowMs();
    while (clock.nowMs() == avant) {
    }
    debut = clock.nowMs();
    a.tick.demarrer(125);
    boucle.exec();
  }
  if (retards.empty()) return;
  state.counters["steps"] = static_cast<double>(retards.size());
  state.counters["worst_late_ms"] = *std::max_element(retards.begin(), retards.end());
  state.counters["mean_late_ms"] =
      std::accumulate(retards.begin(), retards.end(), 0.0) / static_cast<double>(retards.size());
  state.counters["earliest_ms"] = *std::min_element(retards.begin(), retards.end());
  state.counters["over_1ms"] =
      static_cast<double>(std::count_if(retards.begin(), retards.end(), [](double r) { return r > 1.0; }));
}
BENCHMARK(BM_TimerSteps125ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
