#include "platform/SystemMidiIn.h"

#include <rtmidi/RtMidi.h>

#include <filesystem>
#include <vector>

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
  probed_ = true;
  std::error_code ec;
  if (!options_.alsa || !std::filesystem::exists("/dev/snd/seq", ec)) return;
  try {
    in_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "Trelludio");
    // Errors are answered by return values, never by exceptions.
    in_->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
  } catch (const std::exception&) {
    in_.reset();
  }
}

int SystemMidiIn::portCount() {
  if (!in_) return 0;
  try {
    return static_cast<int>(in_->getPortCount());
  } catch (const std::exception&) {
    return 0;
  }
}

int SystemMidiIn::deviceCount() {
  probe();
  return portCount();
}

std::string SystemMidiIn::deviceName(int device) {
  probe();
  if (device < 0 || device >= portCount()) return {};
  try {
    return in_->getPortName(static_cast<unsigned>(device));
  } catch (const std::exception&) {
    return {};
  }
}

bool SystemMidiIn::open() {
  probe();
  if (state_ > 0) return true;
  if (current_ < 0 || current_ >= portCount()) return false;
  try {
    in_->setCallback(
        [](double, std::vector<unsigned char>* msg, void* self) {
          if (!msg || msg->empty()) return;
          const std::vector<unsigned char>& m = *msg;
          if (m[0] < 0x80 || m[0] >= 0xF0) return;  // short channel messages only
          static_cast<SystemMidiIn*>(self)->recevoir(m[0], m.size() > 1 ? m[1] : 0, m.size() > 2 ? m[2] : 0);
        },
        this);
    in_->openPort(static_cast<unsigned>(current_), "Trelludio In");
    if (!in_->isPortOpen()) {
      in_->cancelCallback();
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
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
  queue_.clear();
}

void SystemMidiIn::arreterPeripherique() {
  if (in_ && state_ > 0) {
    try {
      in_->closePort();  // joins the device thread
      in_->cancelCallback();
    } catch (const std::exception&) {
    }
  }
  state_ = 0;
}

void SystemMidiIn::recevoir(int status, int data1, int data2) {
  if (state_ != 2) return;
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
    if (hold_ && hold_->held()) {
      hold_->resumeLater(this, reveil);
      return;
    }
    if (!queue_.pop(m)) return;
    if (state_ == 2 && onMessage) onMessage(m[0], m[1], m[2]);
  }
}

}  // namespace plat
