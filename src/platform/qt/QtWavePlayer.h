// The wave player of spoken names: the file is decoded once at open(), and a
// play sends a millisecond slice of it to the default audio output through
// Qt Multimedia, returning when the slice is over. While it waits, paint and
// timer events go on but keys and clicks wait their turn. No audio output:
// silence, no message.
#pragma once
#include <QObject>
#include <functional>
#include <optional>

#include "platform/Devices.h"
#include "platform/WavFile.h"

namespace plat {

class QtWavePlayer : public WavePlayer {
 public:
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

  std::optional<WavFile> wav_;
  bool playing_ = false;
  bool donePosted_ = false;
  QObject context_;  // pending notifications die with the player
};

}  // namespace plat
