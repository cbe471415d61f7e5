#include "platform/qt/QtWavePlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>

namespace plat {

namespace {
constexpr int kMarginMs = 1000;  // how long past its length a slice may take at most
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
    QTimer tail;  // after the data ran out, lets the device finish the slice
    tail.setSingleShot(true);
    QObject::connect(&tail, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
      if (state == QAudio::StoppedState) {
        loop.quit();
      } else if (state == QAudio::IdleState && !tail.isActive()) {
        tail.start(static_cast<int>(std::max<qint64>(0, lengthMs - clock.elapsed()) + 30));
      }
    });
    QTimer guard;  // never waits longer than the slice and a margin
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    clock.start();
    guard.start(static_cast<int>(lengthMs + kMarginMs));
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
