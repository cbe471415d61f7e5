// The built-in synthesizer through its real audio stream, as a desktop user
// gets it: a PulseAudio server of the test's own with a null sink, its
// monitor recorded while a song plays over a held organ note. A gap is a
// stretch of silence inside the note: the sound server ran dry because the
// synthesizer's audio thread came too late (64-frame periods do that hundreds
// of times on a busy machine).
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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SynthQueue.h"
#include "platform/SystemMidiOut.h"
#include "platform/audio/SonReel.h"

namespace {

using namespace std::chrono_literals;
using son_reel::ServeurPulse;

// What a song played: the gaps recorded, the sound server's own count of
// the times it ran dry, and for the piano's note-ons the distance from the
// due time to the clock time of the block that starts them (ms), apart for
// the notes sent at once as a key's echo.
struct Ecoute {
  bool joue = false;
  std::vector<double> trous;
  int sousCharges = 0;
  std::vector<double> sousChargesVues;  // when the test saw each
  std::vector<double> ecarts;
  std::vector<double> ecartsEcho;
  // The stream every 5 s of the song: from a message's frame to its sound,
  // and the buffer the sound server gave it.
  std::vector<plat::BuiltinSynth::OutputMeasure> latences;
  // The times this process stood still (start, end) and the times the
  // sound server did (when the test saw it); the times the server ran dry
  // just after one of them.
  std::vector<std::pair<double, double>> arrets;
  std::vector<double> arretsServeur;
  int sousChargesArret = 0;
};

// A thread of the test asked to sleep 2 ms that wakes over 60 ms later: this
// process stood still, the synthesizer's thread with it. The sound server of
// the test, not a realtime one, may stand still too (PulseStream sees it).
// A null sink then renders the whole time it lost at once, and no buffer
// shorter than the stall holds; with a sound card the card's own buffer
// would. The synthesizer's stream is meant to hold through the shorter
// waits of a busy machine (up to 40 ms).
constexpr double kArretMs = 60;

// Plays for `duree` a held organ note (channel 1) and over it a piano song
// (channel 2) of 125 ms steps, sent as the players send them: by a thread of
// its own 40 ms ahead of each step, with the step's due time. Every eighth
// note is sent at once on its time instead, as the echo of a key.
Ecoute jouer(const ServeurPulse& serveur, plat::AudioBuffering buffers, std::chrono::seconds duree) {
  Ecoute e;
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  const auto t0 = std::chrono::steady_clock::now();
  auto maintenant = [t0] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  // The echoes are told apart by their velocity.
  constexpr uint32_t kVelocite = 90, kVelociteEcho = 91;
  std::mutex mutex;
  auto livre = [&](uint32_t w, double due, double at) {
    const uint32_t velocite = (w >> 16) & 0x7F;
    if ((w & 0xFF) != 0x91 || velocite == 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    (velocite == kVelociteEcho ? e.ecartsEcho : e.ecarts).push_back(at - due);
  };
  son_reel::Enregistrement enregistrement(serveur);
  {
    auto synth = plat::BuiltinSynth::create(sf, maintenant, buffers, livre);
    e.joue = synth != nullptr;
    if (synth) {
      synth->message(0xC0 | 19 << 8);  // church organ: a steady tone
      synth->message(0xC1);            // piano
      synth->message(0x90 | 48 << 8 | 100 << 16);
      std::atomic<bool> fin{false};
      std::vector<double>& sousChargesVues = e.sousChargesVues;
      std::thread veille([&] {
        int vues = 0, arretsVus = 0;
        for (double avant = maintenant(); !fin;) {
          std::this_thread::sleep_for(2ms);
          const double t = maintenant();
          if (t - avant > kArretMs) e.arrets.emplace_back(avant, t);
          for (const int n = synth->underflows(); vues < n; ++vues) sousChargesVues.push_back(t);
          for (const int n = synth->serverStalls(); arretsVus < n; ++arretsVus) e.arretsServeur.push_back(t);
          avant = t;
        }
      });
      constexpr double kPas = 125, kAvance = 40;
      // The null sink takes over half a second to start a stream: the song
      // starts once it plays (the program sets its synthesizer up ahead).
      const double debut = maintenant() + 1500;
      const int pas = static_cast<int>(duree / std::chrono::milliseconds(125));
      static constexpr int kMelodie[] = {60, 64, 67, 72, 71, 67, 65, 62};
      for (int i = 0; i < pas; ++i) {
        const double due = debut + i * kPas;
        const bool echo = i % 8 == 7;
        const uint32_t on = 0x91 | static_cast<uint32_t>(kMelodie[i % 8]) << 8 | (echo ? kVelociteEcho : kVelocite) << 16;
        const uint32_t off = 0x81 | static_cast<uint32_t>(kMelodie[i % 8]) << 8;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>((echo ? due : due - kAvance) - maintenant()));
        if (echo)
          synth->message(on);
        else
          synth->schedule(on, due);
        synth->schedule(off, due + 100);
        if (i % 40 == 0) e.latences.push_back(synth->measure());
      }
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(debut + pas * kPas - maintenant()));
      synth->message(0x80 | 48 << 8);
      std::this_thread::sleep_for(300ms);
      fin = true;
      veille.join();
      e.sousCharges = static_cast<int>(sousChargesVues.size());
      // Seen within a quarter of a second of a stall's end: the stall's.
      auto proche = [](double a, double b) { return std::fabs(a - b) <= 250; };
      for (double t : sousChargesVues)
        if (std::any_of(e.arrets.begin(), e.arrets.end(), [&](const auto& a) { return proche(a.second, t); }) ||
            std::any_of(e.arretsServeur.begin(), e.arretsServeur.end(), [&](double a) { return proche(a, t); }))
          ++e.sousChargesArret;
    }
  }
  enregistrement.arreter();
  e.trous = son_reel::trous(enregistrement.echantillons());
  return e;
}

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

