// Start-up costs: the song table and start-up up to the splash with fake services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "app/App.h"
#include "common/Song.h"
#include "platform/Fakes.h"

static void BM_CreateSongTable(benchmark::State& state) {
  for (auto _ : state) {
    tl::TableGrille t(tl::TableGrille::kInitialUpper, 5);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_CreateSongTable)->Unit(benchmark::kMillisecond);

static void BM_StartupToSplash(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  for (auto _ : state) {
    plat::ScriptedDialogs dialogs;
    dialogs.languages.push_back(0);
    plat::RecordingMidiOut out;
    plat::ScriptedMidiIn in;
    plat::ManualClock clock;
    plat::ManualTimer timer(&clock);
    plat::SilentWavePlayer wave;
    plat::Paths paths{TRELLUDIO_SOURCE_DATA_DIR, "/tmp", "/tmp"};
    app::App a({out, in, clock, timer, wave, dialogs, paths});
    a.Inleiding(1920, 1000);
    benchmark::DoNotOptimize(a.screen.EcranCourant);
  }
}
BENCHMARK(BM_StartupToSplash)->Unit(benchmark::kMillisecond);
