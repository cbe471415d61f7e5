// The import of a finished MIDI file of about 1 MB: the reading, the
// conductor merge, the tracks merged into one list, bar lines and phrase
// starts, and the velocities table filled with the tempo map. The file is
// also left in the temporary folder (trelludio-import-1mo.mid), so that
// another MIDI reader can be timed on the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "listening/ImportMidi.h"
#include "listening/ImportMidiOctets.h"
#include "listening/LectureMidi.h"
#include "platform/TrackDialog.h"
#include "support/TestApp.h"

namespace {

using testing_support::FichierMidi;

// Format 1, division 480: a conductor with a tempo change every 8 bars and a
// key change every 32, then four tracks of notes of 1/8 to 1/2, with pedals.
std::string fichierLong(size_t octetsVises) {
  FichierMidi f(1, 480);
  FichierMidi::Octets conducteur = {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
  for (int k = 0; k < 2000; ++k) {
    const FichierMidi::Octets d = FichierMidi::longueur(k == 0 ? 0 : 8 * 1920);
    conducteur.insert(conducteur.end(), d.begin(), d.end());
    const uint32_t us = 400000 + 20000 * static_cast<uint32_t>(k % 10);
    conducteur.insert(conducteur.end(), {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16),
                                         static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
    if (k % 4 == 0) conducteur.insert(conducteur.end(), {0x00, 0xFF, 0x59, 0x02, static_cast<uint8_t>(k % 7), 0x00});
  }
  f.piste(conducteur);
  const size_t parPiste = octetsVises / 4;
  for (int p = 0; p < 4; ++p) {
    FichierMidi::Octets o;
    int i = 0;
    while (o.size() < parPiste) {
      const int hauteur = 36 + 12 * p + (i * 7) % 12;
      const uint32_t duree = 240u << (i % 3);
      const FichierMidi::Octets n = FichierMidi::note(0, hauteur, duree, 40 + i % 80);
      o.insert(o.end(), n.begin(), n.end());
      if (p == 0 && i % 16 == 0) o.insert(o.end(), {0x00, 0xB0, 64, static_cast<uint8_t>(i % 32 == 0 ? 100 : 0)});
      ++i;
    }
    f.piste(o);
  }
  return f.octets();
}

const std::string& octets1Mo() {
  static const std::string o = [] {
    std::string b = fichierLong(1'000'000);
    std::ofstream(std::filesystem::temp_directory_path() / "trelludio-import-1mo.mid", std::ios::binary) << b;
    return b;
  }();
  return o;
}

// The reader alone.
void BM_LectureMidiImport(benchmark::State& state) {
  const std::string& o = octets1Mo();
  for (auto _ : state) {
    listening::MidiImporte f;
    if (!listening::lireMidiImport(o, f).ok()) state.SkipWithError("read");
    benchmark::DoNotOptimize(f.NbreEvenements);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * o.size()));
}
BENCHMARK(BM_LectureMidiImport)->Unit(benchmark::kMillisecond);

// The reader and the conversion into the velocities table, on the program
// as wired (the track dialog answered OK, track 1 as melody).
void BM_ImportMidi(benchmark::State& state) {
  const std::string& o = octets1Mo();
  testing_support::TestApp t;
  listening::ImportMidi& import = t->ecoute.importMidi;
  int32_t lignes = 0;
  for (auto _ : state) {
    t.dialogs.trackScripts.push_back([](plat::TrackDialogSession& d) { d.ok(); });
    t->screen.EcranRetourAide = app::EcranImportMidi;
    t->screen.set(app::EcranImportMidi);
    listening::MidiImporte f;
    listening::ImportMidi::Chanson c;
    if (!listening::lireMidiImport(o, f).ok() || !import.convertir(f, c)) state.SkipWithError("import");
    import.remplacerChanson(f, c);
    lignes = t->song.NbreLignes;
    t.dialogs.shown.clear();
    t.dialogs.trackModels.clear();
  }
  state.counters["lignes"] = lignes;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * o.size()));
}
BENCHMARK(BM_ImportMidi)->Unit(benchmark::kMillisecond);

}  // namespace
