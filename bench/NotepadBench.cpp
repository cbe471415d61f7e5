// The Notepad durations import of a long text into its *.Dur: n bars of four
// quarter notes, the text of n rows "rrrr" merged bar by bar through the
// durations screen's keys; and the text of 5,000 rows read into rows.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/App.h"
#include "notepad/TexteDurees.h"
#include "support/TestApp.h"

namespace {

// Every item goes on a line of its own, in quotes and ended by CR LF, and three items make a row.
// After the settings come the rows P and M, then five rows a bar, so 1,000 bars give 5,002 rows.
// The stream closes on return, which leaves the file complete for the import.
void ecrireDur(const std::string& chemin, int mesures) {
  std::ofstream f(chemin, std::ios::binary);
  auto ecrire = [&f](const std::string& item) { f << '"' << item << "\"\r\n"; };
  for (const char* i : {"0", "WegNomErrorKey", "", "Staccato@1", "120", "120", "120", "60", "40", "30", "20", "15",
                        "8", "Ecouter", "1", "0", "0", "1", "0", "FinEcouter", "FichierSco", "", "FinFichierSco",
                        "TempoLocal", "1", "120", "0", "FinTempoLocal", "P", "1", "", "M", "4/4", ""})
    ecrire(i);
  for (int m = 1; m <= mesures; ++m) {
    ecrire("!");
    ecrire(std::to_string(m) + " / " + std::to_string(m));
    ecrire("");
    for (const char* n : {"60 - C5", "62 - D5", "64 - E5", "65 - F5"}) {
      // Both cells after the note start as this run of commas; the merge has to replace the first
      // with a duration.
      ecrire(n);
      ecrire(",,,,,,,");
      ecrire(",,,,,,,");
    }
  }
  for (int i = 0; i < 3; ++i) ecrire("4");
}

void BM_ImportDurees(benchmark::State& state) {
  const int mesures = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    testing_support::TestApp t;
    t.startUp();
    const std::string dur = (t.dir.path() / "long.Dur").string();
    const std::string texte = (t.dir.path() / "long.txt").string();
    ecrireDur(dur, mesures);
    {
      // The inner block closes the stream, so the whole text is on disk before the menu click
      // reads it.
      std::ofstream f(texte, std::ios::binary);
      for (int m = 0; m < mesures; ++m) f << "rrrr\r\n";
    }
    // The answers are queued in the order of the questions: the durations file first, then the
    // text.
    t.dialogs.openSaveAnswers.push_back(dur);
    t.dialogs.openSaveAnswers.push_back(texte);
    state.ResumeTiming();
    t->menuClick("mnuOuvrirDurPalm");
    state.PauseTiming();
    // Column 2 of the last row is looked at because the merge runs bar by bar: 240 there shows
    // that it reached the last note.
    if (t->song.table.get(t->song.NbreLignes, 2) != "240") state.SkipWithError("not merged");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportDurees)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LectureTexteDurees(benchmark::State& state) {
  std::string octets;
  // 100 of the 4,990 rows are comments (m = 0, 50, up to 4950).
  for (int m = 0; m < 4990; ++m) octets += m % 50 == 0 ? "'commentaire\r\n" : "rrc+drer\r\n";
  for (auto _ : state) {
    notepad::LectureDurees lu = notepad::lireTexteDurees(octets, " doit être seul sur la ligne");
    benchmark::DoNotOptimize(lu.texte.rangees.data());
  }
}
BENCHMARK(BM_LectureTexteDurees)->Unit(benchmark::kMillisecond);

}  // namespace
