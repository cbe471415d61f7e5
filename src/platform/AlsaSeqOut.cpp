/*
 * Sends MIDI messages through ALSA's sequencer, either at once or at a due time kept by a kernel
 * queue. A packed MIDI word becomes a SeqEvent, which the device turns into an ALSA event for the
 * subscribers of its port. AlsaSeqOut::open finds the receiver in the port name, opens the device
 * and ties the caller's millisecond clock to the queue's time, so that later due times can be
 * converted. Scheduled words are also kept in `queued_`, ordered by due time, because a cancel or
 * the destructor empties the queue and must then send the releases among them again.
 */
#include "platform/AlsaSeqOut.h"

#include <alsa/asoundlib.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Devices.h"

namespace plat {

namespace {

// The whole text must be a non-negative decimal: "128" passes, "", "12a" and "-1" fail. `out` may
// have been written even on failure, so a caller uses it only after true.
bool number(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// libasound's sequencer: one client with one output port and one queue,
// opened non-blocking as RtMidi opens its own (a receiver that stops reading
// never holds the user-interface thread).
class AlsaSeqDevice : public SeqDevice {
 public:
  ~AlsaSeqDevice() override { close(); }

  bool open(SeqAddress to) override {
    close();
    // Without the device the library would only print its complaints.
    std::error_code ec;
    if (!std::filesystem::exists("/dev/snd/seq", ec)) return false;
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
      seq_ = nullptr;
      return false;
    }
    snd_seq_set_client_name(seq_, "Trelludio");
    // Room for what a stop sends in one go (a release per note held, the
    // pedals and all notes off on every channel) with the look-ahead's
    // notes still queued; the default is smaller. A refusal keeps it.
    snd_seq_set_client_pool_output(seq_, kPoolEvents);
    // The read and subscribe capabilities are what let the connection below carry this port's
    // events to the receiver.
    port_ = snd_seq_create_simple_port(seq_, "Trelludio Out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // Stays -1 when the port failed, so that the chain below stops at its first test and close()
    // frees only what exists.
    queue_ = port_ >= 0 ? snd_seq_alloc_named_queue(seq_, "Trelludio") : -1;
    // Starting the queue is itself an event in the output buffer; without the drain the queue
    // would not run and scheduled events would wait.
    const bool ok = queue_ >= 0 && snd_seq_connect_to(seq_, port_, to.client, to.port) >= 0 &&
                    snd_seq_start_queue(seq_, queue_, nullptr) >= 0 && snd_seq_drain_output(seq_) >= 0;
    if (!ok) close();
    return ok;
  }

  std::optional<SeqTime> queueTime() override {
    if (!seq_) return std::nullopt;
    snd_seq_queue_status_t* status = nullptr;
    snd_seq_queue_status_alloca(&status);
    if (snd_seq_get_queue_status(seq_, queue_, status) < 0) return std::nullopt;
    const snd_seq_real_time_t* t = snd_seq_queue_status_get_real_time(status);
    return SeqTime{t->tv_sec, t->tv_nsec};
  }

  // An event of type None counts as sent: there is nothing to retry. Direct delivery bypasses the
  // queue, so the event overtakes whatever is scheduled.
  bool sendNow(const SeqEvent& event) override {
    snd_seq_event_t ev;
    if (!fill(event, ev)) return true;
    snd_seq_ev_set_direct(&ev);
    return output(ev);
  }

  bool sendAt(const SeqEvent& event, SeqTime at) override {
    snd_seq_event_t ev;
    if (!fill(event, ev)) return true;
    snd_seq_real_time_t t{static_cast<unsigned>(at.sec), static_cast<unsigned>(at.nsec)};
    // The 0 makes the time absolute, counted from the queue's start; a time already past is
    // delivered at once.
    snd_seq_ev_schedule_real(&ev, queue_, 0, &t);
    return output(ev);
  }

  // Removes this client's pending events due at `from` or later, note-offs included, so the caller
  // has to send again the releases it still needs.
  bool removeFrom(SeqTime from) override {
    if (!seq_) return false;
    snd_seq_remove_events_t* remove = nullptr;
    snd_seq_remove_events_alloca(&remove);
    snd_seq_remove_events_set_condition(remove, SND_SEQ_REMOVE_OUTPUT | SND_SEQ_REMOVE_TIME_AFTER);
    snd_seq_remove_events_set_queue(remove, queue_);
    snd_seq_timestamp_t t{};
    t.time.tv_sec = static_cast<unsigned>(from.sec);
    t.time.tv_nsec = static_cast<unsigned>(from.nsec);
    snd_seq_remove_events_set_time(remove, &t);
    return snd_seq_remove_events(seq_, remove) >= 0;
  }

  // Can be called repeatedly and on a half-opened device: the null handle ends a second call, and
  // -1 marks a port or queue never made.
  void close() override {
    if (!seq_) return;
    if (queue_ >= 0) {
      // What is still queued goes with the queue: nothing sounds after.
      snd_seq_drop_output(seq_);
      // The stop is only buffered, so it is drained before the queue it names is freed.
      snd_seq_stop_queue(seq_, queue_, nullptr);
      snd_seq_drain_output(seq_);
      snd_seq_free_queue(seq_, queue_);
    }
    if (port_ >= 0) snd_seq_delete_simple_port(seq_, port_);
    snd_seq_close(seq_);
    seq_ = nullptr;
    port_ = queue_ = -1;
  }

 private:
  // Clears the event first, so the caller sets direct delivery or a due time afterwards. False
  // means there is no event to send.
  bool fill(const SeqEvent& e, snd_seq_event_t& ev) const {
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, port_);
    snd_seq_ev_set_subs(&ev);
    const auto ch = static_cast<unsigned char>(e.channel);
    switch (e.type) {
      case SeqEvent::Type::None: return false;
      case SeqEvent::Type::NoteOn: snd_seq_ev_set_noteon(&ev, ch, e.note, e.velocity); break;
      case SeqEvent::Type::NoteOff: snd_seq_ev_set_noteoff(&ev, ch, e.note, e.velocity); break;
      case SeqEvent::Type::KeyPressure: snd_seq_ev_set_keypress(&ev, ch, e.note, e.velocity); break;
      case SeqEvent::Type::Controller: snd_seq_ev_set_controller(&ev, ch, e.param, e.value); break;
      case SeqEvent::Type::Program: snd_seq_ev_set_pgmchange(&ev, ch, e.value); break;
      case SeqEvent::Type::ChannelPressure: snd_seq_ev_set_chanpress(&ev, ch, e.value); break;
      case SeqEvent::Type::PitchBend: snd_seq_ev_set_pitchbend(&ev, ch, e.value); break;
      case SeqEvent::Type::TuneRequest: ev.type = SND_SEQ_EVENT_TUNE_REQUEST; break;
      case SeqEvent::Type::Clock: ev.type = SND_SEQ_EVENT_CLOCK; break;
      case SeqEvent::Type::Start: ev.type = SND_SEQ_EVENT_START; break;
      case SeqEvent::Type::Continue: ev.type = SND_SEQ_EVENT_CONTINUE; break;
      case SeqEvent::Type::Stop: ev.type = SND_SEQ_EVENT_STOP; break;
      case SeqEvent::Type::Sensing: ev.type = SND_SEQ_EVENT_SENSING; break;
      case SeqEvent::Type::Reset: ev.type = SND_SEQ_EVENT_RESET; break;
    }
    return true;
  }

  // Each event is drained at once, so the buffer holds nothing from earlier calls. In non-blocking
  // mode a full pool gives an error here instead of a wait. The drop on failure touches only the
  // library's buffer, not events already in the kernel queue.
  bool output(snd_seq_event_t& ev) {
    if (!seq_) return false;
    if (snd_seq_event_output(seq_, &ev) >= 0 && snd_seq_drain_output(seq_) >= 0) return true;
    // Refused (the sequencer's pool full): what did not leave is dropped,
    // so that the caller's second try does not send it twice.
    snd_seq_drop_output_buffer(seq_);
    return false;
  }

  static constexpr size_t kPoolEvents = 1000;

  snd_seq_t* seq_ = nullptr;
  int port_ = -1;
  int queue_ = -1;
};

}  // namespace

// Reads the address from the last word of the name: "Synth out 128:0" gives client 128, port 0. A
// name ending in a space, or without a colon in that word, gives nothing.
std::optional<SeqAddress> seqAddressOfPortName(const std::string& name) {
  const size_t space = name.rfind(' ');
  const std::string_view last = std::string_view(name).substr(space == std::string::npos ? 0 : space + 1);
  const size_t colon = last.find(':');
  SeqAddress a;
  if (colon == std::string_view::npos || !number(last.substr(0, colon), a.client) ||
      !number(last.substr(colon + 1), a.port))
    return std::nullopt;
  return a;
}

// The status is in the low byte, the data bytes above it: 0x643C90 is status 0x90, note 60,
// velocity 100, channel 0. A word without a status byte, or with a system message not listed
// below, returns the event as default-built.
SeqEvent seqEventFor(uint32_t word) {
  const int status = static_cast<int>(word & 0xFF);
  const int d1 = static_cast<int>((word >> 8) & 0x7F);
  const int d2 = static_cast<int>((word >> 16) & 0x7F);
  SeqEvent e;
  if (status < 0x80) return e;
  e.channel = status & 0x0F;
  using T = SeqEvent::Type;
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
      e.type = (status & 0xF0) == 0x80 ? T::NoteOff : (status & 0xF0) == 0x90 ? T::NoteOn : T::KeyPressure;
      e.note = d1;
      e.velocity = d2;
      break;
    case 0xB0:
      e.type = T::Controller;
      e.param = d1;
      e.value = d2;
      break;
    case 0xC0:
    case 0xD0:
      e.type = (status & 0xF0) == 0xC0 ? T::Program : T::ChannelPressure;
      e.value = d1;
      break;
    case 0xE0:
      e.type = T::PitchBend;
      // Two 7-bit halves, low one first, centred on zero: d1 = 0 and d2 = 64 give 8192 - 8192 = 0;
      // the range is -8192 to 8191.
      e.value = (d2 << 7 | d1) - 8192;
      break;
    default: {
      // System messages of one byte; the others carry data of their own.
      e.channel = 0;
      switch (status) {
        case 0xF6: e.type = T::TuneRequest; break;
        case 0xF8: e.type = T::Clock; break;
        case 0xFA: e.type = T::Start; break;
        case 0xFB: e.type = T::Continue; break;
        case 0xFC: e.type = T::Stop; break;
        case 0xFE: e.type = T::Sensing; break;
        case 0xFF: e.type = T::Reset; break;
        default: break;
      }
    }
  }
  return e;
}

