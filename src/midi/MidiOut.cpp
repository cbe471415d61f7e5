/*
 * Sends MIDI messages to the output device, opens and closes it, silences sounding notes and fills
 * the device dialog. EnvoyerMidi is the path for every message sent here, and the Echeance object
 * alive around a player's step decides whether a message is scheduled or immediate. The dialog
 * model carries the choice: the listing methods fill it, and Ouverture opens its selected output.
 * Ouverture also relies on NbreMidiOut, so callers refresh that count first.
 */
#include "midi/MidiOut.h"

#include <algorithm>

#include "context/Context.h"

namespace midi {

namespace {
constexpr int kNotReady = 67;
// Resends after the first attempt, which makes 12 sends in all.
constexpr int kNotReadyResends = 11;
}  // namespace

bool MidiOut::sortieOuverte() const { return app_.svc.midiOut.isOpen(); }

int32_t MidiOut::EnvoyerMidi(int32_t status, int32_t data1, int32_t data2) {
  if (status < 128 || status > 255) return data2;
  if (data1 < 0 || data1 > 127) return data2;
  if (data2 > 127) data2 = 127;
  if (data2 < 0) data2 = 0;
  // The limited velocity is returned even when nothing is sent, so callers get the same value with
  // or without an output.
  if (!sortieOuverte()) return data2;
  // The status goes in the low byte, then the two data bytes: 144, 60, 100 gives 144 + 15360 +
  // 6553600 = 6569104.
  const uint32_t word = static_cast<uint32_t>(status) + 256u * static_cast<uint32_t>(data1) +
                        65536u * static_cast<uint32_t>(data2);
  plat::MidiOutBackend& out = app_.svc.midiOut;
  // Scheduling needs both a due time and an output that looks ahead.
  const bool programme = echeance_ >= 0 && out.lookAheadMs() > 0;
  int resends = 0;
  bool secondTry = false;
  // The two kinds of failure have separate allowances, so the loop ends after 13 sends at most,
  // even when the answers are mixed.
  for (;;) {
    const int r = programme ? out.scheduledMessage(word, echeance_) : out.shortMessage(word);
    if (r == 0) return data2;
    if (r == kNotReady) {
      if (resends >= kNotReadyResends) return data2;
      ++resends;
    } else {
      if (secondTry) return data2;
      secondTry = true;
    }
  }
}

int MidiOut::avanceMs() const { return sortieOuverte() ? std::max(0, app_.svc.midiOut.lookAheadMs()) : 0; }

int64_t MidiOut::echeanceEnCours() const { return echeance_ >= 0 ? echeance_ : app_.svc.clock.nowMs(); }

void MidiOut::annulerEnAttente() {
  if (!sortieOuverte() || app_.svc.midiOut.lookAheadMs() <= 0) return;
  app_.svc.midiOut.cancelAfter(echeance_ >= 0 ? echeance_ : app_.svc.clock.nowMs());
}

void MidiOut::fermer() {
  if (!sortieOuverte()) return;
  // The queue is cancelled while the output is still open, because annulerEnAttente does nothing
  // once it is closed.
  annulerEnAttente();
  ResultatMidi = app_.svc.midiOut.close();
}

void MidiOut::Ouverture() {
  fermer();
  if (NbreMidiOut < 1) {
    // Nothing to open: the next set-up shows the dialog.
    MidiOutPret = false;
    return;
  }
  const int device = dialogue.outputIndex;
  // The choice is stored even if opening fails.
  NumMidiOut = static_cast<int16_t>(device);
  ResultatMidi = app_.svc.midiOut.open(device);
  if (ResultatMidi == 0 && sortieOuverte()) {
    // Unlike MidiOutPret, this is not reset when a later opening fails.
    MidiOutOuvert = 1;
    MidiOutPret = true;
  } else {
    // Whatever the system left behind is not a usable handle.
    if (sortieOuverte()) app_.svc.midiOut.close();
    MidiOutPret = false;
  }
}

void MidiOut::AllNoteOff() {
  // Sends one velocity-0 note-on, which MIDI treats as a note-off, for each start counted: a count
  // of 3 sends three. The final assignment also brings a negative count back to 0.
  auto viderCompte = [this](int32_t& compte, int status, int pitch) {
    while (compte > 0) {
      EnvoyerMidi(status, pitch, 0);
      --compte;
    }
    compte = 0;
  };
  const int ecran = app_.screen.EcranCourant;
  if (ecran == app::EcranPhrases) {
    for (int p = 1; p <= 127; ++p) {
      viderCompte(NotesEnCours[p], 144, p);
      viderCompte(NotesRetenuesPedale[p], 144, p);
      viderCompte(NotesEnCours2[p], 145, p);
    }
    for (int c = 1; c <= 16; ++c) {
      // Controllers 64 and 67 are the sustain and soft pedals; value 0 releases them on every
      // channel.
      EnvoyerMidi(176 + c - 1, 64, 0);
      EnvoyerMidi(176 + c - 1, 67, 0);
    }
  } else if (ecran == app::EcranEcoute) {
    const int pistes = std::min<int>(app_.song.PisteCourante, static_cast<int>(NotesEnCoursPiste.size()) - 1);
    for (int t = 1; t <= pistes; ++t) {
      // A track without a stored channel uses channel 1. Channels count from 1, so channel 3 gives
      // status 146.
      const int canal = t < static_cast<int>(CanalPiste.size()) ? CanalPiste[static_cast<size_t>(t)] : 1;
      for (int p = 1; p <= 127; ++p) viderCompte(NotesEnCoursPiste[static_cast<size_t>(t)][p], 143 + canal, p);
    }
  }
  // Controller 123 is All Notes Off, sent on all 16 channels whatever the screen.
  for (int c = 1; c <= 16; ++c) EnvoyerMidi(176 + c - 1, 123, 0);
}

void MidiOut::listerSorties() {
  plat::MidiOutBackend& out = app_.svc.midiOut;
  dialogue.outputs.clear();
  dialogue.outputIndex = -1;
  // The upper limit keeps device numbers within the 16 bits of NumMidiOut.
  NbreMidiOut = std::clamp(out.deviceCount(), 0, 32767);
  if (NbreMidiOut < 1) {
    MidiOutPret = false;
    app_.svc.dialogs.message(app_.texts[571], plat::Buttons::OK, app_.texts[572]);
    return;
  }
  for (int d = 0; d < NbreMidiOut; ++d) dialogue.outputs.push_back(out.deviceName(d));
  // A stored device that is no longer there falls back to the first one.
  dialogue.outputIndex = NumMidiOut >= 0 && NumMidiOut < NbreMidiOut ? NumMidiOut : 0;
}

void MidiOut::listerEntrees() {
  plat::MidiInBackend& in = app_.svc.midiIn;
  dialogue.inputs.clear();
  dialogue.inputIndex = -1;
  const int n = in.deviceCount();
  if (n < 1) {
    MidiInPresent = false;
    return;
  }
  MidiInPresent = true;
  for (int d = 0; d < n; ++d) dialogue.inputs.push_back(in.deviceName(d));
  // A stored input outside the list leaves nothing selected.
  if (NumMidiIn >= 0 && NumMidiIn < n) {
    dialogue.inputIndex = NumMidiIn;
    in.setCurrentDevice(NumMidiIn);
  }
}

void MidiOut::chargerDialogue() {
  // Captions are set before the early return, so a language change reaches a dialog that is
  // already loaded.
  legenderDialogue();
  if (dialogueCharge) return;
  dialogueCharge = true;
  listerSorties();
  listerEntrees();
}

void MidiOut::legenderDialogue() {
  dialogue.caption = app_.texts[389];
  dialogue.cancelText = app_.texts[37];
}

void MidiOut::cmdDaccordClick() {
  // Notes are silenced first, while the output that is playing them is still open.
  AllNoteOff();
  NumMidiIn = static_cast<int16_t>(dialogue.inputIndex);
  if (MidiInPresent && NumMidiIn >= 0 && NumMidiIn < static_cast<int>(dialogue.inputs.size()))
    app_.svc.midiIn.setCurrentDevice(NumMidiIn);
  NbreMidiOut = std::clamp(app_.svc.midiOut.deviceCount(), 0, 32767);
  Ouverture();
  // Marks the lists as stale, so the next chargerDialogue reads the devices again.
  dialogueCharge = false;
}

void MidiOut::cmdCancelClick() { dialogueCharge = false; }

void MidiOut::mnuSynthClick() {
  if (app_.screen.EcranCourant == app::EcranCalculEvenements) {
    app_.svc.dialogs.beep();
    return;
  }
  chargerDialogue();
  // A keyboard plugged in since the dialog was loaded is offered.
  listerEntrees();
  if (app_.svc.dialogs.deviceDialog(dialogue))
    cmdDaccordClick();
  else
    cmdCancelClick();
}

void MidiOut::ouvrirDepuisEcran() {
  if (!MidiOutPret) {
    mnuSynthClick();
    return;
  }
  NbreMidiOut = std::clamp(app_.svc.midiOut.deviceCount(), 0, 32767);
  chargerDialogue();
  listerEntrees();
  // An already loaded dialog may hold another selection, and Ouverture opens what is selected
  // there, so the stored output is put back first.
  if (NumMidiOut >= 0 && NumMidiOut < static_cast<int>(dialogue.outputs.size())) dialogue.outputIndex = NumMidiOut;
  Ouverture();
}

}  // namespace midi
