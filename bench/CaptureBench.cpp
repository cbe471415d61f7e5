// A key played at the MIDI keyboard on the piano screen: the note-on goes
// from the device side through the input queue to the program's handler,
// which echoes it to the MIDI output and stores its code. One iteration is
// one message, from the push to the code stored.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/SystemMidiIn.h"
#include "support/PianoPret.h"

namespace {

void BM_NoteOnToEchoAndCode(benchmark::State& state) {
  testing_support::TestApp t;
  t.startUp();
  app::App& a = *t;
  testing_support::ecranPianoPret(t);
  pitch::EtatPiano& e = a.etatPiano;
  a.controlClicks.at("cmdRecord")(0);

  plat::MidiInQueue queue;
  std::array<int, 3> m{};
  int touche = 40;
  for (auto _ : state) {
    if (e.enr.NbreCodesPiste(1) >= 90000) {
      state.PauseTiming();
      e.enr.CodesPiste[1].clear();
      t.midiOut.sent.clear();
      state.ResumeTiming();
    }
    // Press and release alternate, so that every key comes back up.
    const bool appui = (state.iterations() & 1) == 0;
    if (appui) touche = touche == 100 ? 40 : touche + 1;
    queue.push(appui ? 144 : 128, touche, appui ? 100 : 0);
    while (queue.pop(m)) t.midiIn.onMessage(m[0], m[1], m[2]);
    benchmark::DoNotOptimize(t.midiOut.sent.back());
    benchmark::DoNotOptimize(e.enr.CodesPiste[1].back());
  }
  if (t.midiOut.sent.empty() || e.enr.NbreCodesPiste(1) == 0) state.SkipWithError("no echo or no code");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoteOnToEchoAndCode);

}  // namespace