SeqTime SeqClock::at(double clockMs) const {
  const double ms = clockMs - originMs_;
  // Written as a negation so that NaN, too, gives the default time, like any moment at or before
  // the origin. Otherwise 1500.25 ms becomes 1 s and 500,250,000 ns.
  if (!(ms > 0)) return {};
  const auto ns = static_cast<int64_t>(std::llround(ms * 1e6));
  return {ns / 1'000'000'000, ns % 1'000'000'000};
}

std::unique_ptr<SeqDevice> alsaSeqDevice() { return std::make_unique<AlsaSeqDevice>(); }

std::unique_ptr<AlsaSeqOut> AlsaSeqOut::open(const std::string& portName, std::function<double()> now,
                                             std::unique_ptr<SeqDevice> device) {
  const std::optional<SeqAddress> to = seqAddressOfPortName(portName);
  if (!to || !device || !device->open(*to)) return nullptr;
  std::unique_ptr<AlsaSeqOut> out(new AlsaSeqOut);
  // Clock and device are both in place before the queue is asked its time: the early return below
  // destroys `out`, and the destructor calls now_() once it has a device.
  out->now_ = std::move(now);
  out->device_ = std::move(device);
  const std::optional<SeqTime> queueNow = out->device_->queueTime();
  if (!queueNow) return nullptr;  // the device closes with it
  out->clock_.sync(out->now_(), *queueNow);
  return out;
}

