#include "platform/PulseStream.h"

#include <pthread.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <sched.h>

#include <algorithm>
#include <chrono>

namespace plat {

namespace {

constexpr size_t kFrameBytes = 2 * sizeof(float);
// A wait between two requests of the server that counts as its standing still.
constexpr double kStallMs = 60;

void signalLoop(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

uint64_t buffering(int periodSize, int periods) {
  return static_cast<uint64_t>(periodSize) << 32 | static_cast<uint32_t>(periods);
}

// What the server is asked for: `tlength` the whole way to the speaker
// (with PA_STREAM_ADJUST_LATENCY the server sizes its own buffer to fit).
pa_buffer_attr attributes(uint64_t buffering) {
  const uint32_t period = static_cast<uint32_t>(buffering >> 32) * kFrameBytes;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = period * static_cast<uint32_t>(buffering & 0xFFFFFFFF);
  attr.prebuf = static_cast<uint32_t>(-1);  // starts once full
  attr.minreq = period;
  attr.fragsize = static_cast<uint32_t>(-1);
  return attr;
}

}  // namespace

std::unique_ptr<PulseStream> PulseStream::open(const std::string& name, int sampleRate, int periodSize,
                                               int periods, Render render) {
  if (sampleRate <= 0 || periodSize <= 0 || periods <= 0 || !render) return nullptr;
  std::unique_ptr<PulseStream> p(new PulseStream);
  p->render_ = std::move(render);
  p->loop_ = pa_threaded_mainloop_new();
  if (!p->loop_) return nullptr;
  p->context_ = pa_context_new(pa_threaded_mainloop_get_api(p->loop_), name.c_str());
  if (!p->context_) return nullptr;
  pa_context_set_state_callback(
      p->context_, [](pa_context*, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); }, p->loop_);
  if (pa_context_connect(p->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return nullptr;

  pa_threaded_mainloop_lock(p->loop_);
  // Unlocked on every way out; the destructor stops the thread.
  struct Unlock {
    pa_threaded_mainloop* loop;
    ~Unlock() { pa_threaded_mainloop_unlock(loop); }
  } unlock{p->loop_};
  if (pa_threaded_mainloop_start(p->loop_) < 0) return nullptr;
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(p->context_);
    if (state == PA_CONTEXT_READY) break;
    if (!PA_CONTEXT_IS_GOOD(state)) return nullptr;
    pa_threaded_mainloop_wait(p->loop_);
  }

  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(sampleRate), 2};
  p->stream_ = pa_stream_new(p->context_, "Synthesizer", &spec, nullptr);
  if (!p->stream_) return nullptr;
  p->applied_ = buffering(periodSize, periods);
  p->wanted_ = p->applied_;
  const pa_buffer_attr attr = attributes(p->applied_);
  const size_t most = static_cast<size_t>(periodSize) * static_cast<size_t>(periods);
  p->sampleRate_ = sampleRate;
  p->bufferMs_ = static_cast<double>(most) * 1000.0 / sampleRate;
  p->left_.resize(most);
  p->right_.resize(most);
  pa_stream_set_state_callback(
      p->stream_, [](pa_stream*, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); }, p->loop_);
  pa_stream_set_write_callback(p->stream_, &PulseStream::onWrite, p.get());
  pa_stream_set_underflow_callback(
      p->stream_, [](pa_stream*, void* self) { ++static_cast<PulseStream*>(self)->underflows_; }, p.get());
  // The latency asked is the whole way to the speaker: the server sizes its
  // own buffer to fit.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                    PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_playback(p->stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) return nullptr;
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(p->stream_);
    if (state == PA_STREAM_READY) break;
    if (!PA_STREAM_IS_GOOD(state)) return nullptr;
    pa_threaded_mainloop_wait(p->loop_);
  }
  return p;
}

PulseStream::~PulseStream() { shutdown(); }

