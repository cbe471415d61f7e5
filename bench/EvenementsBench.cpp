// The event list of an 80,000-row durations table: the timeline, the merge
// into the velocities list, and both together (the conversion's share).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/Song.h"
#include "velocities/Evenements.h"

namespace {

constexpr int kLignes = 80000;
constexpr int kPistes = 4;

// Four tracks of bars of 4/4: chords, held notes that overlap the next
// onsets, keys struck again, and the same keys in melody and accompaniment.
tl::TableGrille tableDurees(int32_t& n) {
  tl::TableGrille t(kLignes + 10, 5);
  n = 0;
  auto ligne = [&](std::string a, std::string b, std::string c) {
    ++n;
    t.set(n, 1, std::move(a));
    t.set(n, 2, std::move(b));
    t.set(n, 3, std::move(c));
  };
  const int parPiste = kLignes / kPistes;
  for (int k = 1; k <= kPistes; ++k) {
    const int debut = n;
    ligne("P", std::to_string(k), "");
    ligne("M", "4/4", "");
    ligne("K#2", "", "");
    for (int i = 0; n - debut < parPiste - 6; ++i) {
      ligne("!", "", "");
      const int base = 48 + 5 * (k - 1) + i % 7;
      ligne(std::to_string(base), "480", "");
      ligne(std::to_string(base + 4), ",,,,,,,", "240");
      ligne(std::to_string(base + 7), "600", "240");
      ligne(std::to_string(base + 7), "240", "240");
      ligne(std::to_string(60 + i % 5), "120", "120");
      ligne(std::to_string(62 + i % 3), "120", "120");
    }
  }
  return t;
}

struct Donnees {
  int32_t n = 0;  // before the table: its builder sets it
  tl::TableGrille table;
  Donnees() : table(tableDurees(n)) {}
};

// The table has no "S" row, so building its events leaves it as it is and
// every iteration may use it.
Donnees& donnees() {
  static Donnees d;
  return d;
}

velocities::ParametresMidMem parametres(int pistes) {
  velocities::ParametresMidMem p;
  p.PisteCourante = pistes;
  p.NbreLignesPisteur = pistes;
  p.PistesChoisies.assign(static_cast<size_t>(pistes) + 1, 0);
  p.PistesChoisies[1] = 1;
  return p;
}

void BM_Chronologie80000(benchmark::State& state) {
  Donnees& d = donnees();
  for (auto _ : state) {
    tl::ListeEvenements e;
    velocities::Chronologie ch;
    const auto r = velocities::ConstruireEvenements(d.table, d.n, {}, e, ch);
    benchmark::DoNotOptimize(r.PisteCourante);
  }
}
BENCHMARK(BM_Chronologie80000)->Unit(benchmark::kMillisecond);

void BM_MidMem80000(benchmark::State& state) {
  Donnees& d = donnees();
  tl::ListeEvenements base;
  velocities::Chronologie ch;
  const auto r = velocities::ConstruireEvenements(d.table, d.n, {}, base, ch);
  for (auto _ : state) {
    tl::ListeEvenements e = base;
    const auto m = velocities::MidMem(e, parametres(r.PisteCourante));
    benchmark::DoNotOptimize(m.NbreLignes);
  }
  state.counters["events"] = static_cast<double>(base.FinPiste[static_cast<size_t>(r.PisteCourante)]);
}
BENCHMARK(BM_MidMem80000)->Unit(benchmark::kMillisecond);

void BM_ConversionEvenements80000(benchmark::State& state) {
  Donnees& d = donnees();
  for (auto _ : state) {
    tl::ListeEvenements e;
    velocities::Chronologie ch;
    const auto r = velocities::ConstruireEvenements(d.table, d.n, {}, e, ch);
    const auto m = velocities::MidMem(e, parametres(r.PisteCourante));
    benchmark::DoNotOptimize(m.NbreLignes);
  }
}
BENCHMARK(BM_ConversionEvenements80000)->Unit(benchmark::kMillisecond);

}  // namespace
