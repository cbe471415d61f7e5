#include "platform/SynthQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Devices.h"
#include "platform/FluidSynthCore.h"

namespace plat {

namespace {
// How fast the clock time of frame 0 may drift up to follow a sound card
// slower than the clock (parts of the time rendered).
constexpr double kDrift = 100e-6;
// A device that starts late (a sound server that takes its time to start
// the stream, half a second or more) or pauses makes every render after it
// later than the first: when all the renders of half a second of frames are
// later than frame 0's clock time says by over 5 ms, it moves up to the
// earliest of them. Without it the sound would lag that much for good.
constexpr double kWindowMs = 500;
constexpr double kRealignMs = 5;

// The nodes the pool holds from the start: a song's look-ahead and a chord
// or two fit without the pool growing.
constexpr int kNodesReserved = 256;
}  // namespace

SynthQueue::SynthQueue(FluidSynthCore& core, std::function<double()> now)
    : core_(core), now_(std::move(now)), msPerFrame_(1000.0 / core.sampleRate()) {
  for (int i = 0; i < kNodesReserved; ++i) queue_.emplace(0.0, 0u);
  queue_.clear();
}

void SynthQueue::schedule(uint32_t word, double dueMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace(dueMs, word);
}

void SynthQueue::now(uint32_t word) { schedule(word, now_()); }

void SynthQueue::cancelAfter(double dueMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The releases move to `dueMs`, after what is due then, in their order;
  // their nodes move with them.
  for (auto it = queue_.upper_bound(dueMs); it != queue_.end();) {
    auto node = queue_.extract(it++);
    if (!isRelease(node.mapped())) continue;
    node.key() = dueMs;
    queue_.insert(std::move(node));
  }
}

void SynthQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

size_t SynthQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

bool SynthQueue::startNext(double beforeMs, uint32_t& word, double& dueMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto first = queue_.begin();
  if (first == queue_.end() || !(first->first < beforeMs)) return false;
  dueMs = first->first;
  word = first->second;
  queue_.erase(first);
  core_.message(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0x7F),
                static_cast<int>((word >> 16) & 0x7F));
  return true;
}

double SynthQueue::frameMs(int64_t frame) const { return origin_ + static_cast<double>(frame) * msPerFrame_; }

void SynthQueue::render(float* left, float* right, int frames) {
  if (frames <= 0) return;
  const int64_t end = frames_ + frames;
  // The clock time of frame 0 if the frames rendered once this render is
  // done were due now: the smallest seen is kept.
  const double origin = now_() - static_cast<double>(end) * msPerFrame_;
  if (!originSet_) {
    origin_ = origin;
    originSet_ = true;
  } else {
    origin_ = std::min(origin_ + static_cast<double>(frames) * msPerFrame_ * kDrift, origin);
  }
  windowMin_ = std::min(windowMin_, origin);
  if (end >= windowEnd_) {
    if (windowMin_ > origin_ + kRealignMs) origin_ = windowMin_;
    windowMin_ = std::numeric_limits<double>::infinity();
    windowEnd_ = end + static_cast<int64_t>(kWindowMs / msPerFrame_);
  }
  for (int done = 0; done < frames;) {
    const int64_t block = frames_ + done;
    // Each message on the block whose start is nearest its due time.
    const double avant = frameMs(block + kBlock / 2);
    uint32_t w = 0;
    double due = 0;
    while (startNext(avant, w, due))
      if (onDelivered) onDelivered(w, due, frameMs(block));
    const int n = std::min(kBlock, frames - done);
    core_.render(left + done, right + done, n);
    done += n;
  }
  frames_ = end;
}

}  // namespace plat