void PulseStream::shutdown() {
  if (!loop_) return;
  pa_threaded_mainloop_lock(loop_);
  if (stream_) {
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  pa_threaded_mainloop_unlock(loop_);
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
}

void PulseStream::onWrite(pa_stream*, size_t bytes, void* self) { static_cast<PulseStream*>(self)->write(bytes); }

void PulseStream::setBuffering(int periodSize, int periods) {
  if (periodSize > 0 && periods > 0) wanted_ = buffering(periodSize, periods);
}

void PulseStream::applyBuffering(uint64_t wanted) {
  applied_ = wanted;
  const pa_buffer_attr attr = attributes(wanted);
  bufferMs_ = static_cast<double>(attr.tlength / kFrameBytes) * 1000.0 / sampleRate_;
  if (pa_operation* o = pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr)) pa_operation_unref(o);
}

void PulseStream::write(size_t bytes) {
  // The server asks for what it played since it last asked: far less than
  // the time since (and less than its buffer) means it stood still itself.
  const auto now = std::chrono::steady_clock::now();
  // (After a change of buffering it waits for what it holds to play.)
  if (started_ && !resized_) {
    const double since = std::chrono::duration<double, std::milli>(now - lastRequest_).count();
    const double asked = static_cast<double>(bytes / kFrameBytes) * 1000.0 / sampleRate_;
    if (since > kStallMs && asked < since / 2 && asked < 0.75 * bufferMs_) ++serverStalls_;
  }
  lastRequest_ = now;
  resized_ = false;
  if (const uint64_t wanted = wanted_.load(); wanted != applied_) {
    applyBuffering(wanted);
    resized_ = true;
  }
  if (!priorityAsked_) {
    // Where the user may (a desktop's audio group), the stream's thread runs
    // ahead of ordinary work; elsewhere this fails and nothing changes.
    priorityAsked_ = true;
    sched_param param{};
    param.sched_priority = std::min(10, sched_get_priority_max(SCHED_FIFO));
    pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
  }
  while (bytes >= kFrameBytes) {
    void* data = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data) return;
    const size_t frames = std::min(size, bytes) / kFrameBytes;
    if (frames == 0) {
      pa_stream_cancel_write(stream_);
      return;
    }
    if (!started_) {
      // The first request fills the server's buffer before it plays: with
      // silence, so that the renders start once the server takes sound at
      // its pace (PulseAudio's null sink waits over half a second first).
      std::fill_n(static_cast<float*>(data), 2 * frames, 0.0f);
      if (pa_stream_write(stream_, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
      bytes -= frames * kFrameBytes;
      if (bytes < kFrameBytes) started_ = true;
      continue;
    }
    if (left_.size() < frames) {
      left_.resize(frames);
      right_.resize(frames);
    }
    render_(*this, left_.data(), right_.data(), static_cast<int>(frames));
    float* out = static_cast<float*>(data);
    for (size_t i = 0; i < frames; ++i) {
      out[2 * i] = left_[i];
      out[2 * i + 1] = right_[i];
    }
    if (pa_stream_write(stream_, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    frames_ += static_cast<int64_t>(frames);
    bytes -= frames * kFrameBytes;
  }
}

void PulseStream::inspect(const std::function<void(const Measure&)>& f) {
  pa_threaded_mainloop_lock(loop_);
  auto answered = [](pa_stream*, int, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); };
  if (pa_operation* o = pa_stream_update_timing_info(stream_, answered, loop_)) {
    // (A stream that fails meanwhile signals too: its state callback.)
    while (pa_operation_get_state(o) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
    pa_operation_unref(o);
  }
  Measure m;
  m.frames = frames_;
  pa_usec_t usec = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream_, &usec, &negative) == 0)
    m.latencyMs = (negative ? -1.0 : 1.0) * static_cast<double>(usec) / 1000.0;
  m.askedMs = bufferMs_;
  if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_))
    m.givenMs = static_cast<double>(attr->tlength / kFrameBytes) * 1000.0 / sampleRate_;
  if (const pa_timing_info* timing = pa_stream_get_timing_info(stream_))
    m.givenMs += static_cast<double>(timing->configured_sink_usec) / 1000.0;
  f(m);
  pa_threaded_mainloop_unlock(loop_);
}

int PulseStream::serverStalls() {
  pa_threaded_mainloop_lock(loop_);
  const int n = serverStalls_;
  pa_threaded_mainloop_unlock(loop_);
  return n;
}

}  // namespace plat
