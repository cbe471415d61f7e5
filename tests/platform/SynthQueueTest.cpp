// The built-in synthesizer's queue of timed messages, rendered offline: a
// manual clock stands for the application's, renders stand for the audio
// device pulling periods (late ones included), and each message is checked
// where it reaches the synthesizer and where its sound starts; and the
// echo's buffering chosen after each render.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Devices.h"
#include "platform/FluidSynthCore.h"
#include "platform/SynthQueue.h"
#include "platform/SystemMidiOut.h"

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
// for PulseAudio's null sink) or the device may pause (it ran dry while the
// machine stood still: what it plays next is heard that much later): once
// it plays on time again, a message sent at once (a key's echo) is heard
// within the device's own buffering, as after a prompt start, and the
// song's notes keep their distances.
TEST(SynthQueue, ADeviceThatStartsLateOrPausesDoesNotDelayTheSoundForGood) {
  struct Cas {
    const char* nom;
    double depart, pause;  // ms: the start's delay; a pause 1 s after it
  } cas[] = {{"a prompt start", 0, 0}, {"a start 700 ms late", 700, 0}, {"a pause of 500 ms", 0, 500}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    struct Banc : FileFixture {
      void TestBody() override {}
    } f;
    f.SetUp();
    f.depart = c.depart;
    // A key's echo 1.5 s after the pause, then a song scheduled ahead:
    // 125 ms steps.
    double envoi = -1, premier = -1;
    int64_t debut = 0;
    bool enPause = false;
    f.jouer(c.depart + c.pause + 4000, {0}, [&] {
      if (!enPause && f.horloge >= c.depart + 1000) {
        enPause = true;
        f.depart += c.pause;  // the renders from the next on come that much later
      }
      if (envoi < 0 && f.horloge >= c.depart + c.pause + 2500) {
        envoi = f.horloge;
        debut = static_cast<int64_t>(f.gauche.size());
        f.file.now(mot(0x90, 60, 100));
        premier = f.horloge + 200;
        for (int i = 0; i < 8; ++i) f.file.schedule(mot(0x90, 62 + i, 100), premier + 125 * i);
      }
    });
    const int64_t son = f.premierSon(debut);
    ASSERT_GE(son, 0);
    const double entendu = f.depart + static_cast<double>(son) * f.msParTrame();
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

// The queue's own rules, without sound: a synthesizer with no soundfont
// takes the messages and renders nothing. The clock stands at the end of
// the frames rendered, plus the render's lateness.
struct FileMuette {
  plat::FluidSynthCore core;
  std::atomic<double> horloge{0};
  plat::SynthQueue file{core, [this] { return horloge.load(); }};
  int64_t rendues = 0;
  std::vector<float> gauche, droite;

  double ms(double trames) const { return trames * 1000.0 / core.sampleRate(); }
  void rendre(int trames, double retard = 0) {
    if (gauche.size() < static_cast<size_t>(trames)) {
      gauche.resize(static_cast<size_t>(trames));
      droite.resize(static_cast<size_t>(trames));
    }
    horloge = ms(static_cast<double>(rendues + trames)) + retard;
    file.render(gauche.data(), droite.data(), trames);
    rendues += trames;
  }
};

// A stop, a clear or a new message made from inside a render (the delivery
// observer runs there), at its first message, while the render's later
// messages are still to start: those last frames of the render included,
// whose messages start on the block after it.
TEST(SynthQueue, ACallFromInsideARenderSeesTheMessagesNotStartedYet) {
  enum class Appel { Arret, Vider, Programmer };
  struct Programme {
    uint32_t word;
    double du;
  };
  struct Cas {
    const char* nom;
    std::vector<Programme> avant;  // handed over before the render
    Appel appel;
    Programme programme;  // Programmer: handed over from inside
    double arret;         // Arret: the stop's time
    std::vector<uint32_t> attendus;
  };
  // The second render holds frames 512 to 1023: 11.6 to 23.2 ms; its last
  // block ends at 22.5 ms, the next one's starts at 23.2 ms.
  const uint32_t a = mot(0x90, 60, 100), b = mot(0x90, 62, 100), c = mot(0x90, 64, 100);
  const uint32_t finB = mot(0x80, 62, 0), finC = mot(0x80, 64, 0);
  const std::vector<Programme> chanson = {{a, 12}, {b, 18}, {c, 23}, {finB, 30}, {finC, 40}};
  const Cas cas[] = {
      {"a stop drops the onsets after it, this render's included", chanson, Appel::Arret, {}, 15, {a, finB, finC}},
      {"a clear drops everything not started", chanson, Appel::Vider, {}, 0, {a}},
      {"a release then a note on the same key and time, at the render's end",
       {{a, 12}, {finC, 23}},
       Appel::Programmer,
       {c, 23},
       0,
       {a, finC, c}},
      {"a release then a note on the same key and time, inside the render",
       {{a, 12}, {finB, 18}},
       Appel::Programmer,
       {b, 18},
       0,
       {a, finB, b}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    FileMuette f;
    f.rendre(512);
    for (const Programme& p : k.avant) f.file.schedule(p.word, p.du);
    std::vector<Livraison> livrees;
    f.file.onDelivered = [&](uint32_t w, double du, double at) {
      livrees.push_back({w, du, at});
      if (livrees.size() != 1) return;
      switch (k.appel) {
        case Appel::Arret: f.file.cancelAfter(k.arret); break;
        case Appel::Vider: f.file.clear(); break;
        case Appel::Programmer: f.file.schedule(k.programme.word, k.programme.du); break;
      }
    };
    for (int i = 0; i < 8; ++i) f.rendre(512);
    std::vector<uint32_t> mots;
    for (const Livraison& l : livrees) {
      mots.push_back(l.word);
      EXPECT_LE(std::fabs(l.a - l.du), f.ms(plat::SynthQueue::kBlock / 2) + 1e-9)
          << std::hex << l.word << " starts on the block nearest its due time";
    }
    EXPECT_EQ(mots, k.attendus);
    EXPECT_EQ(f.file.pending(), 0u);
  }
}

// The queue as a plain list: a message starts on the first block whose
// middle is past its due time, in the order of the due times and, for equal
// ones, in the order handed over; a stop drops the onsets after it and
// moves the releases to it (after what is due then); a clear drops all.
struct Modele {
  struct Message {
    double du;
    uint64_t ordre;
    uint32_t mot;
  };
  std::vector<Message> file;
  uint64_t suivant = 0;

  void schedule(uint32_t w, double du) { file.push_back({du, suivant++, w}); }
  void trier() {
    std::sort(file.begin(), file.end(),
              [](const Message& x, const Message& y) { return std::tie(x.du, x.ordre) < std::tie(y.du, y.ordre); });
  }
  void cancelAfter(double t) {
    trier();
    std::vector<Message> restent, deplaces;
    for (const Message& m : file) {
      if (m.du <= t) restent.push_back(m);
      else if (plat::isRelease(m.mot)) deplaces.push_back(m);
    }
    for (const Message& m : deplaces) restent.push_back({t, suivant++, m.mot});
    file = restent;
  }
  void clear() { file.clear(); }
  std::optional<Message> prendre(double avant) {
    trier();
    if (file.empty() || !(file.front().du < avant)) return std::nullopt;
    const Message m = file.front();
    file.erase(file.begin());
    return m;
  }
};

// One call to the queue and to the model alike.
struct Appel {
  enum Genre { Programmer, Arreter, Vider } genre = Programmer;
  uint32_t word = 0;
  double t = 0;
  template <typename File>
  void faire(File& f) const {
    switch (genre) {
      case Programmer: f.schedule(word, t); break;
      case Arreter: f.cancelAfter(t); break;
      case Vider: f.clear(); break;
    }
  }
};

uint32_t motAuHasard(std::mt19937& rng) {
  const int canal = static_cast<int>(rng() % 2), touche = 60 + static_cast<int>(rng() % 4);
  switch (rng() % 7) {
    case 0:
    case 1: return mot(0x90 | canal, touche, 1 + static_cast<int>(rng() % 127));
    case 2: return mot(0x80 | canal, touche, 64);
    case 3: return mot(0x90 | canal, touche, 0);
    case 4: {
      static constexpr int kControles[] = {64, 66, 67, 7, 123};
      return mot(0xB0 | canal, kControles[rng() % 5], static_cast<int>(rng() % 128));
    }
    case 5: return mot(0xC0 | canal, static_cast<int>(rng() % 128), 0);
    default: return mot(0xE0 | canal, 0, static_cast<int>(rng() % 128));
  }
}

// A due time between `de` and `a` (ms): anywhere, on the edge between two
// blocks (the middle of one), or the due time of a message queued.
double duAuHasard(std::mt19937& rng, const FileMuette& f, const Modele& m, double de, double a) {
  const int genre = static_cast<int>(rng() % 4);
  if (genre == 0 && !m.file.empty()) return m.file[rng() % m.file.size()].du;
  if (genre == 1) {
    const double trame = std::floor((de - f.file.frameMs(0)) * f.core.sampleRate() / 1000.0 / 64) * 64 + 32;
    return f.file.frameMs(static_cast<int64_t>(trame) + 64 * static_cast<int64_t>(rng() % 8));
  }
  return std::uniform_real_distribution<double>(de, a)(rng);
}

// Seeded random histories of calls, renders of any size, late ones among
// them, and calls from inside a render (mostly at its first message, where
// the most of it is still to start), against the model: the same messages
// start, in the same order, on the same blocks, and as many wait.
TEST(SynthQueue, FollowsAPlainModelOverRandomHistories) {
  for (const unsigned graine : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(graine);
    std::mt19937 rng(graine);
    FileMuette f;
    Modele m;
    for (int pas = 0; pas < 3000; ++pas) {
      SCOPED_TRACE(pas);
      const double ici = f.file.frameMs(f.rendues);
      const int genre = static_cast<int>(rng() % 100);
      if (genre < 40) {
        const double du = duAuHasard(rng, f, m, ici - 20, ici + (rng() % 2 ? 30 : 300));
        const Appel appel{Appel::Programmer, motAuHasard(rng), du};
        appel.faire(f.file);
        appel.faire(m);
      } else if (genre < 50) {
        const Appel appel{Appel::Arreter, 0, duAuHasard(rng, f, m, ici - 5, ici + 40)};
        appel.faire(f.file);
        appel.faire(m);
      } else if (genre < 52) {
        f.file.clear();
        m.clear();
      } else {
        const int trames =
            rng() % 4 == 0 ? 64 * (1 + static_cast<int>(rng() % 16)) : 1 + static_cast<int>(rng() % 1500);
        const double retard = rng() % 8 == 0 ? std::uniform_real_distribution<double>(0, 8)(rng) : 0;
        const bool agir = rng() % 2 == 0;
        const size_t quand = rng() % 4 == 0 ? rng() % 3 : 0;
        const Modele avant = m;
        const int64_t debut = f.rendues, fin = f.rendues + trames;
        std::optional<Appel> dedans;
        std::vector<Livraison> reelles;
        f.file.onDelivered = [&](uint32_t w, double du, double at) {
          reelles.push_back({w, du, at});
          if (!agir || dedans || reelles.size() != quand + 1) return;
          // The render's frames, and the start of the next one's first block.
          const double de = f.file.frameMs(debut), a = f.file.frameMs(fin + plat::SynthQueue::kBlock);
          Appel appel;
          switch (rng() % 5) {
            case 0:
            case 1: appel = {Appel::Programmer, motAuHasard(rng), duAuHasard(rng, f, avant, de - 5, a)}; break;
            case 2:
            case 3: appel = {Appel::Arreter, 0, duAuHasard(rng, f, avant, de, a)}; break;
            default: appel = {Appel::Vider, 0, 0}; break;
          }
          dedans = appel;
          appel.faire(f.file);
        };
        f.rendre(trames, retard);
        f.file.onDelivered = nullptr;
        std::vector<Livraison> attendues;
        for (int64_t bloc = debut; bloc < fin; bloc += plat::SynthQueue::kBlock) {
          while (auto message = m.prendre(f.file.frameMs(bloc + plat::SynthQueue::kBlock / 2))) {
            attendues.push_back({message->mot, message->du, f.file.frameMs(bloc)});
            if (dedans && attendues.size() == quand + 1) dedans->faire(m);
          }
        }
        ASSERT_EQ(reelles.size(), attendues.size());
        for (size_t i = 0; i < reelles.size(); ++i) {
          ASSERT_EQ(reelles[i].word, attendues[i].word) << "message " << i;
          ASSERT_EQ(reelles[i].du, attendues[i].du) << "message " << i;
          ASSERT_EQ(reelles[i].a, attendues[i].a) << "message " << i;
        }
      }
      ASSERT_EQ(f.file.pending(), m.file.size());
    }
  }
}

// A second thread hands notes over, stops and clears while renders run, as
// the user-interface thread does while the audio thread renders. Whatever
// the interleaving: a message starts once at most and never before its
// block; each key's messages start in the order handed over (a release
// then the next note on the same key, at the same time, included); after a
// clear nothing handed over before it is left; a stop ahead drops the
// onsets after it and keeps the releases.
TEST(SynthQueue, CallsFromAnotherThreadWhileRendersRun) {
  constexpr int kTouches = 8, kNotes = 2000;
  // A note: its key, and its number in the key's notes, in the channel and
  // the velocity (the note-off's velocity too).
  auto note = [](int touche, int n, bool fin) { return mot((fin ? 0x80 : 0x90) | n / 127, 60 + touche, 1 + n % 127); };
  auto numero = [](uint32_t w) { return static_cast<int>(w & 0x0F) * 127 + static_cast<int>((w >> 16) & 0x7F) - 1; };
  FileMuette f;
  std::vector<Livraison> livrees;
  livrees.reserve(2 * kTouches * kNotes);
  f.file.onDelivered = [&](uint32_t w, double du, double at) { livrees.push_back({w, du, at}); };
  std::atomic<int> appels{0}, rendus{0};
  std::atomic<bool> finRendus{false};
  f.rendre(256);
  std::thread audio([&] {
    while (!finRendus) {
      f.rendre(256);
      ++rendus;
      // About three calls a render: the two threads go on together.
      while (!finRendus && appels.load() < 3 * rendus.load()) std::this_thread::yield();
    }
  });
  double loin = 0;
  std::thread ui([&] {
    std::mt19937 rng(7);
    std::array<double, kTouches> finTouche{};
    std::array<int, kTouches> notes{};
    for (int i = 0; i < 3 * 2000; ++i, ++appels) {
      while (rendus.load() < appels.load() / 3 - 2) std::this_thread::yield();
      const double ici = f.horloge.load();
      const int genre = static_cast<int>(rng() % 100);
      if (genre < 85) {
        const int k = static_cast<int>(rng() % kTouches);
        if (notes[k] == kNotes) continue;
        // The next note on a key starts when the last one ends, or later.
        const double debut = rng() % 3 == 0
                                 ? finTouche[k]
                                 : std::max(finTouche[k], ici + std::uniform_real_distribution<double>(-2, 12)(rng));
        const double fin = debut + std::uniform_real_distribution<double>(0, 15)(rng);
        f.file.schedule(note(k, notes[k], false), debut);
        f.file.schedule(note(k, notes[k], true), fin);
        finTouche[k] = fin;
        ++notes[k];
      } else if (genre < 97) {
        const double t = ici + std::uniform_real_distribution<double>(0, 8)(rng);
        f.file.cancelAfter(t);
        for (double& d : finTouche) d = std::max(d, t);
      } else {
        f.file.clear();
      }
    }
    f.file.clear();
    finRendus = true;
    // Far ahead of the renders: a stop between the notes' starts and ends.
    loin = f.horloge.load() + 10000;
    for (int k = 0; k < kTouches; ++k) {
      f.file.schedule(note(k, kNotes, false), loin + 1000 + k);
      f.file.schedule(note(k, kNotes, true), loin + 2000 + k);
    }
    f.file.cancelAfter(loin);
  });
  ui.join();
  audio.join();
  EXPECT_EQ(f.file.pending(), static_cast<size_t>(kTouches)) << "only the releases moved to the stop are left";

  std::set<uint32_t> vus;
  std::array<int, kTouches> dernier;
  dernier.fill(-1);
  for (const Livraison& l : livrees) {
    EXPECT_TRUE(vus.insert(l.word).second) << std::hex << l.word << " started twice";
    EXPECT_LT(l.du - l.a, f.ms(plat::SynthQueue::kBlock / 2) + 1e-9) << std::hex << l.word << " started early";
    const int k = static_cast<int>((l.word >> 8) & 0x7F) - 60;
    ASSERT_TRUE(k >= 0 && k < kTouches);
    const int rang = 2 * numero(l.word) + ((l.word & 0xF0) == 0x80 ? 1 : 0);
    EXPECT_GT(rang, dernier[k]) << std::hex << l.word << " out of the order handed over";
    dernier[k] = std::max(dernier[k], rang);
  }
  EXPECT_GT(livrees.size(), 0u);

  const size_t avantLoin = livrees.size();
  while (f.horloge.load() < loin + 3000) f.rendre(4096);
  std::vector<uint32_t> apres, attendus;
  for (size_t i = avantLoin; i < livrees.size(); ++i) {
    apres.push_back(livrees[i].word);
    EXPECT_EQ(livrees[i].du, loin);
  }
  for (int k = 0; k < kTouches; ++k) attendus.push_back(note(k, kNotes, true));
  EXPECT_EQ(apres, attendus);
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

// The echo's buffering through a run of renders: whether the echo is all
// that plays and the sound server's count of the times it ran dry, at each
// render's time (ms), and the echo's periods then (0: the players'
// buffering). The players' buffer is 16 periods of the echo's; a buffer
// grown to 5 periods (29 ms) has played twice over 58 ms after it grew.
TEST(EchoBuffering, GrowsWhenItRunsDryAndHalvesBackWhenCalm) {
  struct Rendu {
    double ms;
    bool echo;
    int sousCharges;
    int periodes;
  };
  struct Cas {
    const char* nom;
    std::vector<Rendu> rendus;
  };
  const std::vector<Cas> cas = {
      {"the echo's periods while the echo plays, the players' outside",
       {{0, false, 0, 0}, {10, true, 0, 4}, {20, false, 0, 0}, {30, true, 0, 4}}},
      {"a run-dry seen as the echo starts grows nothing", {{0, false, 0, 0}, {10, true, 1, 4}, {20, true, 1, 4}}},
      {"a first run-dry adds a period; each later one before it is calm doubles, up to the players'",
       {{0, true, 0, 4}, {100, true, 1, 5}, {1000, true, 2, 10}, {2000, true, 3, 16}, {3000, true, 4, 16}}},
      {"what the server reports while the grown buffer fills belongs to the lapse that grew it",
       {{0, true, 0, 4}, {100, true, 1, 5}, {110, true, 2, 5}, {150, true, 3, 5}, {200, true, 4, 10}}},
      {"calm for the calm time: half as long, down to where it started",
       {{0, true, 0, 4},
        {100, true, 1, 5},
        {1000, true, 2, 10},
        {31000, true, 2, 10},
        {31001, true, 2, 5},
        {61001, true, 2, 5},
        {61002, true, 2, 4},
        {200000, true, 2, 4}}},
      {"a run-dry starts the calm again, one that grows nothing too",
       {{0, true, 0, 4}, {100, true, 1, 5}, {150, true, 2, 5}, {30120, true, 2, 5}, {30151, true, 2, 4}}},
      {"a lapse once calm again costs one period only",
       {{0, true, 0, 4}, {100, true, 1, 5}, {30101, true, 1, 4}, {30200, true, 2, 5}}},
      {"the keyboard left and listened to again: where it starts",
       {{0, true, 0, 4}, {100, true, 1, 5}, {200, false, 1, 0}, {300, false, 2, 0}, {400, true, 2, 4}}},
  };
  for (const Cas& c : cas) {
    plat::EchoBuffering tampon(plat::AudioBuffering{}, 1000.0 / 44100);
    int avant = 0, agrandissements = 0, moities = 0;
    for (const Rendu& r : c.rendus) {
      EXPECT_EQ(tampon.update(r.ms, r.echo, r.sousCharges), r.periodes) << c.nom << ", at " << r.ms << " ms";
      if (avant > 0 && r.periodes > avant) ++agrandissements;
      if (avant > 0 && r.periodes > 0 && r.periodes < avant) ++moities;
      avant = r.periodes;
    }
    EXPECT_EQ(tampon.growths(), agrandissements) << c.nom;
    EXPECT_EQ(tampon.halvings(), moities) << c.nom;
  }
  // Without the echo's periods the players' buffering holds throughout.
  plat::AudioBuffering sansEcho;
  sansEcho.echoPeriods = 0;
  plat::EchoBuffering tampon(sansEcho, 1000.0 / 44100);
  EXPECT_EQ(tampon.update(0, true, 0), 0);
  EXPECT_EQ(tampon.update(100, true, 1), 0);
}

}  // namespace
