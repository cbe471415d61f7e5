// The score pane following the cursor's bar: a song of 80,000 rows, a
// series of 223 pages with 2000 bar-number marks, the pane turned to the
// next bar at each step (a new mark each time, so the pane redraws).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "BancGrille.h"
#include "score/Partition.h"

namespace {

void ScorePaneFollowsTheBar(benchmark::State& state) {
  testing_support::TestApp t;
  app::App& app = *t;
  constexpr int lignes = 80000, marques = 2000;
  bench_support::ecranDurees(app, lignes);
  app.screen.set(app::EcranVelocites);
  for (int32_t r = 1; r <= lignes; ++r)
    bench_support::ecrireLigne(app.song, r, "", r % 40 == 0 ? "F1E" : "60", std::to_string(r / 40));
  app.song.NbreLignes = lignes;
  // One white page picture stands for every page.
  const std::filesystem::path image = t.dir.path() / "Page1.bmp";
  {
    std::string o(54, '\0');
    o[0] = 'B', o[1] = 'M', o[14] = 40, o[18] = 100, o[22] = 120, o[26] = 1, o[28] = 24;
    o.append(static_cast<size_t>(300 * 120), '\xFF');
    std::ofstream(image, std::ios::binary) << o;
  }
  score::Partition& pa = app.partition;
  const int32_t pages = marques / 9 + 1;
  for (int32_t p = 1; p <= pages; ++p) {
    pa.pages.push_back({image.string(), 0});
    pa.HauteursPages.push_back(120 * 15);
    pa.LargeursPages.push_back(100 * 15);
  }
  for (int32_t i = 0; i < marques; ++i) {
    score::Inscription m;
    m.TexteInscription = std::to_string(i * 4 + 1);
    m.PageInscription = i / 9 + 1;
    m.YInscription = 0.05f + 0.1f * static_cast<float>(i % 9);
    m.EchelleInscription = 0.12f;
    pa.marques.liste.push_back(m);
  }
  pa.PageCourante = 1;
  app.PartitionChargee = true;
  plat::Control& pane = app.form.ctl("Picture4");
  pane.visible = true;
  pane.r = {4250, 360, 4000, 11640};
  int32_t mesure = 1;
  for (auto _ : state) {
    mesure = mesure >= marques * 4 ? 1 : mesure + 4;
    app.grid.setPartitionAActualiser(true);
    int32_t n = mesure;
    pa.AfficherPartitionEnNMes(n);
    benchmark::DoNotOptimize(pa.InscriptionCourante);
  }
}
BENCHMARK(ScorePaneFollowsTheBar)->Unit(benchmark::kMicrosecond);

}  // namespace