AlsaSeqOut::~AlsaSeqOut() {
  if (!device_) return;
  // The queue goes with our client: what it still holds is removed, and
  // the releases among it leave at once, so that no note is left hanging.
  device_->removeFrom({});
  // Starts kLateMs back because a release just due may still have been waiting when it was
  // removed; one that had already left is sent twice.
  const auto first = queued_.lower_bound(now_() - kLateMs);
  for (auto it = first; it != queued_.end(); ++it)
    if (isRelease(it->second)) device_->sendNow(seqEventFor(it->second));
  device_->close();
}

bool AlsaSeqOut::message(uint32_t word) { return device_->sendNow(seqEventFor(word)); }

bool AlsaSeqOut::schedule(uint32_t word, double dueMs) {
  // What was due long enough ago has left the queue.
  queued_.erase(queued_.begin(), queued_.lower_bound(now_() - kLateMs));
  const SeqEvent event = seqEventFor(word);
  // Tested here although sendAt would accept it too, so that a word that sends nothing is not
  // recorded in `queued_`.
  if (event.type == SeqEvent::Type::None) return true;
  if (!device_->sendAt(event, clock_.at(dueMs))) return false;
  // Recorded only once the device has accepted it, so a refused word is not released later by a
  // cancel.
  queued_.emplace(dueMs, word);
  return true;
}

// A cut still ahead is used as it is: due 500 at time 480 gives 500. One at or before now moves
// back by kLateMs, to catch events already due but not yet gone.
double AlsaSeqOut::cancelFromMs(double dueMs, double nowMs) { return dueMs > nowMs ? dueMs : dueMs - kLateMs; }

void AlsaSeqOut::cancelAfter(double dueMs) {
  const double now = now_();
  queued_.erase(queued_.begin(), queued_.lower_bound(now - kLateMs));
  const double from = cancelFromMs(dueMs, now);
  // Strictly after `from`: what is due on it stays, as in the built-in
  // synthesizer's queue.
  SeqTime cut = clock_.at(from);
  // removeFrom includes its own time, hence one nanosecond more, with a carry: 2 s 999,999,999 ns
  // becomes 3 s 0 ns.
  if (++cut.nsec == 1'000'000'000) {
    ++cut.sec;
    cut.nsec = 0;
  }
  device_->removeFrom(cut);
  // upper_bound keeps entries due exactly on `from`, matching the cut made in the device's queue.
  const auto first = queued_.upper_bound(from);
  std::vector<uint32_t> releases;
  for (auto it = first; it != queued_.end(); ++it)
    if (isRelease(it->second)) releases.push_back(it->second);
  queued_.erase(first, queued_.end());
  // Done last, from a copy: schedule() changes `queued_`, and with a late cut the new entries at
  // `dueMs` would fall in the range just erased. Notes begun before the cut thus end at `dueMs`.
  for (uint32_t w : releases) schedule(w, dueMs);
}

}  // namespace plat
