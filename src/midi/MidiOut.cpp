#include "midi/MidiOut.h"

#include "app/App.h"

namespace midi {

void MidiOut::EnvoyerMidi(int32_t&, int32_t&, int32_t&) {}
void MidiOut::Ouverture() {}
void MidiOut::AllNoteOff() {}
void MidiOut::fermer() {}
void MidiOut::mnuSynthClick() {}
void MidiOut::ouvrirDepuisEcran() {}
void MidiOut::chargerDialogue() {}

}  // namespace midi
