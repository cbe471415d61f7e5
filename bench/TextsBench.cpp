#include <benchmark/benchmark.h>

#include "context/Texts.h"

// The French fill runs at every start-up and at every return to French.
static void BM_FillTextTable(benchmark::State& state) {
  app::Texts texts;
  for (auto _ : state) {
    texts.Babel();
    benchmark::DoNotOptimize(texts.all().data());
  }
}
BENCHMARK(BM_FillTextTable);
