// Devices for a machine that has none: no MIDI ports, no sound.
#pragma once
#include "platform/Devices.h"

namespace plat {

// Opening fails with a code, so isOpen() stays false and a message sent anyway gets the invalid
// handle code. Closing still answers 0, the success value, though nothing was open.
class NoMidiOut : public MidiOutBackend {
 public:
  int deviceCount() override { return 0; }
  std::string deviceName(int) override { return {}; }
  int open(int) override { return 2; }  // bad device id
  int shortMessage(uint32_t) override { return 5; }  // invalid handle
  int close() override { return 0; }
  bool isOpen() const override { return false; }
};

// The current device stays -1 whatever is set, in keeping with a device count of 0.
class NoMidiIn : public MidiInBackend {
 public:
  int deviceCount() override { return 0; }
  std::string deviceName(int) override { return {}; }
  int currentDevice() const override { return -1; }
  void setCurrentDevice(int) override {}
  int state() const override { return 0; }
  bool open() override { return false; }
  bool start() override { return false; }
  void stop() override {}
  void close() override {}
};

// Since open() refuses every file, play() has nothing to start and isOpen() stays false.
class NoWavePlayer : public WavePlayer {
 public:
  bool open(const std::string&) override { return false; }
  bool isOpen() const override { return false; }
  void play(int, int) override {}
  void close() override {}
};

}  // namespace plat
