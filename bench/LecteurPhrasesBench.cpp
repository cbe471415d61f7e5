// The phrase-list player over a 5-minute song: how far each onset lies from
// the schedule that the waits of the song add up to (each wait rounded to
// the millisecond from the slice's duration at the playback tempo, 2000 ms
// at a phrase start). Once on the manual clock with ticks up to 1 ms late,
// once on the real Qt timer and clock.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "midi/Ports.h"
#include "phrases/LecteurPhrasesTable.h"
#include "platform/qt/QtTimer.h"
#include "support/TestApp.h"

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

// A step of the real player, noting when it came and how many messages
// were sent before it.
struct PasNote : midi::StepPlayer {
  midi::StepPlayer* lecteur = nullptr;
  std::function<double()> horloge;
  std::function<size_t()> envoyes;
  std::function<void()> apres = [] {};
  std::vector<std::pair<double, size_t>> notes;
  void pas() override {
    notes.emplace_back(horloge(), envoyes());
    lecteur->pas();
    apres();
  }
};

// The error of each note-on against its schedule, from the steps noted and
// the messages sent (the step before the first tick was run at `debut`).
std::vector<double> ecarts(const PasNote& notes, const std::vector<plat::RecordingMidiOut::Timed>& timed,
                           double debut, const std::vector<int64_t>& onsets) {
  std::vector<double> out;
  size_t k = 0;  // the step that sent message i
  for (size_t i = 0; i < timed.size() && out.size() < onsets.size(); ++i) {
    while (k < notes.notes.size() && notes.notes[k].second <= i) ++k;
    if (timed[i].msg.status != 144 || timed[i].msg.d2 == 0) continue;
    const double quand = k == 0 ? debut : notes.notes[k - 1].first;
    out.push_back(quand - debut - static_cast<double>(onsets[out.size()]));
  }
  return out;
}

void rapporter(benchmark::State& state, const std::vector<double>& e, size_t attendus) {
  state.counters["onsets"] = static_cast<double>(e.size());
  state.counters["onsets_expected"] = static_cast<double>(attendus);
  if (e.empty()) return;
  double pire = 0, somme = 0;
  for (double x : e) {
    pire = std::max(pire, std::fabs(x));
    somme += std::fabs(x);
  }
  state.counters["worst_ms"] = pire;
  state.counters["mean_ms"] = somme / static_cast<double>(e.size());
  state.counters["last_onset_error_ms"] = e.back();
  state.counters["over_1ms"] =
      static_cast<double>(std::count_if(e.begin(), e.end(), [](double x) { return std::fabs(x) > 1.0; }));
}

void BM_PhrasesPlayer5MinManualClockLateTicks(benchmark::State& state) {
  std::vector<int64_t> onsets;
  const std::vector<LignePhrases> lignes = chanson(onsets);
  std::vector<double> e;
  for (auto _ : state) {
    testing_support::TestApp t;
    t.clock.now = 5000;
    t->midiOut.MidiOutPret = true;
    t->midiOut.ouvrirDepuisEcran();
    t->screen.set(app::EcranPhrases);
    testing_support::chargerPhrases(t->phrases.etat, t->song, lignes);
    t->phrases.etat.TempoGeneral = kTempo;
    t.midiOut.timed.clear();
    PasNote notes;
    notes.lecteur = t->tick.PlayMldAccpt;
    notes.horloge = [&] { return static_cast<double>(t.clock.now); };
    notes.envoyes = [&] { return t.midiOut.timed.size(); };
    t->tick.PlayMldAccpt = &notes;
    const double debut = static_cast<double>(t.clock.now);
    t->phrases.lecteur.demarrer(1);
    // Every other tick comes 1 ms after the time asked for.
    int n = 0;
    while (t.timer.on && t.clock.now - debut < kDureeMs + 5000) t.timer.tickAfter(t.timer.interval + (n++ % 2));
    e = ecarts(notes, t.midiOut.timed, debut, onsets);
    t->phrases.lecteur.Interrompre();
  }
  rapporter(state, e, onsets.size());
}
BENCHMARK(BM_PhrasesPlayer5MinManualClockLateTicks)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PhrasesPlayer5MinQtTimer(benchmark::State& state) {
  testing_support::ensureQtApp();
  std::vector<int64_t> onsets;
  const std::vector<LignePhrases> lignes = chanson(onsets);
  std::vector<double> e;
  for (auto _ : state) {
    testing_support::TempDir dir;
    plat::EventHold hold;
    plat::QtTimer timer(hold);
    plat::SteadyClock clock;
    plat::ScriptedDialogs dialogs;
    plat::RecordingMidiOut out;
    out.clock = &clock;
    plat::ScriptedMidiIn in;
    plat::SilentWavePlayer wave;
    plat::Paths paths{dir.path(), dir.path(), dir.path()};
    plat::FakePictures pictures;
    app::App a({out, in, clock, timer, wave, dialogs, paths, pictures});
    a.midiOut.MidiOutPret = true;
    a.midiOut.ouvrirDepuisEcran();
    a.screen.set(app::EcranPhrases);
    testing_support::chargerPhrases(a.phrases.etat, a.song, lignes);
    a.phrases.etat.TempoGeneral = kTempo;
    out.timed.clear();

    QEventLoop boucle;
    PasNote notes;
    notes.lecteur = a.tick.PlayMldAccpt;
    notes.horloge = [&] { return clock.nowMsExact(); };
    notes.envoyes = [&] { return out.timed.size(); };
    // The song is over at its last row (or when the end stopped the playback).
    notes.apres = [&] {
      if (!a.phrases.etat.EnLecture || a.song.LigneCourante >= a.song.NbreLignes) boucle.quit();
    };
    a.tick.PlayMldAccpt = &notes;
    // Start at the turn of a millisecond, so that the waits count from `debut`.
    const int64_t avant = clock.nowMs();
    while (clock.nowMs() == avant) {
    }
    const double debut = clock.nowMsExact();
    a.phrases.lecteur.demarrer(1);
    boucle.exec();
    a.phrases.lecteur.Interrompre();
    e = ecarts(notes, out.timed, debut, onsets);
  }
  rapporter(state, e, onsets.size());
}
BENCHMARK(BM_PhrasesPlayer5MinQtTimer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
