// An ALSA port through our own sequencer queue, with a fake sequencer that
// keeps its queue as the kernel does (removal: what is due on the time given
// or later), and the fall-back to RtMidi when the queue cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AlsaSeqOut.h"

namespace {

using plat::SeqAddress;
using plat::SeqEvent;
using plat::SeqTime;
using T = SeqEvent::Type;

uint32_t mot(int status, int d1, int d2) {
  return static_cast<uint32_t>(status) | static_cast<uint32_t>(d1) << 8 | static_cast<uint32_t>(d2) << 16;
}

// What the fake sequencer was asked, kept apart from it (the output owns the
// device).
struct Journal {
  bool opens = true, readsTime = true;
  SeqTime queueNow;
  std::optional<SeqAddress> openedTo;
  int closes = 0;
  std::vector<SeqEvent> direct;
  struct Queued {
    SeqEvent event;
    SeqTime at;
  };
  std::vector<Queued> queue;  // in the order handed over
  std::vector<SeqTime> removals;

  // The queue as it will sound, by time (equal times in the order handed over).
  std::vector<std::pair<double, SeqEvent>> sounds() const {
    std::vector<std::pair<double, SeqEvent>> out;
    for (const Queued& q : queue) out.emplace_back(q.at.ms(), q.event);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }
};

class FakeSeq : public plat::SeqDevice {
 public:
  explicit FakeSeq(Journal& j) : j_(j) {}
  bool open(SeqAddress to) override {
    if (!j_.opens) return false;
    j_.openedTo = to;
    return true;
  }
  std::optional<SeqTime> queueTime() override {
    if (!j_.readsTime) return std::nullopt;
    return j_.queueNow;
  }
  bool sendNow(const SeqEvent& e) override {
    j_.direct.push_back(e);
    return true;
  }
  bool sendAt(const SeqEvent& e, SeqTime at) override {
    j_.queue.push_back({e, at});
    return true;
  }
  bool removeFrom(SeqTime from) override {
    j_.removals.push_back(from);
    std::erase_if(j_.queue, [&](const Journal::Queued& q) {
      return q.at.sec > from.sec || (q.at.sec == from.sec && q.at.nsec >= from.nsec);
    });
    return true;
  }
  void close() override { ++j_.closes; }

