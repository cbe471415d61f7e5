// The score files at the size of their tables: a *.sco of 500 pages and
// 2000 marks, a *.Sca of 64,000 entries on 2000 staves, written and read.
#include <benchmark/benchmark.h>

#include <fstream>

#include "score/FichierSca.h"
#include "score/FichierSco.h"
#include "support/TestApp.h"

namespace {

// Fills both lists to their limits, with four marks to a page: 2000 marks over 500 pages come out
// even. The page entries are only paths under `dossier`; no picture is created here, so a caller
// that reads the file back has to create them.
score::FichierSco partition(const std::filesystem::path& dossier) {
  score::FichierSco f;
  f.PoliceInscriptions = "Courier New";
  f.FacteurReglage = 1.02f;
  for (int p = 1; p <= score::kMaxPagesSco; ++p)
    f.pages.push_back({(dossier / ("Page" + std::to_string(p) + ".bmp")).string(), 0});
  for (int i = 1; i <= score::kMaxInscriptions; ++i) {
    score::Inscription m;
    // Mark 4 gives page 1, text "13" and height 0.7; mark 5 starts page 2 with text "17" and
    // height 0.1.
    m.PageInscription = 1 + (i - 1) / 4;
    m.TexteInscription = std::to_string(4 * i - 3);
    m.XInscription = 0.05f;
    m.YInscription = 0.1f + 0.2f * static_cast<float>((i - 1) % 4);
    m.EcartInscription = 3980;
    m.EchelleInscription = 0.12f;
    f.Inscriptions.push_back(m);
  }
  return f;
}

score::FichierSca entrees() {
  score::FichierSca f;
  // Each page starts 640 notes and 20 staves after the one before, counted from 1: page 2 at note
  // 641 and stave 21. The hundred pages thus cover exactly the 64,000 notes and 2000 staves added
  // below.
  for (int p = 1; p <= 100; ++p) f.pages.push_back({"/m/Page" + std::to_string(p) + ".bmp", 1 + (p - 1) * 640, 1 + (p - 1) * 20});
  f.PageSca = 100;
  for (int s = 0; s < 2000; ++s) {
    score::PorteeSca p;
    p.XCoinsPortees = {100, 100, 9000, 9000};
    p.YCoinsPortees = {200, 600, 210, 610};
    // A running total of notes, 32 to a stave: 32 for the first, 64,000 for the last. It has to
    // agree with the `1 + i / 32` of the notes, where note index 31 is still on stave 1 and index
    // 32 opens stave 2.
    p.HauteurPorteePage = (s + 1) * 32;
    f.portees.push_back(p);
  }
  for (int i = 0; i < 64000; ++i) f.notes.push_back({100 + i % 9000, 40 + i % 50, 1 + i / 32, 100, -2, 1 + i % 3});
  return f;
}

void BM_EcritureSco(benchmark::State& state) {
  testing_support::TempDir d;
  const score::FichierSco f = partition(d.path());
  for (auto _ : state)
    if (!score::enregistrerSco(d.path() / "Valse.sco", f, score::ZoomLargeur)) state.SkipWithError("write");
}
BENCHMARK(BM_EcritureSco)->Unit(benchmark::kMillisecond);

// Reading checks that every page picture is there.
void BM_LectureSco(benchmark::State& state) {
  testing_support::TempDir d;
  const score::FichierSco f = partition(d.path());
  for (const auto& p : f.pages) std::ofstream(p.fichier) << "BM";
  // An error reported before the loop keeps the loop from running, so a failed write is not timed
  // as a read.
  if (!score::enregistrerSco(d.path() / "Valse.sco", f, score::ZoomLargeur)) state.SkipWithError("write");
  for (auto _ : state) {
    score::FichierSco lu;
    if (!score::lireFichierSco(d.path() / "Valse.sco", score::ZoomLargeur, lu)) state.SkipWithError("read");
    benchmark::DoNotOptimize(lu.Inscriptions.size());
  }
}
BENCHMARK(BM_LectureSco)->Unit(benchmark::kMillisecond);

void BM_EcritureSca(benchmark::State& state) {
  testing_support::TempDir d;
  const score::FichierSca f = entrees();
  for (auto _ : state)
    if (!score::enregistrerSca(d.path() / "Valse.Sca", f)) state.SkipWithError("write");
}
BENCHMARK(BM_EcritureSca)->Unit(benchmark::kMillisecond);

void BM_LectureSca(benchmark::State& state) {
  // The bytes are made once, outside the timing, and parsed from memory: unlike the other three
  // benchmarks, this one does not touch the disk.
  const std::string octets = score::ecrireSca(entrees());
  for (auto _ : state) {
    score::FichierSca lu;
    if (!score::lireSca(octets, lu)) state.SkipWithError("read");
    benchmark::DoNotOptimize(lu.notes.size());
  }
}
BENCHMARK(BM_LectureSca)->Unit(benchmark::kMillisecond);

}  // namespace
