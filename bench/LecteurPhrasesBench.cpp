// The phrase-list player over a 5-minute song: how far each onset lies from
// the schedule that the waits of the song add up to (each wait rounded to
// the millisecond from the slice's duration at the playback tempo, 2000 ms
// at a phrase start). Once on the manual clock with ticks up to 1 ms late,
// once on the real Qt timer and clock.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <string>
#include <vector>

#include "BancLecteur.h"
#include "common/Numbers.h"
#include "phrases/LecteurPhrasesTable.h"

namespace {

using testing_support::LignePhrases;

constexpr int32_t kTempo = 97;           // waits that do not fall on whole milliseconds
constexpr int64_t kDureeMs = 5 * 60000;  // the song's length

// A song in Duo (same sounds): onsets of a melody note over an accompaniment
// chord, note-offs at the next onset, a bar line every 4 onsets, a pedal
// passage every 8, a phrase start every 32. `onsets` gets the schedule of
// every note-on, in ms from the start.
std::vector<LignePhrases> chanson(std::vector<int64_t>& onsets) {
  static const int32_t durees[] = {240, 120, 120, 360, 60, 180, 480, 240};
  std::vector<LignePhrases> lignes;
  std::vector<int32_t> sonnent;  // rows of the previous onset's notes
  int64_t t = 0;
  for (int i = 0; t < kDureeMs; ++i) {
    for (int32_t on : sonnent) lignes.push_back({std::to_string(on), lignes[static_cast<size_t>(on - 1)].hauteur, 0, 0});
    sonnent.clear();
    if (i % 8 == 0) lignes.push_back({i % 16 == 0 ? "Ped" : "Ped*", 1, 0, 0});
    if (i % 4 == 0) lignes.push_back({"F1E", 0, 0, 0, std::to_string(i / 4 + 1)});
    if (i % 32 == 31) {
      lignes.push_back({"FR", 0, 0, 0});
      t += 2000;
    }
    const int32_t d = durees[i % 8];
    const int32_t basse = 36 + i % 12;
    for (const LignePhrases& n : {LignePhrases{"FA", basse, 50, 0}, LignePhrases{"FA", basse + 7, 50, 0},
                                  LignePhrases{"FM", 72 + i % 7, 70, d}}) {
      lignes.push_back(n);
      sonnent.push_back(static_cast<int32_t>(lignes.size()));
      onsets.push_back(t);
    }
    t += tl::CLng(d * 250.0 / kTempo);
  }
  for (int32_t on : sonnent) lignes.push_back({std::to_string(on), lignes[static_cast<size_t>(on - 1)].hauteur, 0, 0});
  return lignes;
}

using banc::ecarts;
using banc::PasNote;
using banc::rapporter;

void BM_PhrasesPlayer5MinManualClockLateTicks(benchmark::State& state) {
  std::vector<int64_t> onsets;
  const std::vector<LignePhrases> lignes = chanson(onsets);
  std::vector<double> e;
  for (auto _ : state) {
    banc::AppManuelle t;
    t->screen.set(app::EcranPhrases);
    testing_support::chargerPhrases(t->phrases.etat, t->song, lignes);
    t->song.TempoGeneral = kTempo;
    t.midiOut.timed.clear();
    PasNote notes;
    notes.installer(t->tick.PlayMldAccpt, [&] { return t.maintenant(); }, t.midiOut);
    const double debut = static_cast<double>(t.clock.now);
    t->phrases.lecteur.demarrer(1);
    banc::ticksEnRetard(t, t.clock.now + kDureeMs + 5000);
    e = ecarts(notes, t.midiOut.timed, debut, onsets);
    t->phrases.lecteur.Interrompre();
  }
  rapporter(state, e, onsets.size());
}
BENCHMARK(BM_PhrasesPlayer5MinManualClockLateTicks)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PhrasesPlayer5MinQtTimer(benchmark::State& state) {
  std::vector<int64_t> onsets;
  const std::vector<LignePhrases> lignes = chanson(onsets);
  std::vector<double> e;
  for (auto _ : state) {
    banc::AppQt q;
    app::App& a = *q.app;
    plat::RecordingMidiOut& out = q.out;
    plat::SteadyClock& clock = q.clock;
    a.screen.set(app::EcranPhrases);
    testing_support::chargerPhrases(a.phrases.etat, a.song, lignes);
    a.song.TempoGeneral = kTempo;
    out.timed.clear();

    QEventLoop boucle;
    PasNote notes;

    // The song is over at its last row (or when the end stopped the playback).
    notes.apres = [&] {
      if (!a.phrases.etat.EnLecture || a.song.LigneCourante >= a.song.NbreLignes) boucle.quit();
    };
    notes.installer(a.tick.PlayMldAccpt, [&] { return clock.nowMsExact(); }, out);
    const double debut = q.debutDeMilliseconde();
    a.phrases.lecteur.demarrer(1);
    boucle.exec();
    a.phrases.lecteur.Interrompre();
    e = ecarts(notes, out.timed, debut, onsets);
  }
  rapporter(state, e, onsets.size());
}
BENCHMARK(BM_PhrasesPlayer5MinQtTimer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
