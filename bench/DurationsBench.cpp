// The durations work file and the bar numbering on a long song: reading and
// writing a *.Dur of 80,000 rows, numbering 80,000 rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "BancGrille.h"
#include "durations/BarNumbering.h"
#include "durations/FichierDurees.h"
#include "durations/Durees.h"

namespace {

// Four tracks of 3/4 bars of three notes, `lignes` rows in all, numbered.
void remplir(tl::Song& s, int lignes) {
  bench_support::tableDeTaille(s, lignes);
  const int parPiste = lignes / 4;
  int r = 0;
  auto ligne = [&](const std::string& c1, const std::string& c2, const std::string& c3) {
    bench_support::ecrireLigne(s, ++r, c1, c2, c3);
  };
  for (int p = 1; p <= 4; ++p) {
    ligne("P", "", "");
    ligne("M", "3/4", "");
    for (int k = 2; k < parPiste; ++k) {
      if (k % 4 == 2)
        ligne("!", "", "");
      else
        ligne(std::to_string(48 + k % 24) + " - C4", "240", k % 3 ? "240" : ",,,,,,,");
    }
  }
  s.NbreLignes = r;
  s.LigneCurseur = 1;
  s.PisteCourante = 4;
  s.ReglagesEcoute.assign(5, tl::ReglagesEcoutePiste{});
  durations::BarNumbering().Comptage(s, durations::Contexte{});
}

struct Dossier {
  std::filesystem::path chemin;
  Dossier() {
    std::random_device rd;
    chemin = std::filesystem::temp_directory_path() / ("trelludio-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(chemin);
  }
  ~Dossier() {
    std::error_code ec;
    std::filesystem::remove_all(chemin, ec);
  }
};

// Reading: the file from disk parsed whole, then a new song filled from it.
void BM_LectureDurees(benchmark::State& state) {
  Dossier d;
  tl::Song s;
  remplir(s, static_cast<int>(state.range(0)));
  const auto chemin = d.chemin / "long.Dur";
  durations::enregistrerDurees(chemin, s, {});
  for (auto _ : state) {
    durations::FichierDurees f;
    if (durations::lireFichierDurees(chemin, f) != durations::LectureDurees::Ok) state.SkipWithError("read");
    tl::Song neuf;
    durations::installerDurees(f, neuf);
    benchmark::DoNotOptimize(neuf.NbreLignes);
  }
}
BENCHMARK(BM_LectureDurees)->Arg(80000)->Unit(benchmark::kMillisecond);

// Opening as the menu does: the read, the swap and the numbering.
void BM_OuvrirDurees(benchmark::State& state) {
  Dossier d;
  tl::Song s;
  remplir(s, static_cast<int>(state.range(0)));
  const auto chemin = d.chemin / "long.Dur";
  durations::enregistrerDurees(chemin, s, {});
  durations::Durees durees;
  durations::GrillePort grille;
  for (auto _ : state) {
    durations::FichierDurees lu;
    if (durees.ouvrir(chemin, s, lu, {}, grille) != durations::LectureDurees::Ok) state.SkipWithError("open");
  }
}
BENCHMARK(BM_OuvrirDurees)->Arg(80000)->Unit(benchmark::kMillisecond);

// Writing: the bytes built, written to a temporary file, flushed and renamed
// over the target.
void BM_EcritureDurees(benchmark::State& state) {
  Dossier d;
  tl::Song s;
  remplir(s, static_cast<int>(state.range(0)));
  const auto chemin = d.chemin / "long.Dur";
  for (auto _ : state) {
    if (!durations::enregistrerDurees(chemin, s, {})) state.SkipWithError("write");
  }
}
BENCHMARK(BM_EcritureDurees)->Arg(80000)->Unit(benchmark::kMillisecond);

// The bytes alone, without the disk.
void BM_OctetsDurees(benchmark::State& state) {
  tl::Song s;
  remplir(s, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(durations::ecrireDurees(s, {}).size());
}
BENCHMARK(BM_OctetsDurees)->Arg(80000)->Unit(benchmark::kMillisecond);

// Numbering after "!" became "!!" (and back) on the first bar line of every
// track: every label changes, in every track.
void BM_Comptage(benchmark::State& state) {
  tl::Song s;
  const int lignes = static_cast<int>(state.range(0));
  remplir(s, lignes);
  durations::BarNumbering b;
  const durations::Contexte c;
  bool relance = false;
  for (auto _ : state) {
    relance = !relance;
    for (int p = 0; p < 4; ++p) s.table.set(p * (lignes / 4) + 3, 1, relance ? "!!" : "!");
    b.Comptage(s, c);
    benchmark::DoNotOptimize(b.DerniereMesureComptee);
  }
}
BENCHMARK(BM_Comptage)->Arg(1000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Numbering a table whose labels are already right (a key that changed no
// bar line).
void BM_ComptageSansChangement(benchmark::State& state) {
  tl::Song s;
  remplir(s, static_cast<int>(state.range(0)));
  durations::BarNumbering b;
  const durations::Contexte c;
  for (auto _ : state) {
    b.Comptage(s, c);
    benchmark::DoNotOptimize(b.DerniereMesureComptee);
  }
}
BENCHMARK(BM_ComptageSansChangement)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
