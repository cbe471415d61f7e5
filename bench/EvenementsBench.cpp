// The event list of an 80,000-row durations table: the timeline, the merge
// into the velocities list, and both together (the conversion's share).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TableDurees.h"
#include "common/Song.h"
#include "velocities/Evenements.h"

namespace {

constexpr int kLignes = 80000;
constexpr int kPistes = 4;

tl::TableGrille tableDurees(int32_t& n) {
  tl::TableGrille t(kLignes + 10, 5);
  n = bench_support::remplirDureesPistes(t, kLignes, kPistes);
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
