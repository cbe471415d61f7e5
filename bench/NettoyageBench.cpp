// Piano button 0 on a full recording: four tracks of 95,999 codes each
// (notes, chords, a bass held under a melody, bar marks, pedal and rest
// gestures, the odd doubled press), cleaned, then cleaned and replayed into
// rows. Run at half and full length to show the time grows with the codes.
#include <benchmark/benchmark.h>

#include "pitch/Nettoyage.h"
#include "support/TestApp.h"

namespace {

constexpr pitch::BornesClavier kBornes{24, 106};

// One track of `n` codes as a pianist leaves it.
std::vector<int16_t> pisteRealiste(int32_t n, int graine) {
  std::vector<int16_t> c;
  c.reserve(static_cast<size_t>(n) + 16);
  auto ajouter = [&](std::initializer_list<int> codes) {
    for (int k : codes) c.push_back(static_cast<int16_t>(k));
  };
  int i = graine;
  while (static_cast<int32_t>(c.size()) < n) {
    const int p = 48 + (i * 7) % 36;  // keys 48..83
    switch (i % 12) {
      case 0: ajouter({p, -p}); break;
      case 1: ajouter({p, p + 4, p + 7, -(p + 4), -p, -(p + 7)}); break;  // a chord
      case 2: ajouter({p - 12, p, -p, p + 2, -(p + 2), p + 4, -(p + 4), -(p - 12)}); break;  // a held bass
      case 3: ajouter({126, -126}); break;                                   // the marking button
      case 4: ajouter({p, -p, p + 1, -(p + 1)}); break;
      case 5: ajouter({6, -6, 6, -6}); break;                                // a rest
      case 6: ajouter({p, p, -p, -p}); break;                                // a doubled press
      case 7: ajouter({3, -3, 3, -3}); break;                                // the sustain pedal
      case 8: ajouter({20, p, p + 3, -p, -(p + 3), -20}); break;            // a chord on a held extreme key
      case 9: ajouter({3, -3, 3, -3, 3, -3, 3, -3}); break;                  // two pedal gestures
      case 10: ajouter({-(p + 5), p, -p}); break;                            // a stray release
      default: ajouter({p, p + 12, -(p + 12), p + 16, -(p + 16), -p}); break;
    }
    ++i;
  }
  c.resize(static_cast<size_t>(n));
  return c;
}

pitch::EnregistrementPiano enregistrement(int32_t n) {
  pitch::EnregistrementPiano enr;
  enr.vider();
  for (int t = 1; t <= 4; ++t) enr.CodesPiste[static_cast<size_t>(t)] = pisteRealiste(n, t * 5);
  return enr;
}

void BM_NettoyerCodesPiano(benchmark::State& state) {
  const pitch::EnregistrementPiano source = enregistrement(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    pitch::EnregistrementPiano enr = source;
    state.ResumeTiming();
    pitch::NettoyerCodesPiano(enr, 5, kBornes);
    benchmark::DoNotOptimize(enr.CodesPiste[4].size());
  }
  state.SetItemsProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(BM_NettoyerCodesPiano)->Arg(47999)->Arg(95999)->Unit(benchmark::kMillisecond);

// Cleaning and replay into the song table of the application's decoder.
// Second argument 1: the table as the program starts it, grown on the way
// (a first conversion); 0: the table of the previous conversion, its rows
// emptied first.
void BM_NettoyerEtRejouer(benchmark::State& state) {
  const pitch::EnregistrementPiano source = enregistrement(static_cast<int32_t>(state.range(0)));
  const bool tableNeuve = state.range(1) != 0;
  testing_support::TestApp t;
  app::App& a = *t;
  int32_t lignes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pitch::EnregistrementPiano enr = source;
    if (tableNeuve) a.song = tl::Song();
    state.ResumeTiming();
    pitch::NettoyerCodesPiano(enr, 5, kBornes);
    pitch::RejouerCodesPiano(enr, 5, kBornes, a.song, a.grid);
    lignes = a.song.LigneCourante;
  }
  state.counters["lignes"] = lignes;
  state.SetItemsProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(BM_NettoyerEtRejouer)
    ->Args({47999, 1})
    ->Args({95999, 1})
    ->Args({47999, 0})
    ->Args({95999, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
