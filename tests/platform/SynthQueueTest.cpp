// The built-in synthesizer's queue of timed messages, rendered offline: a
// manual clock stands for the application's, renders stand for the audio
// device pulling periods (late ones included), and each message is checked
// where it reaches the synthesizer and where its sound starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Devices.h"
#include "platform/FluidSynthCore.h"
#include "platform/SynthQueue.h"

namespace {

constexpr int kPeriode = 512;

struct Livraison {
  uint32_t word;
  double du, a;
};

uint32_t mot(int status, int d1, int d2) {
  return static_cast<uint32_t>(status) | static_cast<uint32_t>(d1) << 8 | static_cast<uint32_t>(d2) << 16;
}

struct FileFixture : ::testing::Test {
  plat::FluidSynthCore core;
  double horloge = 0;  // the application's clock (ms)
  plat::SynthQueue file{core, [this] { return horloge; }};
  std::vector<Livraison> livrees;
  std::vector<float> gauche, droite;  // everything rendered

  void SetUp() override {
    ASSERT_TRUE(core.load(plat::FluidSynthCore::findSoundfont()));
    file.onDelivered = [this](uint32_t w, double du, double a) { livrees.push_back({w, du, a}); };
  }
  double msParTrame() const { return 1000.0 / core.sampleRate(); }
  // One period pulled by the device at the clock's time.
  void periode() {
    std::vector<float> l(kPeriode), r(kPeriode);
    file.render(l.data(), r.data(), kPeriode);
    gauche.insert(gauche.end(), l.begin(), l.end());
    droite.insert(droite.end(), r.begin(), r.end());
  }
  // The first frame from `depuis` on that is not silent.
  int64_t premierSon(int64_t depuis = 0) const {
    for (size_t i = static_cast<size_t>(depuis); i < gauche.size(); ++i)
      if (std::fabs(gauche[i]) > 1e-6f || std::fabs(droite[i]) > 1e-6f) return static_cast<int64_t>(i);
    return -1;
  }
  // The device buffers four periods: they are rendered at once, then one
  // each time one has played; `retards` delays the renders (ms, in turn).
  // It starts playing at `depart` (ms): frame f is heard at depart + f.
  double depart = 0;
  void jouer(double jusqua, const std::vector<double>& retards = {0}, std::function<void()> avant = [] {}) {
    size_t k = 0;
    for (int i = 0; i < 4; ++i) periode();
    int64_t rendues = 4;
    while (horloge < jusqua) {
      const double prevu = depart + static_cast<double>(rendues - 4) * kPeriode * msParTrame();
      horloge = prevu + retards[k++ % retards.size()];
      avant();
      periode();
      ++rendues;
    }
  }
};

// Each message starts on the 64-frame block nearest its due time, whatever
// the fraction of a millisecond; the sound starts on that block.
TEST(SynthQueue, AMessageStartsOnTheBlockNearestItsDueTime) {
  for (double du : {100.0, 100.3, 100.72, 101.0, 250.5}) {
    SCOPED_TRACE(du);
    struct Banc : FileFixture {
      void TestBody() override {}
    } b;
    b.SetUp();
    b.periode();  // frame 0 is at clock 0 less one period
    b.file.schedule(mot(0x90, 60, 100), du);
    b.file.schedule(mot(0x80, 60, 0), du + 30);
    while (b.horloge < du + 200) {
      b.horloge += kPeriode * b.msParTrame();
      b.periode();
    }
    ASSERT_EQ(b.livrees.size(), 2u);
    EXPECT_LE(std::fabs(b.livrees[0].a - du), 32 * b.msParTrame() + 1e-9);
    EXPECT_LE(std::fabs(b.livrees[1].a - (du + 30)), 32 * b.msParTrame() + 1e-9);
    const int64_t son = b.premierSon();
    ASSERT_GE(son, 0);
    const double debutSon = b.file.frameMs(son);
    EXPECT_GE(debutSon, b.livrees[0].a - 1e-9) << "the sound starts on its block";
    EXPECT_LT(debutSon, b.livrees[0].a + 8 * b.msParTrame());
  }
}

// The device pulls periods late (the audio thread woke late, up to 20 ms):
// the messages handed over 40 ms ahead still start within 1 ms of their due
// time, measured on the frames; a message handed over late starts at once.
TEST_F(FileFixture, LateRendersDoNotMakeOnsetsLate) {
  std::vector<double> dus;
  double suivant = 60;
  jouer(5000, {0, 20, 3, 0, 11, 0, 0, 17}, [&] {
    // The user-interface thread hands over what is due within 40 ms.
    while (suivant <= horloge + 40) {
      file.schedule(mot(0x90, 60, 100), suivant);
      file.schedule(mot(0x80, 60, 0), suivant + 50);
      dus.push_back(suivant);
      suivant += 125.3;
    }
  });
  ASSERT_GT(dus.size(), 30u);
  double pire = 0;
  for (const Livraison& l : livrees) pire = std::max(pire, std::fabs(l.a - l.du));
  EXPECT_LE(pire, 0.73);
  livrees.clear();
  file.schedule(mot(0x90, 62, 100), horloge - 30);
  periode();
  ASSERT_EQ(livrees.size(), 1u);
  EXPECT_GE(livrees[0].a, horloge - 30) << "a late message starts on the next block";
}

// A sound server may take its time to start the stream (over half a second
// for PulseAudio's null sink) or the device may pause: once it plays on
// time again, a message sent at once (a key's echo) is heard within the
// device's own buffering, as after a prompt start, and the song's notes keep
// their distances.
TEST(SynthQueue, ADeviceThatStartsLateDoesNotDelayTheSoundForGood) {
  for (double retard : {0.0, 700.0}) {
    SCOPED_TRACE(retard);
    struct Banc : FileFixture {
      void TestBody() override {}
    } f;
    f.SetUp();
    f.depart = retard;
    // A key's echo 2 s in, then a song scheduled ahead: 125 ms steps.
    double envoi = -1, premier = -1;
    int64_t debut = 0;
    f.jouer(retard + 3500, {0}, [&] {
      if (envoi < 0 && f.horloge >= retard + 2000) {
        envoi = f.horloge;
        debut = static_cast<int64_t>(f.gauche.size());
        f.file.now(mot(0x90, 60, 100));
        premier = f.horloge + 200;
        for (int i = 0; i < 8; ++i) f.file.schedule(mot(0x90, 62 + i, 100), premier + 125 * i);
      }
    });
    const int64_t son = f.premierSon(debut);
    ASSERT_GE(son, 0);
    const double entendu = retard + static_cast<double>(son) * f.msParTrame();
    // Four periods buffered and the one rendering: 58 ms.
    EXPECT_LE(entendu - envoi, 5 * kPeriode * f.msParTrame() + 1);
    ASSERT_EQ(f.livrees.size(), 9u);
    for (const Livraison& l : f.livrees) EXPECT_LE(std::fabs(l.a - l.du), 0.73);
  }
}

// A stop cancels what is queued after it: the onsets never sound, the
// releases sound at the stop, so no note is left hanging.
TEST_F(FileFixture, ACancelDropsTheOnsetsAndMovesTheReleasesToIt) {
  periode();
  file.schedule(mot(0x90, 60, 100), 100);
  file.schedule(mot(0xB0, 64, 127), 100);  // sustain down
  file.schedule(mot(0x90, 60, 0), 200);    // note-off as a note-on at 0
  file.schedule(mot(0xB0, 64, 0), 210);    // sustain up
  file.schedule(mot(0x90, 64, 100), 220);
  file.schedule(mot(0x80, 64, 0), 300);
  file.schedule(mot(0xB0, 7, 90), 230);    // a volume: not a release
  file.cancelAfter(150);
  EXPECT_EQ(file.pending(), 5u);
  while (horloge < 400) {
    horloge += kPeriode * msParTrame();
    periode();
  }
  std::vector<uint32_t> mots;
  for (const Livraison& l : livrees) {
    mots.push_back(l.word);
    EXPECT_LE(l.a, 150 + 32 * msParTrame()) << std::hex << l.word;
  }
  EXPECT_EQ(mots, (std::vector<uint32_t>{mot(0x90, 60, 100), mot(0xB0, 64, 127), mot(0x90, 60, 0), mot(0xB0, 64, 0),
                                         mot(0x80, 64, 0)}));
}

TEST(Releases, WhatACancelStillPlays) {
  struct Cas {
    int status, d1, d2;
    bool release;
  } cas[] = {{0x80, 60, 64, true},  {0x93, 60, 0, true},   {0x90, 60, 1, false}, {0xB0, 64, 0, true},
             {0xB0, 64, 127, false}, {0xB1, 66, 10, true},  {0xB0, 67, 0, true},  {0xB0, 123, 0, true},
             {0xBF, 120, 0, true},   {0xB0, 7, 0, false},   {0xC0, 0, 0, false},  {0xE0, 0, 64, false}};
  for (const Cas& c : cas)
    EXPECT_EQ(plat::isRelease(mot(c.status, c.d1, c.d2)), c.release) << c.status << " " << c.d1 << " " << c.d2;
}

}  // namespace
