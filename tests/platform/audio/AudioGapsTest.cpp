// The built-in synthesizer through its real audio stream, as a desktop user
// gets it: a PulseAudio server of the test's own with a null sink, its
// monitor recorded while a song or a MIDI keyboard's keys play over a held
// organ note. A gap is a stretch of silence inside the note: the sound
// server ran dry, because the synthesizer's audio thread came too late or
// because the machine stood still (64-frame periods do that hundreds of times
// on a busy machine).
//
// These tests check what a busy machine cannot change: the stream opens and
// plays, every note and key handed over is started once and in order, no
// gap is heard but where the server reports that it ran dry, and the stream
// asks the server for the buffering that fits what plays. How late the
// notes and the keys' echoes come, how often the server runs dry, and how
// the echo's buffer grows and halves back under load are printed here and
// measured by `make bench` (bench/EchoBench.cpp); the echo's choice of
// buffering is tested with scripted renders (`EchoBuffering`).
//
// Its own executable, run alone: a sound server and half a minute of sound.
// By hand (tools/audio_gaps.sh): TRELLUDIO_SONG_SECONDS=300 for a longer
// song, TRELLUDIO_PERIOD=64x2 for other periods (size x count),
// TRELLUDIO_ECHO_PERIOD for the echo's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SystemMidiOut.h"
#include "platform/audio/SonReel.h"
#include "support/AttenteFil.h"

