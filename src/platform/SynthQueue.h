// The built-in synthesizer's queue of timed messages. The user-interface
// thread hands each message over with its due time on the application's
// clock (a little ahead of it); the audio thread renders in 64-frame blocks
// and starts each message on the block nearest its due time, so that a note
// sounds on time however late the user-interface thread woke up.
//
// Clock and samples: at each render the frames already rendered are ahead of
// the clock by what the audio device buffers. The queue keeps the smallest
// (clock at render - rendered frames' time) seen so far as the clock time of
// frame 0: with it a message handed over before its due time always maps to
// a frame not yet rendered, and every onset keeps its distance to the others.
// A device that starts or resumes late moves it up (see SynthQueue.cpp).
// The sound is heard a constant output latency after the frame it is put on,
// the same for the messages sent at once (echo of the keyboard, auditions).
//
// Every message stays in the queue until the block that starts it: the audio
// thread takes them one at a time, under the lock, and hands each to the
// synthesizer before it lets go of it. A stop or a clear, from any thread or
// from inside a render, thus sees every message not yet started, and a
// message handed over later for the same due time leaves after the ones
// already there. The lock is held for one message at a time, and the
// queue's nodes come from a pool of its own, so that a render neither waits
// long for another thread nor allocates once the pool has grown to the
// largest queue seen.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory_resource>
#include <mutex>

namespace plat {

class FluidSynthCore;

class SynthQueue {
 public:
  // `now` gives the application's clock in milliseconds (from any thread).
  SynthQueue(FluidSynthCore& core, std::function<double()> now);

  // Any thread. A message to start on its due time; one already due starts
  // on the next block rendered.
  void schedule(uint32_t word, double dueMs);
  // Any thread. A message to start on the next block rendered.
  void now(uint32_t word);
  // Any thread. The messages due after `dueMs` that start something are
  // dropped; the releases are moved to `dueMs`.
  void cancelAfter(double dueMs);
  // Any thread. Drops everything queued: nothing queued before the call
  // reaches the synthesizer after it returns.
  void clear();
  size_t pending() const;

  // The audio thread: renders `frames` stereo frames, starting the messages
  // due. Called with the clock read at the start of the render.
  void render(float* left, float* right, int frames);

  // The clock time of a frame (as the queue maps them; valid after the first
  // render).
  double frameMs(int64_t frame) const;

  // The audio thread, for measurements: each message as it reaches the
  // synthesizer, with its due time and the clock time of the block that
  // starts it. Set before the audio runs. It runs without the lock: it may
  // call the queue.
  std::function<void(uint32_t word, double dueMs, double atMs)> onDelivered;

  static constexpr int kBlock = 64;

 private:
  FluidSynthCore& core_;
  std::function<double()> now_;
  // Takes the first message due before `beforeMs` out of the queue and
  // hands it to the synthesizer, under the lock; false when there is none.
  bool startNext(double beforeMs, uint32_t& word, double& dueMs);

  mutable std::mutex mutex_;
  // Where the queue's nodes come from and go back to (under the lock).
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::multimap<double, uint32_t> queue_{&pool_};  // by due time, in the order handed over
  int64_t frames_ = 0;                                  // frames rendered so far
  double origin_ = 0;                                   // clock time of frame 0
  bool originSet_ = false;
  // The earliest clock time of frame 0 the renders of the current window
  // gave, and the frame that ends the window.
  double windowMin_ = std::numeric_limits<double>::infinity();
  int64_t windowEnd_ = 0;
  double msPerFrame_;
};

}  // namespace plat
