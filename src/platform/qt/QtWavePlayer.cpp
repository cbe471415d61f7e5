#include "platform/qt/QtWavePlayer.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "platform/ChargeurModule.h"
#include "platform/qt/ModulesQt.h"

namespace plat {

namespace {

constexpr int kPollMs = 10;

// The audio output of the voice module, loaded at the first slice played.
// Without the module the names are silent (said once on the standard error).
class SortieModuleVoix : public SliceOutput {
 public:
  bool start(const WavFile& wav, size_t offset, size_t length) override {
    if (!out_) out_ = creer();
    return out_ && out_->start(wav, offset, length);
  }
  bool over() override { return !out_ || out_->over(); }
  void stop() override {
    if (out_) out_->stop();
  }

 private:
  static std::unique_ptr<SliceOutput> creer() {
    static const ModuleCharge module = [] {
      ModuleCharge m = chargerModule(kFichierModuleVoix, kEntreeModuleVoix);
      if (!m.entree)
        std::fprintf(stderr, "Trelludio: no voice module (%s): the names are not spoken.\n", m.erreur.c_str());
      return m;
    }();
    if (!module.entree) return nullptr;
    return std::unique_ptr<SliceOutput>(reinterpret_cast<EntreeModuleVoix>(module.entree)(kVersionModulesQt));
  }
  std::unique_ptr<SliceOutput> out_;
};

}  // namespace

std::unique_ptr<SliceOutput> defaultAudioOutput() { return std::make_unique<SortieModuleVoix>(); }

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
