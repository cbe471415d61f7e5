// The real MIDI input: the ALSA sequencer's input ports through RtMidi, in the
// sound module (platform/ModuleSon.h, loaded at the first listing).
// RtMidi calls back on its own thread; the messages wait in a queue and are
// handed to `onMessage` in order by `livrer()`, which the owner runs on the
// user-interface thread whenever `reveil` is called (platform/qt/QtMidiIn.h).
// A handler is never re-entered, and while a spoken segment plays (the
// event hold) the messages wait for its end.
#pragma once
#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Devices.h"

namespace plat {

class PortsEntreeMidi;

// Short messages passed from the device thread to the user-interface thread.
class MidiInQueue {
 public:
  // Any thread. True when the queue was empty (the reader must be woken).
  bool push(int status, int data1, int data2);
  // The reader's thread: the oldest message, if any.
  bool pop(std::array<int, 3>& out);
  void clear();

 private:
  std::mutex m_;
  std::deque<std::array<int, 3>> q_;
};

class SystemMidiIn : public MidiInBackend {
 public:
  struct Options {
    bool alsa = true;
  };
  SystemMidiIn();
  explicit SystemMidiIn(Options options, EventHold* hold = nullptr);
  ~SystemMidiIn() override;

  int deviceCount() override;
  std::string deviceName(int device) override;
  int currentDevice() const override { return current_; }
  void setCurrentDevice(int device) override { current_ = device; }
  int state() const override { return state_; }
  bool open() override;
  bool start() override;
  void stop() override;
  void close() override;

  // Called from the device's thread when the queue becomes non-empty; the
  // owner then arranges for `livrer()` on the user-interface thread. Set it
  // before any port is opened.
  std::function<void()> reveil;
  // User-interface thread: hands the queued messages to `onMessage`, in
  // order. Called again while a handler runs (in a nested event loop), it
  // leaves the messages to the delivery under way; under the event hold it
  // leaves them queued and asks `reveil` again when the hold ends.
  void livrer();

 protected:
  // The device thread's entry: queues a message received while started.
  void recevoir(int status, int data1, int data2);
  // Closes the port and stops the device thread (derived destructors call it
  // before their own members go).
  void arreterPeripherique();
  std::atomic<int> state_{0};

 private:
  void probe();
  int portCount();

  Options options_;
  EventHold* hold_;
  bool enLivraison_ = false;  // a handler is running
  bool probed_ = false;
  std::unique_ptr<PortsEntreeMidi> in_;
  int current_ = 0;
  MidiInQueue queue_;
};

}  // namespace plat