 private:
  Journal& j_;
};

SeqEvent note(int channel, int pitch, int velocity) {
  return {.type = T::NoteOn, .channel = channel, .note = pitch, .velocity = velocity};
}
SeqEvent controle(int channel, int number, int value) {
  return {.type = T::Controller, .channel = channel, .param = number, .value = value};
}

TEST(AlsaSeqOutLogic, ThePortsAddressIsReadFromTheEndOfRtMidisName) {
  struct Cas {
    std::string name;
    std::optional<SeqAddress> address;
  } cas[] = {
      {"Midi Through:Midi Through Port-0 14:0", SeqAddress{14, 0}},
      {"FLUID Synth (4242):Synth input port (4242:0) 128:0", SeqAddress{128, 0}},
      {"USB Keyboard:USB Keyboard MIDI 1 24:1", SeqAddress{24, 1}},
      {"24:3", SeqAddress{24, 3}},
      {"", std::nullopt},
      {"FluidSynth (TimGM6mb)", std::nullopt},
      {"Port 14:", std::nullopt},
      {"Port :0", std::nullopt},
      {"Port 14:0a", std::nullopt},
      {"Port -1:0", std::nullopt},
      {"Port 14:0 ", std::nullopt},
  };
  for (const Cas& c : cas) EXPECT_EQ(plat::seqAddressOfPortName(c.name), c.address) << c.name;
}

TEST(AlsaSeqOutLogic, EachMessageWordBecomesItsEvent) {
  auto ev = [](T type, int channel, int note, int velocity, int param, int value) {
    return SeqEvent{type, channel, note, velocity, param, value};
  };
  struct Cas {
    uint32_t word;
    SeqEvent event;
  } cas[] = {
      {mot(0x90, 60, 100), ev(T::NoteOn, 0, 60, 100, 0, 0)},
      {mot(0x9F, 60, 0), ev(T::NoteOn, 15, 60, 0, 0, 0)},  // a release as the bytes say it
      {mot(0x81, 61, 64), ev(T::NoteOff, 1, 61, 64, 0, 0)},
      {mot(0xA2, 62, 30), ev(T::KeyPressure, 2, 62, 30, 0, 0)},
      {mot(0xB3, 64, 127), ev(T::Controller, 3, 0, 0, 64, 127)},
      {mot(0xB0, 123, 0), ev(T::Controller, 0, 0, 0, 123, 0)},
      {mot(0xC5, 12, 0), ev(T::Program, 5, 0, 0, 0, 12)},
      {mot(0xD6, 90, 0), ev(T::ChannelPressure, 6, 0, 0, 0, 90)},
      {mot(0xE7, 0, 0x40), ev(T::PitchBend, 7, 0, 0, 0, 0)},
      {mot(0xE0, 0x7F, 0x7F), ev(T::PitchBend, 0, 0, 0, 0, 8191)},
      {mot(0xE0, 0, 0), ev(T::PitchBend, 0, 0, 0, 0, -8192)},
      {mot(0x90, 0xBC, 0xE4), ev(T::NoteOn, 0, 60, 100, 0, 0)},  // data bytes keep 7 bits
      {mot(0xF8, 0, 0), ev(T::Clock, 0, 0, 0, 0, 0)},
      {mot(0xFF, 0, 0), ev(T::Reset, 0, 0, 0, 0, 0)},
      {mot(0xF0, 0, 0), SeqEvent{}},  // a system exclusive needs its data
      {mot(0xF2, 1, 2), SeqEvent{}},
      {mot(0x45, 60, 100), SeqEvent{}},  // no status
  };
  for (const Cas& c : cas) EXPECT_EQ(plat::seqEventFor(c.word), c.event) << std::hex << c.word;
}

TEST(AlsaSeqOutLogic, TheClockMapsToTheQueuesRealTime) {
  struct Cas {
    double clockAtSync;
    SeqTime queueAtSync;
    double clock;
    SeqTime queue;
  } cas[] = {
      {1000, {0, 0}, 1000, {0, 0}},
      {1000, {0, 0}, 1040.5, {0, 40'500'000}},
      {1000, {0, 0}, 3500, {2, 500'000'000}},
      {1000, {0, 0}, 999, {0, 0}},  // before the queue's start: its start
      {1000, {2, 250'000'000}, 1000, {2, 250'000'000}},
      {1000, {2, 250'000'000}, 998, {2, 248'000'000}},
      {86'400'000, {0, 1'000'000}, 86'400'040, {0, 41'000'000}},
  };
  for (const Cas& c : cas) {
    plat::SeqClock clock;
    clock.sync(c.clockAtSync, c.queueAtSync);
    EXPECT_EQ(clock.at(c.clock), c.queue) << c.clock;
  }
}

TEST(AlsaSeqOutLogic, ACancelInThePresentReachesBackToWhatMayNotHaveLeft) {
  struct Cas {
    double due, now, from;
  } cas[] = {
      {1040, 1000, 1040},  // a player's step ahead of the clock: from its due time
      {1000, 1000, 1000 - plat::AlsaSeqOut::kLateMs},
      {990, 1000, 990 - plat::AlsaSeqOut::kLateMs},
  };
  for (const Cas& c : cas) EXPECT_EQ(plat::AlsaSeqOut::cancelFromMs(c.due, c.now), c.from) << c.due << " " << c.now;
}

TEST(AlsaSeqOutLogic, WithoutAnAddressOrAQueueThereIsNoQueuedOutput) {
  struct Cas {
    const char* what;
    std::string name;
    bool opens, readsTime, queued;
  } cas[] = {
      {"a port that works", "Synth:Port 128:0", true, true, true},
      {"a name without an address", "Synth:Port", true, true, false},
      {"no sequencer (no /dev/snd/seq, client refused)", "Synth:Port 128:0", false, true, false},
      {"a queue whose time cannot be read", "Synth:Port 128:0", true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.what);
    Journal j;
    j.opens = c.opens;
    j.readsTime = c.readsTime;
    auto out = plat::AlsaSeqOut::open(
        c.name, [] { return 0.0; }, std::make_unique<FakeSeq>(j));
    EXPECT_EQ(out != nullptr, c.queued);
    if (c.queued) {
      EXPECT_EQ(j.openedTo, (SeqAddress{128, 0}));
    }
    out.reset();
    // Whatever was opened is let go.
    EXPECT_EQ(j.closes, j.openedTo ? 1 : 0);
  }
  // The real sequencer gives none for a port that does not exist (the
  // system client has no port 250), and none, quietly, where there is no
  // /dev/snd/seq at all.
  EXPECT_EQ(plat::AlsaSeqOut::open(
                "System:None 0:250", [] { return 0.0; }, plat::alsaSeqDevice()),
            nullptr);
}

struct QueuedPort : ::testing::Test {
  Journal j;
  double clock = 1000;
  std::unique_ptr<plat::AlsaSeqOut> out;
  void SetUp() override {
    j.queueNow = {0, 0};
    out = plat::AlsaSeqOut::open(
        "Synth:Port 128:0", [this] { return clock; }, std::make_unique<FakeSeq>(j));
    ASSERT_NE(out, nullptr);
  }
};

TEST_F(QueuedPort, AScheduledMessageLeavesStampedWithItsDueTimeAndAnImmediateOneDirectly) {
  EXPECT_TRUE(out->schedule(mot(0x90, 60, 100), 1040));
  EXPECT_TRUE(out->message(mot(0x91, 64, 90)));       // the keyboard's echo
  EXPECT_TRUE(out->schedule(mot(0x45, 1, 2), 1050));  // nothing to send
  ASSERT_EQ(j.queue.size(), 1u);
  EXPECT_EQ(j.queue[0].event, note(0, 60, 100));
  EXPECT_EQ(j.queue[0].at, (SeqTime{0, 40'000'000}));
  EXPECT_EQ(j.direct, std::vector<SeqEvent>{note(1, 64, 90)});
}

TEST_F(QueuedPort, ACancelDropsWhatWouldStartAfterItAndPlaysTheReleasesOnItsTime) {
  out->schedule(mot(0x90, 60, 100), 1040);
  out->schedule(mot(0xB0, 64, 127), 1040);  // pedal down
  out->schedule(mot(0x90, 60, 0), 1240);
  out->schedule(mot(0x90, 62, 100), 1240);
  out->schedule(mot(0xB0, 64, 0), 1300);  // pedal up
  out->schedule(mot(0xB0, 7, 100), 1300);
  clock = 1060;
  out->cancelAfter(1100);  // a stop inside a step due at 1100
  ASSERT_EQ(j.removals.size(), 1u);
  EXPECT_EQ(j.removals[0], (SeqTime{0, 100'000'001}));
  const std::vector<std::pair<double, SeqEvent>> attendu = {
      {40, note(0, 60, 100)}, {40, controle(0, 64, 127)}, {100, note(0, 60, 0)}, {100, controle(0, 64, 0)}};
  EXPECT_EQ(j.sounds(), attendu);
}

TEST_F(QueuedPort, ASilencingSentOnTheCancelsTimeIsKept) {
  // The end of a piece: its step sends the note-offs and all notes off on
  // its due time, then the player stops on the same time.
  out->schedule(mot(0x90, 60, 100), 1010);
  out->schedule(mot(0x90, 60, 0), 1040);
  out->schedule(mot(0xB0, 123, 0), 1040);
  out->cancelAfter(1040);
  const std::vector<std::pair<double, SeqEvent>> attendu = {
      {10, note(0, 60, 100)}, {40, note(0, 60, 0)}, {40, controle(0, 123, 0)}};
  EXPECT_EQ(j.sounds(), attendu);
}

TEST_F(QueuedPort, AStopInThePresentLeavesNothingThatCouldFollowTheSilencing) {
  // Space between two steps: the onset due a moment ago may still wait in
  // the queue for the sequencer's next tick; the caller's silencing goes out
  // at once, so that onset must not follow it.
  clock = 2000;
  out->schedule(mot(0x90, 60, 100), 1998);
  out->schedule(mot(0x90, 60, 0), 2200);
  out->schedule(mot(0x90, 72, 100), 2200);
  out->cancelAfter(clock);
  out->message(mot(0xB0, 123, 0));
  const std::vector<std::pair<double, SeqEvent>> attendu = {{1000, note(0, 60, 0)}};
  EXPECT_EQ(j.sounds(), attendu);
  EXPECT_EQ(j.direct, std::vector<SeqEvent>{controle(0, 123, 0)});
}

TEST_F(QueuedPort, WhatHasLongLeftIsNotPlayedAgainByACancel) {
  out->schedule(mot(0x90, 60, 0), 1020);  // a release long delivered
  clock = 2000;
  j.queue.clear();  // the sequencer delivered everything
  out->cancelAfter(1000);
  EXPECT_TRUE(j.queue.empty());
}

TEST_F(QueuedPort, ClosingSendsTheReleasesStillQueuedAtOnceAndLeavesNothingQueued) {
  out->schedule(mot(0x90, 60, 100), 1010);
  out->schedule(mot(0x80, 60, 64), 1200);
  out->schedule(mot(0xB0, 64, 0), 1200);
  out->schedule(mot(0x90, 62, 100), 1200);
  clock = 1020;
  out.reset();
  EXPECT_TRUE(j.queue.empty());
  const std::vector<SeqEvent> attendu = {{.type = T::NoteOff, .channel = 0, .note = 60, .velocity = 64},
                                         controle(0, 64, 0)};
  EXPECT_EQ(j.direct, attendu);
  EXPECT_EQ(j.closes, 1);
}

}  // namespace