double ms(int frames) { return 1000.0 * frames / 44100; }

// A whole number given by hand in `variable`, else `defaut`.
int nombre(const char* variable, int defaut) {
  const char* t = std::getenv(variable);
  return t ? std::max(1, std::atoi(t)) : defaut;
}

// Each test with a sound server of its own.
struct BuiltinSynthAudio : ::testing::Test {
  ServeurPulse serveur;
  void SetUp() override {
    ASSERT_TRUE(serveur.pret()) << "the PulseAudio server did not start (packages pulseaudio, pulseaudio-utils)";
    ASSERT_FALSE(plat::FluidSynthCore::findSoundfont().empty());
  }
};

TEST_F(BuiltinSynthAudio, ASongOverAHeldNotePlaysWithoutAGapThroughASoundServer) {
  const plat::AudioBuffering buffers = buffering();
  const int secondes = nombre("TRELLUDIO_SONG_SECONDS", 30);
  const Ecoute e = jouer(serveur, buffers, std::chrono::seconds(secondes));
  ASSERT_TRUE(e.joue);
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
  // Not once, even on a busy machine, but when a process stood still;
  // 64-frame periods run dry hundreds of times.
  EXPECT_EQ(e.sousCharges - e.sousChargesArret, 0);
  EXPECT_LE(e.trous.size(), static_cast<size_t>(e.sousChargesArret));
  EXPECT_FALSE(e.ecarts.empty());
  // A key is heard within the buffer the server gave the stream, not after
  // the time it took to start the stream as well.
  ASSERT_FALSE(e.latences.empty());
  EXPECT_LT(e.latences.back().latencyMs, 2 * e.latences.back().givenMs + 10);
}

