// The wave player of spoken names: the file is decoded once at open(), and a
// play sends a millisecond slice of it to the default audio output through
// Qt Multimedia, returning when the slice is over. While it waits, paint
// events go on, keys and clicks wait their turn, and the tick and MIDI input
// are held (`EventHold`) until the slice ends. No audio output: silence, no
// message.
#pragma once
#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Devices.h"
#include "platform/WavFile.h"

namespace plat {

// Where a slice is heard: the default audio output (or a stand-in).
class SliceOutput {
 public:
  virtual ~SliceOutput() = default;
  // Starts sending `length` bytes from `offset` of the file's data; false
  // when nothing can hear them (no audio output, a format it does not take).
  virtual bool start(const WavFile& wav, size_t offset, size_t length) = 0;
  // Asked while the player waits: true once the slice has been heard to its
  // end, or cannot go on.
  virtual bool over() = 0;
  virtual void stop() = 0;
};

// The default audio output of Qt Multimedia, from the voice module loaded at
// the first slice played (platform/qt/ModulesQt.h); silent without it.
std::unique_ptr<SliceOutput> defaultAudioOutput();

class QtWavePlayer : public WavePlayer {
 public:
  explicit QtWavePlayer(EventHold& hold, std::unique_ptr<SliceOutput> output = defaultAudioOutput())
      : hold_(hold), output_(std::move(output)) {}

  bool open(const std::string& path) override;
  bool isOpen() const override { return wav_.has_value(); }
  void play(int fromMs, int toMs) override;
  void close() override;

  // The completion notification: posted to the event loop after a play (one
  // at a time), never delivered while a slice is playing.
  std::function<void()> onDone;

 private:
  void notifyDone();
  void deliverDone();

  EventHold& hold_;
  std::unique_ptr<SliceOutput> output_;
  std::optional<WavFile> wav_;
  bool playing_ = false;
  bool donePosted_ = false;
  QObject context_;  // pending notifications die with the player
};

}  // namespace plat
