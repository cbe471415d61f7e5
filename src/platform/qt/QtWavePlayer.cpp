#include "platform/qt/QtWavePlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace plat {

namespace {

constexpr qint64 kLatencyMs = 60;   // what the device still holds when the sink has taken all
constexpr qint64 kMarginMs = 1000;  // how long past its length a slice may take at most
constexpr int kPollMs = 10;

class AudioSinkOutput : public SliceOutput {
 public:
  bool start(const WavFile& wav, size_t offset, size_t length) override {
    QAudioFormat format;
    format.setSampleRate(wav.sampleRate);
    format.setChannelCount(wav.channels);
    format.setSampleFormat(wav.bitsPerSample == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format)) return false;
    lengthMs_ = static_cast<qint64>(length / static_cast<size_t>(wav.frameBytes())) * 1000 / wav.sampleRate;
    bytes_ = QByteArray::fromRawData(reinterpret_cast<const char*>(wav.data.data() + offset),
                                     static_cast<qsizetype>(length));
    buffer_ = std::make_unique<QBuffer>(&bytes_);
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    drained_ = false;
    stopped_ = false;
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this](QAudio::State state) {
      if (state == QAudio::IdleState) drained_ = true;
      if (state == QAudio::StoppedState) stopped_ = true;
    });
    clock_.start();
    sink_->start(buffer_.get());
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) stopped_ = true;
    return true;
  }
  // The slice is over once the sink has taken all of it and the time it
  // lasts has passed (plus the device's latency); the sink's idle state
  // alone is not reported reliably.
  bool over() override {
    drained_ = drained_ || buffer_->atEnd();
    const qint64 elapsed = clock_.elapsed();
    return stopped_ || (drained_ && elapsed >= lengthMs_ + kLatencyMs) || elapsed >= lengthMs_ + kMarginMs;
  }
  void stop() override {
    if (!sink_) return;
    QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
    sink_->stop();
    sink_.reset();
    buffer_.reset();
  }

 private:
  QByteArray bytes_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QAudioSink> sink_;
  QElapsedTimer clock_;
  qint64 lengthMs_ = 0;
  bool drained_ = false;
  bool stopped_ = false;
};

}  // namespace

std::unique_ptr<SliceOutput> defaultAudioOutput() { return std::make_unique<AudioSinkOutput>(); }

bool QtWavePlayer::open(const std::string& path) {
  close();
  wav_ = readWavFile(path);
  return wav_.has_value();
}

void QtWavePlayer::close() { wav_.reset(); }

void QtWavePlayer::play(int fromMs, int toMs) {
  if (!wav_ || playing_) return;
  const auto [offset, length] = wav_->sliceBytes(fromMs, toMs);
  if (length == 0) return;

  if (output_ && output_->start(*wav_, offset, length)) {
    playing_ = true;
    {
      // The program's own events wait until the slice is over.
      EventHold::Scope held(hold_);
      QEventLoop loop;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (output_->over()) loop.quit();
      });
      poll.start(kPollMs);
      if (!output_->over()) loop.exec(QEventLoop::ExcludeUserInputEvents);
      output_->stop();
    }
    playing_ = false;
  }
  notifyDone();
}

void QtWavePlayer::notifyDone() {
  if (!onDone || donePosted_) return;
  donePosted_ = true;
  QTimer::singleShot(0, &context_, [this] { deliverDone(); });
}

void QtWavePlayer::deliverDone() {
  donePosted_ = false;
  if (playing_) return;  // inside another slice's wait: that slice notifies again
  if (onDone) onDone();
}

}  // namespace plat
