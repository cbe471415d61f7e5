// The real MIDI devices: the built-in synthesizer's rendering core rendered
// offline, the device lists on a machine that may have no sound at all, and
// the hand-over of MIDI input from the device thread to the user-interface
// thread, and what waits while a handler waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/FluidSynthCore.h"
#include "platform/SystemMidiOut.h"
#include "platform/qt/QtMidiIn.h"
#include "platform/qt/QtTimer.h"
#include "platform/qt/QtWavePlayer.h"
#include "support/TestApp.h"

namespace {

float crete(const std::vector<float>& l, const std::vector<float>& r) {
  float m = 0;
  for (size_t i = 0; i < l.size(); ++i) m = std::max({m, std::fabs(l[i]), std::fabs(r[i])});
  return m;
}

// Renders `seconds` of sound; the peak of it.
float rendre(plat::FluidSynthCore& core, double seconds) {
  const int frames = static_cast<int>(seconds * core.sampleRate());
  std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
  core.render(l.data(), r.data(), frames);
  return crete(l, r);
}

TEST(BuiltinSynthCore, ANoteOnSoundsAndItsNoteOffFallsSilent) {
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  if (sf.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::FluidSynthCore core;
  ASSERT_TRUE(core.load(sf));
  EXPECT_LT(rendre(core, 0.1), 1e-4f);
  struct Cas {
    const char* nom;
    int on, off;  // statuses; the note-off is (off, 60, 64)
  } cas[] = {{"note-off message", 0x90, 0x80}, {"note-on of velocity 0", 0x90, 0x90}, {"channel 10", 0x99, 0x89}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    core.message(c.on, 60, 100);
    EXPECT_GT(rendre(core, 0.2), 0.01f);
    core.message(c.off, 60, c.off == c.on ? 0 : 64);
    rendre(core, 3.0);  // the release
    EXPECT_LT(rendre(core, 0.1), 1e-4f);
  }
}

TEST(BuiltinSynthCore, SilenceStopsHeldNotesAndPedals) {
  const std::string sf = plat::FluidSynthCore::findSoundfont();
  if (sf.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::FluidSynthCore core;
  ASSERT_TRUE(core.load(sf));
  core.message(0xB0, 64, 127);  // sustain pedal down
  core.message(0x90, 48, 100);
  core.message(0x80, 48, 64);   // held by the pedal
  rendre(core, 2.0);
  EXPECT_GT(rendre(core, 0.1), 1e-3f);
  core.silence();
  rendre(core, 2.0);  // what the reverberation still holds
  EXPECT_LT(rendre(core, 0.1), 1e-4f);
}

TEST(BuiltinSynthCore, AMissingOrBadSoundfontLoadsNothing) {
  testing_support::TempDir dir;
  auto ecrire = [&](const char* nom, const std::string& contenu) {
    const std::string p = (dir.path() / nom).string();
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(contenu.data(), 1, contenu.size(), f);
    std::fclose(f);
    return p;
  };
  const std::string autre = ecrire("other.sf2", "RIFF\x10\0\0\0WAVEnot a soundfont");
  const std::string tronque = ecrire("cut.sf2", std::string("RIFF\xff\0\0\0sfbkLIST\x04\0\0\0INFO", 24));
  for (const std::string& path : {std::string(), (dir.path() / "none.sf2").string(), autre, tronque}) {
    plat::FluidSynthCore core;
    EXPECT_FALSE(core.load(path)) << path;
    EXPECT_FALSE(core.ready());
    core.message(0x90, 60, 100);  // harmless
    float l[16] = {}, r[16] = {};
    core.render(l, r, 16);
  }
  EXPECT_EQ(plat::FluidSynthCore::findSoundfont({dir.path().string()}), "");
}

TEST(SystemMidiOutDevices, ListingAndOpeningNeverThrow) {
  plat::SystemMidiOut out;
  const int n = out.deviceCount();
  ASSERT_GE(n, 0);
  for (int d = 0; d < n; ++d) EXPECT_FALSE(out.deviceName(d).empty()) << d;
  EXPECT_EQ(out.deviceName(n), "");
  EXPECT_EQ(out.deviceName(-1), "");
  // Before any open, and for devices that do not exist.
  EXPECT_FALSE(out.isOpen());
  EXPECT_NE(out.shortMessage(0x403C90), 0);
  EXPECT_NE(out.open(n), 0);
  EXPECT_NE(out.open(-1), 0);
  EXPECT_FALSE(out.isOpen());
  EXPECT_EQ(out.close(), 0);
  if (out.hasBuiltinSynth()) {
    EXPECT_EQ(out.deviceName(0).rfind("FluidSynth", 0), 0u);
    EXPECT_EQ(out.open(0), 0);
    EXPECT_EQ(out.shortMessage(0x403C90), 0);
    EXPECT_EQ(out.close(), 0);
    EXPECT_FALSE(out.isOpen());
  }
}

TEST(SystemMidiOutDevices, WithoutSynthOrAlsaThereIsNoOutputAndTheProgramSaysSo) {
  plat::SystemMidiOut out({.builtinSynth = false, .alsa = false, .soundfont = {}});
  EXPECT_EQ(out.deviceCount(), 0);
  plat::SystemMidiIn in({.alsa = false});
  EXPECT_EQ(in.deviceCount(), 0);
  EXPECT_FALSE(in.open());
  EXPECT_FALSE(in.start());
  in.close();
  // The program's own path: the warning, and no output ready.
  testing_support::TestApp t;
  t.midiOut.names.clear();
  t->texts.at(571) = "no output";
  t->midiOut.chargerDialogue();
  EXPECT_EQ(t.dialogs.messages(), std::vector<std::string>{"no output"});
  EXPECT_FALSE(t->midiOut.MidiOutPret);
}

TEST(SystemMidiOutDevices, ASoundfontThatCannotBeReadHidesTheBuiltinSynth) {
  plat::SystemMidiOut out({.builtinSynth = true, .alsa = false, .soundfont = "/nonexistent/none.sf2"});
  EXPECT_FALSE(out.hasBuiltinSynth());
  EXPECT_EQ(out.deviceCount(), 0);
}

TEST(SystemMidiInDevices, ListingNeverThrows) {
  testing_support::ensureQtApp();
  plat::EventHold hold;
  plat::QtMidiIn in(hold);
  const int n = in.deviceCount();
  ASSERT_GE(n, 0);
  EXPECT_EQ(in.deviceName(n), "");
  in.setCurrentDevice(n);
  EXPECT_FALSE(in.open());
  EXPECT_EQ(in.state(), 0);
}

// Reaches the device thread's entry of the real input.
class MidiInSousTest : public plat::QtMidiIn {
 public:
  explicit MidiInSousTest(plat::EventHold& hold) : plat::QtMidiIn(hold, {.alsa = false}) {}
  void demarre() { state_ = 2; }
  void depuisLePeripherique(int s, int d1, int d2) { recevoir(s, d1, d2); }
};

TEST(SystemMidiInDevices, MessagesFromTheDeviceThreadArriveOnTheUiThreadInOrder) {
  testing_support::ensureQtApp();
  plat::EventHold hold;
  MidiInSousTest in(hold);
  in.demarre();
  std::vector<int> recus;
  bool horsThread = false;
  const auto ui = std::this_thread::get_id();
  in.onMessage = [&](int s, int d1, int d2) {
    if (std::this_thread::get_id() != ui) horsThread = true;
    EXPECT_EQ(s, 0x90);
    EXPECT_EQ(d2, 64);
    recus.push_back(d1);
  };
  constexpr int kMessages = 5000;
  std::atomic<bool> fini{false};
  std::thread peripherique([&] {
    for (int i = 0; i < kMessages; ++i) in.depuisLePeripherique(0x90, i % 128, 64);
    fini = true;
  });
  // Deliveries happen only through the user-interface thread's event loop,
  // here while the device thread is still sending.
  while (!fini) QCoreApplication::processEvents();
  peripherique.join();
  QCoreApplication::processEvents();
  ASSERT_EQ(recus.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) ASSERT_EQ(recus[static_cast<size_t>(i)], i % 128) << i;
  EXPECT_FALSE(horsThread);
  // Once stopped, what the device still sends is dropped.
  in.stop();
  in.depuisLePeripherique(0x90, 1, 64);
  QCoreApplication::processEvents();
  EXPECT_EQ(recus.size(), static_cast<size_t>(kMessages));
}

// An audio output that hears each slice for `ms` milliseconds.
class SortieMinutee : public plat::SliceOutput {
 public:
  explicit SortieMinutee(int ms) : ms_(ms) {}
  int debuts = 0;
  bool start(const plat::WavFile&, size_t, size_t) override {
    ++debuts;
    t_.start();
    return true;
  }
  bool over() override { return t_.elapsed() >= ms_; }
  void stop() override {}

 private:
  int ms_;
  QElapsedTimer t_;
};

// A handler of the first message waits in a nested event loop (a spoken
// name, or a message box) while two more messages come from the device.
TEST(SystemMidiInDevices, AHandlerThatWaitsIsNotReenteredAndASpokenNameHoldsTheTick) {
  testing_support::ensureQtApp();
  struct Cas {
    const char* nom;
    bool parle;  // the handler speaks; otherwise it shows a box for as long
  } cas[] = {{"spoken name", true}, {"message box", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Wired as the program wires them: one hold for the three.
    plat::EventHold hold;
    MidiInSousTest in(hold);
    plat::QtTimer timer(hold);
    auto sortie = std::make_unique<SortieMinutee>(150);
    SortieMinutee& s = *sortie;
    plat::QtWavePlayer voix(hold, std::move(sortie));
    ASSERT_TRUE(voix.open(std::string(TRELLUDIO_SOURCE_DATA_DIR) + "/Zovivazi.wav"));

    std::vector<int> recus;
    int profondeur = 0, profondeurMax = 0, messagesPendant = 0, ticks = 0, ticksPendant = 0;
    bool attend = false;
    in.onMessage = [&](int, int d1, int) {
      if (attend) ++messagesPendant;
      profondeurMax = std::max(profondeurMax, ++profondeur);
      recus.push_back(d1);
      attend = true;
      if (c.parle) {
        voix.play(28158, 28351);
      } else if (d1 == 1) {
        QEventLoop boite;
        QTimer::singleShot(150, &boite, &QEventLoop::quit);
        boite.exec();
      }
      attend = false;
      --profondeur;
    };
    timer.onTick = [&] {
      ++ticks;
      if (attend) ++ticksPendant;
    };
    timer.setEnabled(true);
    in.demarre();
    in.depuisLePeripherique(0x90, 1, 64);
    QTimer::singleShot(30, [&] {
      in.depuisLePeripherique(0x90, 2, 64);
      in.depuisLePeripherique(0x90, 3, 64);
    });
    QElapsedTimer limite;
    limite.start();
    while (recus.size() < 3 && limite.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int ticksAvant = ticks;
    while (limite.elapsed() < 5000 && ticks < ticksAvant + 3) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    EXPECT_EQ(recus, (std::vector<int>{1, 2, 3})) << "nothing lost, in order";
    EXPECT_EQ(profondeurMax, 1) << "the handler is not re-entered";
    EXPECT_EQ(messagesPendant, 0);
    EXPECT_GE(ticks, ticksAvant + 3) << "the tick goes on afterwards";
    if (c.parle) {
      EXPECT_EQ(s.debuts, 3) << "every message's name is spoken, none dropped";
      EXPECT_EQ(ticksPendant, 0) << "no tick while a name is spoken";
    }
    in.stop();
  }
}

}  // namespace
