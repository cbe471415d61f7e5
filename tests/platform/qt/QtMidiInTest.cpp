// The Qt side of MIDI input: the hand-over of messages from the device
// thread to the user-interface thread, and what waits while a handler waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/qt/QtMidiIn.h"
#include "platform/qt/QtTimer.h"
#include "platform/qt/QtWavePlayer.h"
#include "support/Attente.h"
#include "support/TestApp.h"

namespace {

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
      // The device sends two more while the handler is busy: their delivery
      // comes up in the wait below, however late this thread runs.
      if (d1 == 1)
        std::thread([&] {
          in.depuisLePeripherique(0x90, 2, 64);
          in.depuisLePeripherique(0x90, 3, 64);
        }).join();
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
    testing_support::attendreQue([&] { return recus.size() >= 3; });
    const int ticksAvant = ticks;
    testing_support::attendreQue([&] { return ticks >= ticksAvant + 3; });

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
