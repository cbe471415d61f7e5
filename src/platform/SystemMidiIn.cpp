/*
 * Carries MIDI input from the device thread to the user-interface thread and keeps the port's
 * state: 0 closed, 1 open, 2 started. The first listing or open() tries to load the sound module,
 * and open() gives the port a callback into recevoir(). That queues what arrives in state 2, and
 * livrer() empties the queue into onMessage. start() needs an earlier open().
 */
#include "platform/SystemMidiIn.h"

#include <cstdio>
#include <filesystem>

#include "platform/ChargeurModule.h"
#include "platform/ModuleSon.h"

namespace plat {

bool MidiInQueue::push(int status, int data1, int data2) {
  std::lock_guard<std::mutex> lock(m_);
  const bool wasEmpty = q_.empty();
  q_.push_back({status, data1, data2});
  return wasEmpty;
}

bool MidiInQueue::pop(std::array<int, 3>& out) {
  std::lock_guard<std::mutex> lock(m_);
  if (q_.empty()) return false;
  out = q_.front();
  q_.pop_front();
  return true;
}

void MidiInQueue::clear() {
  std::lock_guard<std::mutex> lock(m_);
  q_.clear();
}

SystemMidiIn::SystemMidiIn() : SystemMidiIn(Options{}) {}
SystemMidiIn::SystemMidiIn(Options options, EventHold* hold) : options_(options), hold_(hold) {}

SystemMidiIn::~SystemMidiIn() {
  arreterPeripherique();
  if (hold_) hold_->forget(this);
}

void SystemMidiIn::probe() {
  if (probed_) return;
  // Set before the attempt, so a failed one is not repeated: in_ stays null and portCount() gives
  // 0.
  probed_ = true;
  std::error_code ec;
  if (!options_.alsa || !std::filesystem::exists("/dev/snd/seq", ec)) return;
  // The ports are the sound module's; without it there are none.
  const ModuleCharge module = chargerModule(kFichierModuleSon, kEntreePortsEntree);
  if (!module.entree) {
    std::fprintf(stderr, "Trelludio: no sound module (%s): no MIDI input.\n", module.erreur.c_str());
    return;
  }
  in_.reset(reinterpret_cast<EntreePortsEntree>(module.entree)(kVersionModuleSon));
}

int SystemMidiIn::portCount() { return in_ ? in_->count() : 0; }

int SystemMidiIn::deviceCount() {
  probe();
  return portCount();
}

std::string SystemMidiIn::deviceName(int device) {
  probe();
  return in_ ? in_->name(device) : std::string();
}

bool SystemMidiIn::open() {
  probe();
  if (state_ > 0) return true;
  if (!in_ || current_ < 0 || current_ >= portCount()) return false;
  if (!in_->open(current_, [this](int status, int data1, int data2) { recevoir(status, data1, data2); })) return false;
  state_ = 1;
  return true;
}

bool SystemMidiIn::start() {
  if (state_ < 1) return false;
  state_ = 2;
  return true;
}

void SystemMidiIn::stop() {
  if (state_ == 2) state_ = 1;
}

void SystemMidiIn::close() {
  arreterPeripherique();
  // Comes after the device thread has ended; otherwise a late push could leave a message for the
  // next opening.
  queue_.clear();
}

void SystemMidiIn::arreterPeripherique() {
  if (in_ && state_ > 0) in_->close();  // joins the device thread
  state_ = 0;
}

void SystemMidiIn::recevoir(int status, int data1, int data2) {
  if (state_ != 2) return;
  // Three messages queued before a pop give one wake-up, which is enough because livrer() goes on
  // until the queue is empty.
  if (queue_.push(status, data1, data2) && reveil) reveil();
}

void SystemMidiIn::livrer() {
  if (enLivraison_) return;
  enLivraison_ = true;
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{enLivraison_};
  // One at a time, so that what arrives while a handler runs is still
  // delivered after it, in order.
  std::array<int, 3> m{};
  while (true) {
    // Asked before each pop, so a message held back keeps its place at the front.
    if (hold_ && hold_->held()) {
      hold_->resumeLater(this, reveil);
      return;
    }
    if (!queue_.pop(m)) return;
    // state_ is read again for each message: once a handler calls stop(), the rest are popped and
    // discarded.
    if (state_ == 2 && onMessage) onMessage(m[0], m[1], m[2]);
  }
}

}  // namespace plat