// Each key is heard within the buffer the sound server gave the stream as
// it was played (longer than the one asked when the server wants so, and
// grown each time it ran dry: by the next key), not the players' nor that
// plus the time the server took to start the stream; the key at which the
// audio thread stood still (`arret`), and the keys until the queue has
// moved its clock up to the sound (within a second: 10 keys at most, 100
// to 150 ms apart), that much later.
void attendreChaqueToucheDansSonTampon(const son_reel::Echos& e, int arret = -1) {
  ASSERT_EQ(e.latences.size(), e.sorties.size());
  for (size_t k = 0; k < e.latences.size(); ++k) {
    const double donne = std::max(e.sorties[k].givenMs, e.sorties[std::min(k + 1, e.sorties.size() - 1)].givenMs);
    const int i = static_cast<int>(k);
    const double arretMs = arret >= 0 && i >= arret && i <= arret + 10 ? son_reel::kArretAudioMs : 0;
    EXPECT_LT(e.latences[k], 2 * donne + 10 + arretMs) << "key " << k;
  }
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

// While a MIDI keyboard is listened to (the piano screen, "Ecouter Midi In")
// and no player plays, the stream keeps the echo's short buffer, so that a
// key is heard at once; once the keyboard is left and a player plays, the
// players' buffer is back. By hand: TRELLUDIO_ECHO_KEYS for more keys.
TEST_F(BuiltinSynthAudio, AKeyboardListenedToIsHeardWithinTheEchosBuffer) {
  const plat::AudioBuffering buffers = buffering();
  const int touches = nombre("TRELLUDIO_ECHO_KEYS", 80);
  const son_reel::Echos e = son_reel::jouerEchos(serveur, buffers, true, touches);
  ASSERT_TRUE(e.joue);
  std::printf("echo periods %dx%d, %d keys: gaps %zu\n  %s\n", buffers.echoPeriodSize, buffers.echoPeriods, touches,
              e.trous.size(), resumeTampons(e).c_str());
  std::printf("  echo from the key's hand-over to its sound: %s\n", son_reel::resume(e.latences).c_str());
  std::printf(
      "  the keyboard left, a player playing: output latency (frame to sound) %.1f ms, asked %.1f ms, given %.1f ms\n",
      e.joueurs.latencyMs, e.joueurs.askedMs, e.joueurs.givenMs);
  ASSERT_EQ(e.latences.size(), static_cast<size_t>(touches));
  attendreChaqueToucheDansSonTampon(e);
  // The echo's buffering all along (doubled when the server ran dry), asked
  // of the server at its next request after it changes.
  if (buffers.echoPeriods > 0) {
    for (size_t k = 0; k < e.sorties.size(); ++k) {
      const auto& s = e.sorties[k];
      const int avant = e.sorties[k > 0 ? k - 1 : 0].echoPeriods;
      EXPECT_GE(s.echoPeriods, buffers.echoPeriods) << "key " << k;
      EXPECT_TRUE(std::fabs(s.askedMs - ms(buffers.echoPeriodSize * s.echoPeriods)) < 0.01 ||
                  std::fabs(s.askedMs - ms(buffers.echoPeriodSize * avant)) < 0.01)
          << "key " << k << " asked " << s.askedMs << " ms";
    }
  }
  const double joueurs = ms(buffers.periodSize * buffers.periods);
  EXPECT_EQ(e.joueurs.echoPeriods, 0);
  EXPECT_NEAR(e.joueurs.askedMs, joueurs, 0.01);
  EXPECT_GT(e.joueurs.latencyMs, joueurs / 2);
  EXPECT_LT(e.joueurs.latencyMs, 2 * e.joueurs.givenMs + 10);
}

// The synthesizer closed (the program quitting, the device changed) while
// its stream's thread renders: the render finishes, and the echo's choice of
// buffering after it still reaches the stream, which closes after it.
TEST_F(BuiltinSynthAudio, ASynthClosedWhileItRendersLetsTheRenderFinish) {
  const auto t0 = std::chrono::steady_clock::now();
  auto maintenant = [t0] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  // The render that starts the note stands still until the synthesizer is
  // being closed, then a little longer.
  std::atomic<bool> rendu{false}, fermeture{false};
  auto livre = [&](uint32_t w, double, double) {
    if ((w & 0xF0) != 0x90) return;
    rendu = true;
    while (!fermeture) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);
  };
  plat::ClavierEcoute clavier;
  auto synth = plat::BuiltinSynth::create(plat::FluidSynthCore::findSoundfont(), maintenant, {}, livre);
  ASSERT_NE(synth, nullptr);
  synth->message(0x90 | 60 << 8 | 90 << 16);
  // The null sink takes over half a second to start a stream.
  for (int i = 0; i < 6000 && !rendu; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(rendu) << "the stream never rendered";
  fermeture = true;
  synth.reset();
}

// On a busy machine the echo's short buffer may run dry: it then grows,
// and the keys after it are heard a little later; once calm for a while
// (2 s here) it halves back. The audio thread stands still longer than the
// echo's buffer at the first key from the 10th on that finds that buffer
// where it starts (the server may have run dry before, a busy machine);
// the keys go on until the buffer is back there for 16 keys (40 s at most):
// the queue follows a shorter buffer within a second.
TEST_F(BuiltinSynthAudio, AnEchoThatRunsDryGetsALongerBufferUntilCalm) {
  plat::AudioBuffering buffers;
  buffers.echoCalmMs = 2000;
  constexpr int kPremier = 10, kApres = 3, kCalmes = 16, kTouchesMax = 320;
  const int base = buffers.echoPeriods;
  int arret = -1;  // the key that stood still
  auto enRetard = [&](const son_reel::Echos& e) {
    const int k = static_cast<int>(e.sorties.size());
    if (k < kPremier || e.sorties.back().echoPeriods != base) return false;
    arret = k;
    return true;
  };
  auto revenu = [&](const son_reel::Echos& e) {
    const int k = static_cast<int>(e.sorties.size());
    return arret >= 0 && k >= arret + kApres + kCalmes &&
           std::all_of(e.sorties.end() - kCalmes, e.sorties.end(),
                       [&](const auto& s) { return s.echoPeriods == base; });
  };
  const son_reel::Echos e = son_reel::jouerEchos(serveur, buffers, true, kTouchesMax, enRetard, revenu);
  ASSERT_TRUE(e.joue);
  ASSERT_GE(arret, kPremier) << "the echo's buffer never came back where it starts before the stall";
  const int n = static_cast<int>(e.sorties.size());
  ASSERT_GE(n, arret + kApres + 1);
  const auto& avant = e.sorties[arret - 1];
  const auto& apres = e.sorties[arret + kApres];
  const auto& fin = e.sorties.back();
  const std::vector<double> echosApres(e.latences.begin() + arret + kApres,
                                       e.latences.begin() + std::min(n, arret + kApres + 6));
  const std::vector<double> echosCalmes(e.latences.end() - std::min(n, kCalmes / 2), e.latences.end());
  std::printf("the audio thread stood still at key %d of %d: echo periods before %d, after %d, at the end %d\n", arret,
              n, avant.echoPeriods, apres.echoPeriods, fin.echoPeriods);
  std::printf("  given: before %.1f ms, after %.1f ms, at the end %.1f ms\n", avant.givenMs, apres.givenMs,
              fin.givenMs);
  std::printf("  echo after: %s\n  calm again: %s\n  %s\n", son_reel::resume(echosApres).c_str(),
              son_reel::resume(echosCalmes).c_str(), resumeTampons(e).c_str());
  attendreChaqueToucheDansSonTampon(e, arret);
  // The stall ran dry: the buffer grew by a period at least and the server
  // gave the stream the longer one (the echoes, printed above, follow the
  // buffer given as far as the machine's load lets them: each key is held
  // to its buffer above).
  EXPECT_GT(apres.underflows, avant.underflows);
  EXPECT_GT(apres.echoPeriods, base);
  EXPECT_GT(apres.echoGrowths, avant.echoGrowths);
  EXPECT_GT(apres.givenMs, avant.givenMs + ms(buffers.echoPeriodSize) / 2);
  // Calm again: it halved back to where it started, and the server gives
  // the shorter buffer again.
  ASSERT_TRUE(revenu(e)) << "the echo's buffer did not halve back in " << n << " keys";
  EXPECT_GE(fin.echoHalvings, 1);
  EXPECT_LT(fin.givenMs, apres.givenMs);
}

}  // namespace
