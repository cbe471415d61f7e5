// The performance file of a table of 80,000 rows (bars of melody and
// accompaniment notes with their note-offs, pedals, phrase starts): the
// content built, scrambled and written through a temporary file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "common/SafeFile.h"
#include "common/Song.h"
#include "phrases/FichierQvx.h"
#include "velocities/Brouilleur.h"

namespace {

// The song table with two arrays beside it, both indexed by the row number from 1, so slot 0 stays
// unused.
struct Chanson {
  tl::Song s;
  std::vector<int16_t> velo;
  std::vector<int32_t> duree;
};

// Rows repeat in blocks of eight, and a row whose second column is a number points back to the
// note it ends: row 4 names row 3, row 5 names row 2, row 8 names row 7.
void remplir(Chanson& c, int32_t n) {
  tl::Song& s = c.s;
  s.table.create(n + 10, 8);
  c.velo.assign(static_cast<size_t>(n) + 201, 0);
  c.duree.assign(static_cast<size_t>(n) + 201, 0);
  for (int32_t r = 1; r <= n; ++r) {
    std::array<std::string, 7> l;
    switch (r % 8) {
      case 1: l = {"1", "F1E", std::to_string(r / 8 + 1), "", "", "", ""}; break;
      case 2: l = {"1", "FM", "72", "12", "0", "72", r % 64 == 2 ? "96" : ""}; break;
      case 3: l = {"2", "FA", "52", "0", "240", ">", ""}; break;
      case 4: l = {"2", std::to_string(r - 1), "52", "", "0", "", ""}; break;
      case 5: l = {"1", std::to_string(r - 3), "72", "", "240", "", ""}; break;
      // The FR rows fall on 6, 38, 70 and so on, every 32 rows; the phrase starts set below rely
      // on 38 and 70, so n must be at least 70.
      case 6: l = {"1", r % 32 == 6 ? "FR" : "Ped", r % 32 == 6 ? "" : "1", "", "", "", ""}; break;
      case 7: l = {"3", "FA-", "43", "3", "480", "", ""}; break;
      default: l = {"3", std::to_string(r - 1), "43", "", "0", "", ""}; break;
    }
    for (int k = 1; k <= 7; ++k) s.table.set(r, k, l[static_cast<size_t>(k - 1)]);
    c.velo[static_cast<size_t>(r)] = static_cast<int16_t>(40 + r % 80);
    // The duration is column 5 read as a number; an empty cell gives 0, and row 5 gives 240.
    c.duree[static_cast<size_t>(r)] = std::max(0, std::atoi(l[4].c_str()));
  }
  s.NbreLignes = n;
  s.TitreChanson = "Grande valse brillante";
  s.AuteurChanson = "Anonyme";
  // Both lists are read in parallel from index 1: the passes "2" at 2 and 4 start at row 38, "-3"
  // at row 70. NbreParcours leaves out the unused entry 0.
  s.ListeParcours = {"", "1", "2", "-3", "2"};
  s.DebutPhrases = {0, 0, 38, 70, 38};
  s.NbreParcours = 4;
}

void BM_EcritureQvx(benchmark::State& state) {
  const auto dossier = std::filesystem::temp_directory_path() / ("qvx_bench_" + velocities::tirerCle());
  std::filesystem::create_directories(dossier);
  const auto chemin = dossier / "valse.Qvx";
  Chanson c;
  remplir(c, static_cast<int32_t>(state.range(0)));
  phrases::ContenuQvx contenu;
  // The content keeps pointers into c, which must therefore outlive it and stay unchanged while
  // the loop writes.
  contenu.song = &c.s;
  contenu.VeloSortie = &c.velo;
  contenu.DureeCalculee = &c.duree;
  contenu.Instrumentation = "1 chant - 2 piano - 3 piano";
  for (auto _ : state) {
    // Building the content with a newly drawn key is timed along with the write, and each pass
    // replaces the same target.
    if (!tl::writeFileAtomically(chemin, phrases::ecrireQvx(contenu, velocities::tirerCle())))
      state.SkipWithError("write");
  }
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
}
BENCHMARK(BM_EcritureQvx)->Arg(80000)->Unit(benchmark::kMillisecond);

// The marker rows put in order before writing (a phrase start every 32 rows).
void BM_OrdonnerMarqueursQvx(benchmark::State& state) {
  Chanson c;
  remplir(c, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    phrases::ordonnerMarqueurs(c.s, phrases::ValeursLignes{});
    benchmark::DoNotOptimize(c.s.NbreLignes);
  }
}
BENCHMARK(BM_OrdonnerMarqueursQvx)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
