/*
 * Forwards MIDI output calls to a backend created by a dynamically loaded module. The load runs on
 * a worker or inside the first call that needs it; either way charger() builds the result and
 * sortie() moves it into out_ and erreur_. Device queries and open() go through sortie() and may
 * block, while messages, cancelling and close() look only at out_. The clock has to be set before
 * loading starts, because charger() passes its pointer on.
 */
#include "platform/SortieModuleSon.h"

#include <cstdio>

#include "platform/ChargeurModule.h"
#include "platform/ModuleSon.h"

namespace plat {

SortieModuleSon::SortieModuleSon() : SortieModuleSon(Options{}) {}
SortieModuleSon::SortieModuleSon(Options options) : options_(std::move(options)) {
  if (options_.dossiers.empty()) options_.dossiers = dossiersModules();
}

SortieModuleSon::~SortieModuleSon() {
  if (out_) out_->close();
  // A load still running on its worker finishes before this goes; the
  // module stays loaded to the end of the process.
  if (pending_.valid()) pending_.wait();
}

// May run on the worker, so it changes no member: the backend or the reason for its absence
// travels back in the result.
SortieModuleSon::Resultat SortieModuleSon::charger() const {
  Resultat r;
  ModuleCharge m = chargerModule(kFichierModuleSon, kEntreeModuleSon, options_.dossiers);
  if (!m.entree) {
    r.erreur = m.erreur;
    return r;
  }
  OptionsModuleSon o;
  o.clock = clock_;
  o.builtinSynth = options_.builtinSynth;
  o.alsa = options_.alsa;
  o.soundfont = options_.soundfont.c_str();
  r.sortie.reset(reinterpret_cast<EntreeModuleSon>(m.entree)(&o));
  if (!r.sortie) r.erreur = std::string(kFichierModuleSon) + ": another version";
  return r;
}

void SortieModuleSon::prepareInBackground() {
  // Taking the result leaves pending_ invalid, so resolu_ is also needed to keep a late call from
  // loading again.
  if (resolu_ || pending_.valid()) return;
  pending_ = std::async(std::launch::async, [this] { return charger(); });
}

MidiOutBackend* SortieModuleSon::sortie() {
  if (!resolu_) {
    // Set before the outcome is known, so a failure is final: later calls return null without
    // another attempt or message.
    resolu_ = true;
    Resultat r = pending_.valid() ? pending_.get() : charger();
    out_ = std::move(r.sortie);
    erreur_ = std::move(r.erreur);
    if (!out_)
      std::fprintf(stderr, "Trelludio: no sound module (%s): no built-in synthesizer, no MIDI output.\n",
                   erreur_.c_str());
  }
  return out_.get();
}

bool SortieModuleSon::charge() { return sortie() != nullptr; }

const std::string& SortieModuleSon::erreur() {
  sortie();
  return erreur_;
}

int SortieModuleSon::deviceCount() {
  MidiOutBackend* o = sortie();
  return o ? o->deviceCount() : 0;
}

std::string SortieModuleSon::deviceName(int device) {
  MidiOutBackend* o = sortie();
  return o ? o->deviceName(device) : std::string();
}

int SortieModuleSon::open(int device) {
  MidiOutBackend* o = sortie();
  return o ? o->open(device) : kBadDevice;
}

// Nothing is open before the module answered: the messages and the close
// do not wait for it.
int SortieModuleSon::shortMessage(uint32_t word) { return out_ ? out_->shortMessage(word) : kInvalidHandle; }

int SortieModuleSon::close() { return out_ ? out_->close() : 0; }

int SortieModuleSon::scheduledMessage(uint32_t word, int64_t dueMs) {
  return out_ ? out_->scheduledMessage(word, dueMs) : kInvalidHandle;
}

void SortieModuleSon::cancelAfter(int64_t dueMs) {
  if (out_) out_->cancelAfter(dueMs);
}

}  // namespace plat
