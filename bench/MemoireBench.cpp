// The memory the program holds with a long durations file open: started as
// the program starts, task 7 (the durations screen), then an 80,000-row
// *.Dur opened through the menu. The counters: "pic_Mo", the peak resident
// set of the process (getrusage's ru_maxrss, in MB) once the file is open,
// and "ouverture_Mo", the peak from just before the open (the high-water
// mark reset then): the file written beforehand is let go first.
// make bench runs it in a process of its own (--benchmark_filter=BM_Memoire),
// as a peak counts everything the process did before.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "BancGrille.h"
#include "durations/FichierDurees.h"

namespace {

double picMo() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
}

// The high-water mark from /proc, and its reset (Linux).
double hauteMarqueMo() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::stod(ligne.substr(6)) / 1024.0;
  return 0;
}
bool remettreHauteMarque() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// An 80,000-row durations file: four tracks of 3/4 bars.
void ecrireFichier(const std::filesystem::path& chemin, int lignes) {
  tl::Song s;
  bench_support::tableDeTaille(s, lignes);
  int32_t r = 0;
  for (int p = 1; p <= 4; ++p) {
    bench_support::ecrireLigne(s, ++r, "P", "", "");
    bench_support::ecrireLigne(s, ++r, "M", "3/4", "");
    for (int k = 2; k < lignes / 4; ++k) {
      if (k % 4 == 2) bench_support::ecrireLigne(s, ++r, "!", std::to_string(k / 4 + 1), "");
      else bench_support::ecrireLigne(s, ++r, std::to_string(48 + k % 24) + " - C4", "240", k % 3 ? "240" : ",,,,,,,");
    }
  }
  s.NbreLignes = r;
  std::ofstream(chemin, std::ios::binary) << durations::ecrireDurees(s, {});
}

void BM_MemoireDurOuvert(benchmark::State& state) {
  const int lignes = static_cast<int>(state.range(0));
  std::random_device rd;
  const auto dossier = std::filesystem::temp_directory_path() / ("trelludio-memoire-" + std::to_string(rd()));
  std::filesystem::create_directories(dossier);
  const auto chemin = dossier / "long.Dur";
  ecrireFichier(chemin, lignes);
  malloc_trim(0);  // the writer's memory given back

  testing_support::TestApp t;
  app::App& a = *t;
  t.startUp();
  a.cmdBoutonClick(0);  // the start screen
  a.midiOut.MidiOutPret = true;
  a.cmdBoutonClick(7);  // the durations screen
  t.dialogs.shown.clear();
  const bool remise = remettreHauteMarque();
  for (auto _ : state) {
    t.dialogs.openSaveAnswers.push_back(chemin.string());
    a.menuClick("mnuOuvrirDur");
  }
  if (a.song.NbreLignes < lignes - 8) state.SkipWithError("the file was not opened");
  state.counters["pic_Mo"] = picMo();
  if (remise) state.counters["ouverture_Mo"] = hauteMarqueMo();
  state.counters["lignes"] = a.song.NbreLignes;
  std::error_code ec;
  std::filesystem::remove_all(dossier, ec);
}
BENCHMARK(BM_MemoireDurOuvert)->Arg(80000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
