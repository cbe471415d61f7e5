// The program's MIDI outputs, from the sound module (platform/ModuleSon.h)
// loaded with dlopen(): on a worker once `prepareInBackground()` is called
// (after the window's first paint), or else at the first use. Every use of
// the devices waits for the worker. Without the module (missing, unreadable,
// of another version) it says so once on the standard error, lists no device
// and stays silent: the program then says it found no MIDI output.
#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/Devices.h"

namespace plat {

class SortieModuleSon : public MidiOutBackend {
 public:
  struct Options {
    // Where the module is looked for, in order; empty: dossiersModules().
    std::vector<std::filesystem::path> dossiers;
    bool builtinSynth = true;
    bool alsa = true;
    std::string soundfont;  // "" finds the system's General MIDI soundfont
  };
  SortieModuleSon();
  explicit SortieModuleSon(Options options);
  ~SortieModuleSon() override;

  // The clock the due times are read on (before the module is loaded).
  void setClock(const Clock* clock) { clock_ = clock; }
  // Loads the module and sets the built-in synthesizer up on a worker.
  void prepareInBackground();
  // Waits for the module: true when it answered.
  bool charge();
  // Why it did not (empty when it did).
  const std::string& erreur();

  int deviceCount() override;
  std::string deviceName(int device) override;
  int open(int device) override;
  int shortMessage(uint32_t word) override;
  int close() override;
  // Nothing is open before the module answered: these do not wait.
  bool isOpen() const override { return out_ && out_->isOpen(); }
  int lookAheadMs() const override { return out_ ? out_->lookAheadMs() : 0; }
  int scheduledMessage(uint32_t word, int64_t dueMs) override;
  void cancelAfter(int64_t dueMs) override;

  static constexpr int kBadDevice = 2, kInvalidHandle = 5;

 private:
  struct Resultat {
    std::unique_ptr<MidiOutBackend> sortie;
    std::string erreur;
  };
  Resultat charger() const;
  MidiOutBackend* sortie();

  Options options_;
  const Clock* clock_ = nullptr;
  std::future<Resultat> pending_;
  bool resolu_ = false;
  std::unique_ptr<MidiOutBackend> out_;
  std::string erreur_;
};

}  // namespace plat
