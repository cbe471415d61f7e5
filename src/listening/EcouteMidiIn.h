// Listening to the MIDI keyboard (screen 52): what comes in is echoed to MIDI
// out without being kept.
#pragma once

#include <array>
#include <cstdint>

namespace listening {

class Ecoute;

// The screen's title, the same in every language: the window's caption
// after "Trelludio : ", and the caption of the start screen's entry to it.
inline constexpr const char* kTitreEcouteMidiIn = "Ecouter Midi In sans mettre en mémoire";

// The 128 General MIDI instrument names in program order (item i is
// program i, as sent).
const std::array<const char*, 128>& instrumentsGM();

class EcouteMidiIn {
 public:
  explicit EcouteMidiIn(Ecoute& e) : e_(e) {}

  // The channel the music arrives on, as the index of the item chosen in
  // lstListe (0 = channel 1); 16 and above let nothing through.
  int16_t CanalEcoute = 1;

  // Builds the screen: opens MIDI out (or shows the device dialog), opens
  // and starts the MIDI input, lays out the channel and instrument lists
  // and the way back. With no MIDI input the device dialog opens first;
  // without an input that can be opened after it, a message that names the
  // start screen's own menu, and the screen in hand stays.
  void EcouterSansMiseEnMem();
  // A message from the MIDI input while the screen is shown: note-ons and
  // note-offs of the chosen channel go out unchanged, the rest is dropped.
  void message(int statut, int d1, int d2);
  // The channel list (lstListe) and the instrument list (lstPiste(0)).
  void lstListeClick();
  void lstPisteClick();
  // Leaving the screen: the MIDI input stopped and closed, and the notes
  // echoed and not yet released silenced.
  void quitter();
  // Re-captions the screen in the current language.
  void Traduire();
  // After the device dialog: another input chosen is opened in place of the
  // one heard (the keys it still holds silenced), and the instrument is
  // chosen again on the output. An input that cannot be opened: a message.
  void peripheriquesChoisis();

 private:
  // Opens and starts the MIDI input unless it runs; false when it cannot.
  bool ouvrirEntree();
  // Note-offs for the keys echoed and not yet released.
  void relacherNotes();
  Ecoute& e_;
  int ouverteSur_ = -1;  // the input device opened
  // Per channel and pitch: notes echoed and not yet released.
  std::array<std::array<int32_t, 128>, 16> enCours_{};
};

}  // namespace listening
