// A playback stream of our own on the PulseAudio server (PipeWire's too):
// the server asks for sound whenever its buffer drops by one period, and the
// stream's own thread renders exactly that much at once and hands it over.
// Unlike FluidSynth's PulseAudio driver (render a whole period, then a
// blocking write, with a second thread to wake it), a late wake-up costs
// only the time it was late, and the buffer stays full to within a period.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace plat {

class PulseStream {
 public:
  // Renders `frames` stereo frames into two buffers (the stream's thread,
  // which passes the stream itself: it may change the buffering from there,
  // while the stream is being opened or closed too).
  using Render = std::function<void(PulseStream& stream, float* left, float* right, int frames)>;

  // A stream playing `render` at `sampleRate`, the server keeping
  // `periodSize * periods` frames in hand (its latency) and asking for at
  // least `periodSize` at a time; null when no server answers. It never
  // starts a server.
  static std::unique_ptr<PulseStream> open(const std::string& name, int sampleRate, int periodSize, int periods,
                                           Render render);
  ~PulseStream();
  PulseStream(const PulseStream&) = delete;
  PulseStream& operator=(const PulseStream&) = delete;

  // Any thread: from the server's next request on, it keeps `periodSize *
  // periods` frames in hand and asks for at least `periodSize` at a time. A
  // smaller buffer takes effect once the server has played what it holds
  // beyond it; a larger one is filled at once.
  void setBuffering(int periodSize, int periods);
  // The times the server ran out of sound (its own count); any thread, the
  // stream's own included.
  int underflows() const { return underflows_.load(); }

  // For measurements: the stream as the server sees it.
  struct Measure {
    int64_t frames = 0;    // rendered and handed over so far
    double latencyMs = 0;  // until the last of them is heard
    double askedMs = 0;    // the latency asked of the server (the whole way)
    // The one it gave: its own buffer for the stream and the latency it
    // set its sink to for it (with an adjusted latency it may give more).
    double givenMs = 0;
  };
  // For measurements, from another thread than the stream's: asks the server
  // for its timing anew (between the updates libpulse asks for by itself,
  // up to 1.5 s apart, its latency drifts by a few ms a second on a busy
  // machine), then hands the measure over with the stream's thread held.
  void inspect(const std::function<void(const Measure&)>& f);
  // For measurements: the times the server stood still itself over 60 ms
  // (asking for far less sound than the time since it last asked: not its
  // client's fault).
  int serverStalls();

 private:
  PulseStream() = default;
  static void onWrite(pa_stream* s, size_t bytes, void* self);
  void write(size_t bytes);
  // The stream's thread: asks the server for the buffering wanted.
  void applyBuffering(uint64_t buffering);
  void shutdown();

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  Render render_;
  std::vector<float> left_, right_;
  int64_t frames_ = 0;  // rendered and handed over (after the first silence)
  bool started_ = false;
  // The buffering wanted and the one asked of the server (period size in
  // the high half, periods in the low one).
  std::atomic<uint64_t> wanted_{0};
  uint64_t applied_ = 0;
  bool resized_ = false;  // asked at the last request
  std::atomic<int> underflows_{0};
  int serverStalls_ = 0;
  int sampleRate_ = 0;
  double bufferMs_ = 0;
  std::chrono::steady_clock::time_point lastRequest_;
  bool priorityAsked_ = false;
};

}  // namespace plat
