// The MIDI file of a velocity table of 80,000 rows (bars of melody and
// accompaniment notes with their note-offs, pedals, tempo changes and ramps,
// a phrase start every 64 rows, a route through every phrase): the table
// read, the route unfolded, the durations rescaled and the file's bytes made.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "listening/EcritureMidi.h"
#include "listening/ExportMidi.h"
#include "phrases/EcranParcours.h"
#include "support/TestApp.h"

namespace {

// Rows come in groups of eight, and note-offs name the row of their note-on: row 4 holds "3" (r -
// 1), row 5 holds "2" (r - 3) and row 8 holds "7". Row 1 stays "F1E" because of the r > 1 test, so
// "FR" first appears at row 65.
void remplir(tl::Song& s, int32_t n) {
  s.table.create(n + 10, 8);
  for (int32_t r = 1; r <= n; ++r) {
    std::array<std::string, 7> l;
    switch (r % 8) {
      case 1: l = {"1", r % 64 == 1 && r > 1 ? "FR" : "F1E", std::to_string(r / 8 + 1), "", "", "", ""}; break;
      case 2: l = {"1", "FM", "72", "12", "0", r % 64 == 2 ? "96" : "", r % 128 == 2 ? "90" : ""}; break;
      case 3: l = {"2", "FA", "52", "0", "240", r % 64 == 3 ? ">" : "", r % 128 == 3 ? ">" : ""}; break;
      case 4: l = {"2", std::to_string(r - 1), "52", "", "0", "", ""}; break;
      case 5: l = {"1", std::to_string(r - 3), "72", "", "240", "", ""}; break;
      case 6: l = {"2", "Ped", "1", "", "", "", r % 128 == 70 ? "60" : ""}; break;
      case 7: l = {"3", "FA-", "43", "3", "480", "", ""}; break;
      default: l = {"3", std::to_string(r - 1), "43", "", "0", "", ""}; break;
    }
    // The array counts from 0 and the table columns from 1, hence k - 1; column 0 is not written
    // here.
    for (int k = 1; k <= 7; ++k) s.table.set(r, k, l[static_cast<size_t>(k - 1)]);
  }
  // Phrases start at rows 1, 65, 129 and so on, so 80,000 rows give 79,999 / 64 + 1 = 1250. The
  // route list is 1-based: slot 0 stays empty and slot j holds j, which plays each phrase once in
  // order.
  s.NbreLignes = n;
  const int32_t phrases = (n - 1) / 64 + 1;
  s.ListeParcours.assign(static_cast<size_t>(phrases) + 1, "");
  for (int32_t j = 1; j <= phrases; ++j) s.ListeParcours[static_cast<size_t>(j)] = std::to_string(j);
  s.NbreParcours = phrases;
  phrases::EcranParcours::calculerDebutsPhrases(s);
  s.PisteReference = 1;
}

// The table is filled once, outside the timed loop. Each iteration rescales its own copy of the
// unfolded list, leaving the song's list as Developper made it.
void BM_EcritureMidiParcours(benchmark::State& state) {
  testing_support::TestApp t;
  tl::Song& s = t->song;
  remplir(s, static_cast<int32_t>(state.range(0)));
  size_t octets = 0;
  for (auto _ : state) {
    listening::TableExport e = listening::lireTableExport(s.table, s.NbreLignes);
    t->phrases.parcours.Developper(listening::colonnesDeveloppement(e));
    tl::EvenementsDeveloppes liste = s.ListeDeveloppee;
    listening::Durees2reelles(liste, e.rampeTempo, s.TempoGeneral);
    listening::DeplacerEvenementsVides(liste);
    listening::ParametresParcours p;
    p.NbrePistes = 3;
    p.PisteReference = 1;
    p.nomChanson = "Grande valse brillante";
    std::string sortie;
    // SkipWithError does not leave the loop body, so the lines below still run once after a
    // failure.
    if (listening::MidiSurHD_Tempo_Pistes(liste, p, sortie) != listening::StatutEcriture::Ecrit)
      state.SkipWithError("no file");
    // Assigned, not summed, so the counter gives the size of one file whatever the number of
    // iterations.
    octets = sortie.size();
    benchmark::DoNotOptimize(sortie.data());
  }
  state.counters["octets"] = static_cast<double>(octets);
  state.counters["evenements"] = static_cast<double>(s.ListeDeveloppee.NbreEvenementsDeveloppes);
}
// 80,000 is a multiple of 8, so the last group is whole and its final note gets its note-off.
BENCHMARK(BM_EcritureMidiParcours)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
