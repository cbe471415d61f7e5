// Start-up costs: the song table and start-up up to the splash with fake services.
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "common/Song.h"
#include "platform/Fakes.h"
#include "support/TestApp.h"

static void BM_CreateSongTable(benchmark::State& state) {
  for (auto _ : state) {
    tl::TableGrille t(tl::TableGrille::kInitialUpper, 5);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_CreateSongTable)->Unit(benchmark::kMillisecond);

static void BM_StartupToSplash(benchmark::State& state) {
  testing_support::ensureQtApp();  // the one application object of every benchmark
  for (auto _ : state) {
    plat::ScriptedDialogs dialogs;
    dialogs.languages.push_back(0);
    plat::RecordingMidiOut out;
    plat::ScriptedMidiIn in;
    plat::ManualClock clock;
    plat::ManualTimer timer(&clock);
    plat::SilentWavePlayer wave;
    plat::FakePictures pictures;
    plat::Paths paths{TRELLUDIO_SOURCE_DATA_DIR, "/tmp", "/tmp"};
    app::App a({out, in, clock, timer, wave, dialogs, paths, pictures});
    a.Inleiding(1920, 1000);
    benchmark::DoNotOptimize(a.screen.EcranCourant);
  }
}
BENCHMARK(BM_StartupToSplash)->Unit(benchmark::kMillisecond);
