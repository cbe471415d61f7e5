// The MIDI output layer: the one sender, the opener, the silencing of what
// may still sound, and the device dialog with its menu.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace app { class App; }

namespace midi {

class MidiOut {
 public:
  explicit MidiOut(app::App& app) : app_(app) {}

  // Shared state kept by this layer.
  int32_t ResultatMidi = 0;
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

  // Sends one short message. A data1 above 127 sends nothing; a data2 above
  // 127 is sent as 127 and written back.
  void EnvoyerMidi(int32_t& status, int32_t& data1, int32_t& data2);
  void envoyer(int32_t status, int32_t data1, int32_t data2) { EnvoyerMidi(status, data1, data2); }
  // Closes the output held so far and opens the one selected in the dialog.
  void Ouverture();
  // Silences what may still sound on the current screen.
  void AllNoteOff();
  // Closes the output (idempotent).
  void fermer();
  // The menu "S&ynth": shows the device dialog (beeps on screen 14).
  void mnuSynthClick();
  // Opening the output from a screen set-up.
  void ouvrirDepuisEcran();
  // Loads the device dialog: lists the devices, warns when there is no output.
  void chargerDialogue();

 private:
  app::App& app_;
};

}  // namespace midi
