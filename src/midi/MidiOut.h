// The MIDI output layer: the one sender, the opener, the silencing of what
// may still sound, and the device dialog with its menu.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Dialogs.h"

namespace app { class Context; }

namespace midi {

class MidiOut {
 public:
  explicit MidiOut(app::Context& app) : app_(app) {}

  // Shared state kept by this layer.
  int32_t ResultatMidi = 0;   // result of the last open or close
  int32_t MidiOutOuvert = 0;  // 1 once an output was opened in this run
  bool MidiOutPret = false;   // an output was opened (stored in the settings)
  int32_t NbreMidiOut = 0;
  int16_t NumMidiOut = 0;
  int16_t NumMidiIn = -1;
  bool MidiInPresent = false;
  // Per-pitch counts of notes started and not yet stopped (pitch 1..127).
  std::array<int32_t, 128> NotesEnCours{}, NotesEnCours2{}, NotesRetenuesPedale{};
  std::vector<std::array<int32_t, 128>> NotesEnCoursPiste;  // per track, from 1
  std::vector<int32_t> CanalPiste;                          // per track, from 1

  // The device dialog (frmSynth): its lists, selections and captions, and
  // whether it is loaded. OK and Cancel unload it; the next use lists the
  // devices again.
  plat::DeviceDialogModel dialogue;
  bool dialogueCharge = false;

  // Sends one short message to the open output. A status outside 128..255
  // or a data1 outside 0..127 sends nothing; a data2 above 127 is sent as
  // 127, below 0 as 0, and written back. Nothing is sent while no output is
  // open. A device that answers "not ready" (67) gets the message up to 12
  // times in all; any other error, twice; then the message is dropped.
  // Returns the velocity as sent, brought within 0..127.
  // Inside a player's step (see `Echeance`), an output that schedules gets
  // the message with the step's due time; anything else goes out at once.
  int32_t EnvoyerMidi(int32_t status, int32_t data1, int32_t data2);

  // The due time of what the players send now: set by the tick around a
  // step that it runs ahead of time, so that the notes sound on time.
  class Echeance {
   public:
    Echeance(MidiOut& out, int64_t dueMs) : out_(out), avant_(out.echeance_) { out_.echeance_ = dueMs; }
    ~Echeance() { out_.echeance_ = avant_; }
    Echeance(const Echeance&) = delete;
    Echeance& operator=(const Echeance&) = delete;

   private:
    MidiOut& out_;
    int64_t avant_;
  };
  // How far ahead of their due time the players may step: the output's
  // look-ahead (0 when it plays what it gets at once).
  int avanceMs() const;
  // The present as the players see it: the due time of the step being sent,
  // or the clock outside a step.
  int64_t echeanceEnCours() const;
  // Forgets what the output has queued beyond the step being sent (or
  // beyond now outside a step): a stop leaves no late note, no stuck note.
  void annulerEnAttente();
  // Closes the output held so far and opens the one selected in the dialog.
  // A failure leaves no output open and MidiOutPret false.
  void Ouverture();
  // Silences what may still sound on the current screen.
  void AllNoteOff();
  // Closes the output (idempotent).
  void fermer();
  // Whether an output is open now.
  bool sortieOuverte() const;
  // The menu "S&ynth": shows the device dialog (beeps on screen 14).
  void mnuSynthClick();
  void AppelerMnuSynth_Click() { mnuSynthClick(); }
  // Opening the output from a screen set-up.
  void ouvrirDepuisEcran();
  // Loads the device dialog when it is not loaded (lists the devices, warns
  // when there is no output); captions it in the current language.
  void chargerDialogue();
  // Captions the device dialog in the current language, listing nothing.
  void legenderDialogue();
  // The dialog's buttons (the dialog must be loaded).
  void cmdDaccordClick();
  void cmdCancelClick();

 private:
  int64_t echeance_ = -1;  // due time of the step being sent, -1 outside a step
  void listerSorties();
  void listerEntrees();
  app::Context& app_;
};

}  // namespace midi
