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
}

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

  QAudioFormat format;
  format.setSampleRate(wav_->sampleRate);
  format.setChannelCount(wav_->channels);
  format.setSampleFormat(wav_->bitsPerSample == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (!device.isNull() && device.isFormatSupported(format)) {
    playing_ = true;
    const qint64 lengthMs = static_cast<qint64>(length / static_cast<size_t>(wav_->frameBytes())) * 1000 /
                            wav_->sampleRate;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(wav_->data.data() + offset),
                                               static_cast<qsizetype>(length));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(device, format);
    QEventLoop loop;
    QElapsedTimer clock;
    // The slice is over once the sink has taken all of it and the time it
    // lasts has passed (plus the device's latency); the sink's idle state
    // alone is not reported reliably.
    bool drained = false;
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
      if (state == QAudio::IdleState) drained = true;
      if (state == QAudio::StoppedState) loop.quit();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      drained = drained || buffer.atEnd();
      if ((drained && clock.elapsed() >= lengthMs + kLatencyMs) || clock.elapsed() >= lengthMs + kMarginMs)
        loop.quit();
    });
    clock.start();
    poll.start(10);
    sink.start(&buffer);
    if (sink.error() == QAudio::NoError && sink.state() != QAudio::StoppedState)
      loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(&sink, nullptr, &loop, nullptr);
    sink.stop();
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