namespace {

using son_reel::ms;
using son_reel::ServeurPulse;

// The count, the median, the max and how many are over 2 ms.
std::string resume(const std::vector<double>& v) {
  char texte[60];
  std::snprintf(texte, sizeof texte, ", late by over 2 ms: %ld",
                std::count_if(v.begin(), v.end(), [](double d) { return d > 2; }));
  return son_reel::resume(v) + (v.empty() ? "" : texte);
}

// The buffering asked by hand (tools/audio_gaps.sh): TRELLUDIO_PERIOD for
// the players', TRELLUDIO_ECHO_PERIOD for the echo's ("0x0": none).
plat::AudioBuffering buffering() {
  plat::AudioBuffering b;
  if (const char* t = std::getenv("TRELLUDIO_PERIOD")) std::sscanf(t, "%dx%d", &b.periodSize, &b.periods);
  if (const char* t = std::getenv("TRELLUDIO_ECHO_PERIOD")) std::sscanf(t, "%dx%d", &b.echoPeriodSize, &b.echoPeriods);
  return b;
}

bool avecEcho(const plat::AudioBuffering& b) { return b.echoPeriods > 0 && b.echoPeriodSize > 0; }

// The most periods the echo's buffer grows to: the players' buffer.
int echoMax(const plat::AudioBuffering& b) {
  return std::max(b.echoPeriods, b.periodSize * b.periods / b.echoPeriodSize);
}

// The stream asks the server for the echo's buffer of the periods it holds
// now (it asks at the server's next request after a change).
bool demandeLeTamponDeLEcho(const plat::BuiltinSynth::OutputMeasure& m, const plat::AudioBuffering& b) {
  return m.echoPeriods >= b.echoPeriods && std::fabs(m.askedMs - ms(b.echoPeriodSize * m.echoPeriods)) < 0.01;
}

// A whole number given by hand in `variable`, else `defaut`.
int nombre(const char* variable, int defaut) {
  const char* t = std::getenv(variable);
  return t ? std::max(1, std::atoi(t)) : defaut;
}

std::string resumeTampons(const son_reel::Echos& e) {
  std::vector<double> demandes, donnes;
  for (const auto& s : e.sorties) {
    demandes.push_back(s.askedMs);
    donnes.push_back(s.givenMs);
  }
  const int agrandissements = e.sorties.empty() ? 0 : e.sorties.back().echoGrowths;
  return "stream asked " + son_reel::resume(demandes) + "; given " + son_reel::resume(donnes) +
         "; sound server ran dry " + std::to_string(e.sousCharges) + " times since the keyboard was listened to, " +
         "the echo's buffer grew " + std::to_string(agrandissements) + " times";
}

void imprimerEchos(const son_reel::Echos& e) {
  std::printf("  %zu keys: gaps %zu, reported by the sound server while recording %d\n  %s\n",
              e.touchesJouees.size(), e.trous.size(), e.sousChargesEnregistrees, resumeTampons(e).c_str());
  std::printf("  echo from the key's hand-over to its sound: %s\n", son_reel::resume(e.latences).c_str());
  std::printf("  per key (echo ms / buffer given ms / echo's periods):");
  for (size_t k = 0; k < e.latences.size() && k < e.sorties.size(); ++k)
    std::printf(" %.0f/%.0f/%d", e.latences[k], e.sorties[k].givenMs, e.sorties[k].echoPeriods);
  std::printf("\n  the keyboard left, a player playing: output latency (frame to sound) %.1f ms, asked %.1f ms, "
              "given %.1f ms\n",
              e.joueurs.latencyMs, e.joueurs.askedMs, e.joueurs.givenMs);
}

// The check of a recording's gaps: each gap heard in it (`son_reel::trous`)
// answers for a time the sound server reported it ran dry while the
// recording ran (`son_reel::SousChargesEnregistrees`). A gap beyond those is
// one the server did not report: the synthesizer lost sound on its own.
::testing::AssertionResult chaqueTrouSignale(const std::vector<double>& trous, int signaleesPendant) {
  if (trous.size() <= static_cast<size_t>(std::max(signaleesPendant, 0))) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << "a gap the sound server did not report while recording: " << trous.size() << " gaps (at";
  for (double t : trous) r << " " << t;
  return r << " ms), reported while recording " << signaleesPendant << " times";
}

// What holds whatever the load for the keys of a keyboard: every key handed
// over is started once, in order; a gap is a time the server reported it
// ran dry; the keyboard left, a player playing, the stream asks for the
// players' buffering again.
void verifierTouches(const son_reel::Echos& e, int touches) {
  ASSERT_EQ(e.touchesJouees.size(), static_cast<size_t>(touches));
  EXPECT_EQ(e.touchesEntendues, e.touchesJouees) << "every key started once, in the order played";
  EXPECT_TRUE(chaqueTrouSignale(e.trous, e.sousChargesEnregistrees));
  EXPECT_TRUE(e.joueursRevenus) << "the keyboard left, a player playing: echo's periods " << e.joueurs.echoPeriods
                                << ", asked " << e.joueurs.askedMs << " ms";
}

// A held note as the monitor records it (a loud square wave, 44.1 kHz), 300
// ms long; with a gap, 10 ms of silence from 100 ms on.
std::vector<int16_t> noteTenue(bool avecTrou) {
  std::vector<int16_t> s(static_cast<size_t>(0.3 * 44100));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 5000 : -5000;
  if (avecTrou) std::fill(s.begin() + 4410, s.begin() + 4410 + 441, int16_t{0});
  return s;
}

// The times the server ran dry that answer for the gaps heard in a
// recording are the ones it reported while the recording ran: one reported
// before it started or after it ended is no gap of it, and the check that
// the real tests run says so. The stream's count is scripted around a
// recording made up here.
TEST(AudioGapsCount, OnlyTheRunDriesReportedWhileRecordingAnswerForItsGaps) {
  struct Cas {
    const char* nom;
    bool trou;                  // the recording holds a gap
    int avant, pendant, apres;  // times the server reported it ran dry
    bool passe;
  } cas[] = {
      {"no gap, nothing reported", false, 0, 0, 0, true},
      {"no gap, running dry reported", false, 2, 1, 1, true},
      {"a gap reported while recording", true, 3, 1, 0, true},
      {"a gap reported before the recording started", true, 1, 0, 0, false},
      {"a gap reported only after the recording ended", true, 0, 0, 1, false},
      {"a gap reported before and after, not while recording", true, 2, 0, 2, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    int signalees = c.avant;
    son_reel::SousChargesEnregistrees enregistrees([&signalees] { return signalees; });
    signalees += c.pendant;
    enregistrees.finEnregistrement();
    signalees += c.apres;
    const std::vector<double> trous = son_reel::trous(noteTenue(c.trou));
    ASSERT_EQ(trous.size(), c.trou ? 1u : 0u);
    if (c.trou) {
      EXPECT_NEAR(trous[0], 100, 0.1) << "where the silence starts";
    }
    EXPECT_EQ(static_cast<bool>(chaqueTrouSignale(trous, enregistrees.nombre())), c.passe);
  }
}

// Each test with a sound server of its own.
struct BuiltinSynthAudio : ::testing::Test {
  ServeurPulse serveur;
  void SetUp() override {
    ASSERT_TRUE(serveur.pret()) << "the PulseAudio server did not start (packages pulseaudio, pulseaudio-utils)";
    ASSERT_FALSE(plat::FluidSynthCore::findSoundfont().empty());
  }
};

// A song over a held note: every note is started, in order, and the note is
// heard without a gap but where the server reports it ran dry (a busy
// machine, and the process or the server standing still over 60 ms: both
// printed, with the onsets' and the output's times).
TEST_F(BuiltinSynthAudio, ASongOverAHeldNotePlaysEveryNoteWithoutAGapTheServerDidNotReport) {
  const plat::AudioBuffering buffers = buffering();
  const int secondes = nombre("TRELLUDIO_SONG_SECONDS", 30);
  const son_reel::Chanson e = son_reel::jouerChanson(serveur, buffers, std::chrono::seconds(secondes));
  ASSERT_TRUE(e.joue) << "the built-in synthesizer's stream did not open or never played";
  std::printf("periods %dx%d, %d s: gaps %zu, sound server ran dry %d times\n", buffers.periodSize,
              buffers.periods, secondes, e.trous.size(), e.sousCharges);
  for (double t : e.trous) std::printf("  gap at %.1f ms\n", t);
  if (!e.sousChargesVues.empty()) {
    std::printf("  ran dry, seen at:");
    for (double t : e.sousChargesVues) std::printf(" %.0f", t);
    std::printf(" ms\n");
  }
  std::printf("  piano onsets from their due time: %s\n", resume(e.ecarts).c_str());
  std::printf("  echoes from their sending: %s\n", resume(e.ecartsEcho).c_str());
  std::printf("  output latency (frame to sound) every 5 s:");
  for (const auto& l : e.latences) std::printf(" %.1f", l.latencyMs);
  std::printf(" ms; the stream asked %.1f ms, given %.1f ms\n", e.latences.empty() ? 0 : e.latences.back().askedMs,
              e.latences.empty() ? 0 : e.latences.back().givenMs);
  std::printf("  this process stood still %zu times:", e.arrets.size());
  for (const auto& [debut, fin] : e.arrets) std::printf(" %.0f ms at %.0f", fin - debut, debut);
  std::printf("; the sound server %zu times:", e.arretsServeur.size());
  for (double t : e.arretsServeur) std::printf(" at %.0f", t);
  std::printf("; it ran dry then %d times\n", e.sousChargesArret);
  ASSERT_EQ(e.notesJouees.size() + e.echosJoues.size(), static_cast<size_t>(secondes * 8));
  EXPECT_EQ(e.notesEntendues, e.notesJouees) << "every note scheduled started once, in the order played";
  EXPECT_EQ(e.echosEntendus, e.echosJoues) << "every note sent at once started once, in the order played";
  EXPECT_TRUE(chaqueTrouSignale(e.trous, e.sousCharges));
}

// While a MIDI keyboard is listened to (the piano screen, "Ecouter Midi In")
// and no player plays, the stream asks for the echo's short buffer, so that
// a key is heard at once (grown, never below where it starts, when the
// server runs dry); once the keyboard is left and a player plays, for the
// players' buffer. By hand: TRELLUDIO_ECHO_KEYS for more keys.
TEST_F(BuiltinSynthAudio, AKeyboardListenedToAsksForTheEchosBufferAndEveryKeyIsHeardInOrder) {
  const plat::AudioBuffering buffers = buffering();
  son_reel::Touches touches;
  touches.nombre = nombre("TRELLUDIO_ECHO_KEYS", 80);
  bool echoDemande = false;
  plat::BuiltinSynth::OutputMeasure apresTouches;
  touches.ensuite = [&](plat::BuiltinSynth& synth, const son_reel::Echos&) {
    echoDemande = testing_support::attendreSansBoucle([&] {
      apresTouches = synth.measure();
      return demandeLeTamponDeLEcho(apresTouches, buffers);
    });
  };
  const son_reel::Echos e = son_reel::jouerEchos(serveur, buffers, touches);
  ASSERT_TRUE(e.joue) << "the built-in synthesizer's stream did not open or never played";
  std::printf("echo periods %dx%d\n", buffers.echoPeriodSize, buffers.echoPeriods);
  imprimerEchos(e);
  verifierTouches(e, touches.nombre);
  for (size_t k = 0; k < e.sorties.size(); ++k) {
    EXPECT_EQ(e.sorties[k].echoPeriods >= buffers.echoPeriods && e.sorties[k].echoPeriods <= echoMax(buffers),
              avecEcho(buffers))
        << "key " << k << ": echo's periods " << e.sorties[k].echoPeriods;
  }
  if (avecEcho(buffers)) {
    EXPECT_TRUE(echoDemande) << "echo's periods " << apresTouches.echoPeriods << ", asked " << apresTouches.askedMs
                             << " ms";
  }
}

// The synthesizer closed (the program quitting, the device changed) while
// its stream's thread renders: the render finishes, and the echo's choice of
// buffering after it still reaches the stream, which closes after it.
TEST_F(BuiltinSynthAudio, ASynthClosedWhileItRendersLetsTheRenderFinish) {
  const son_reel::Horloge maintenant;
  // The render that starts the note stands still until the synthesizer is
  // being closed, then a little longer.
  std::atomic<bool> rendu{false}, fermeture{false};
  auto livre = [&](uint32_t w, double, double) {
    if ((w & 0xF0) != 0x90) return;
    rendu = true;
    while (!fermeture) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  plat::ClavierEcoute clavier;
  auto synth = plat::BuiltinSynth::create(plat::FluidSynthCore::findSoundfont(), maintenant, {}, livre);
  ASSERT_NE(synth, nullptr);
  synth->message(0x90 | 60 << 8 | 90 << 16);
  ASSERT_TRUE(testing_support::attendreSansBoucle([&] { return rendu.load(); })) << "the stream never rendered";
  fermeture = true;
  synth.reset();
}

// The audio thread stands still far longer than any buffer (a machine that
// stands still) as it starts a key: the server runs dry, reports it, and
// the echo's buffer grows, unless it had grown to the players' already
// (a busy machine); the stream then asks the server for the grown buffer.
// No key is lost, and the gap is one the server reported.
TEST_F(BuiltinSynthAudio, AStallThatRunsTheEchoDryGrowsItsBufferAndLosesNoKey) {
  const plat::AudioBuffering buffers;
  constexpr int kArret = 10;
  son_reel::Touches touches;
  touches.nombre = 24;
  touches.enRetard = [](const son_reel::Echos& e) { return e.sorties.size() == static_cast<size_t>(kArret); };
  touches.arretMs = 500;
  bool grandi = false;
  plat::BuiltinSynth::OutputMeasure apres;
  touches.ensuite = [&](plat::BuiltinSynth& synth, const son_reel::Echos& e) {
    const auto& avant = e.sorties[kArret - 1];
    grandi = testing_support::attendreSansBoucle([&] {
      apres = synth.measure();
      return apres.underflows > avant.underflows &&
             (apres.echoGrowths > avant.echoGrowths || avant.echoPeriods == echoMax(buffers)) &&
             demandeLeTamponDeLEcho(apres, buffers);
    });
  };
  const son_reel::Echos e = son_reel::jouerEchos(serveur, buffers, touches);
  ASSERT_TRUE(e.joue) << "the built-in synthesizer's stream did not open or never played";
  ASSERT_EQ(e.arret, kArret);
  const auto& avant = e.sorties[kArret - 1];
  std::printf("the audio thread stood still %.0f ms at key %d\n", touches.arretMs, kArret);
  std::printf("  before: ran dry %d times, echo periods %d (grew %d times), given %.1f ms\n", avant.underflows,
              avant.echoPeriods, avant.echoGrowths, avant.givenMs);
  std::printf("  after: ran dry %d times, echo periods %d (grew %d times), asked %.1f ms, given %.1f ms\n",
              apres.underflows, apres.echoPeriods, apres.echoGrowths, apres.askedMs, apres.givenMs);
  imprimerEchos(e);
  verifierTouches(e, touches.nombre);
  EXPECT_TRUE(grandi) << "the server ran dry " << avant.underflows << " then " << apres.underflows
                      << " times; the echo's buffer grew " << avant.echoGrowths << " then " << apres.echoGrowths
                      << " times (periods " << avant.echoPeriods << " then " << apres.echoPeriods << "), asked "
                      << apres.askedMs << " ms";
  EXPECT_GE(e.trous.size(), 1u) << "the stall is heard";
}

}  // namespace
