// The voice module (libtrelludio_voix.so): the spoken names' slices on the
// default audio output through Qt Multimedia.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <memory>

#include "platform/qt/ModulesQt.h"

namespace plat {

namespace {

constexpr qint64 kLatencyMs = 60;   // what the device still holds when the sink has taken all
constexpr qint64 kMarginMs = 1000;  // how long past its length a slice may take at most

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

}  // namespace plat

extern "C" __attribute__((visibility("default"))) plat::SliceOutput* trelludio_voix_sortie(int version) {
  if (version != plat::kVersionModulesQt) return nullptr;
  return new plat::AudioSinkOutput;
}
