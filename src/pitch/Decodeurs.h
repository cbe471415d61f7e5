// The decoders of note events: a key pressed, a key released, a controller.
// Replaying a piano recording (screen 1) or a MIDI file of step-entered
// notes (screen 9) they write rows of the song table: a row per note, and
// rows for the bar lines, rests and warnings given with the extreme keys and
// pedals, with the marks that open and close a group of simultaneous notes.
// Importing a finished MIDI file (screen 18) they fill the event list.
#pragma once
#include <array>
#include <cstdint>

#include "common/Song.h"

namespace grid {
class WorkGrid;
}

namespace pitch {

class Decodeur {
 public:
  // Rows are written into `song.table` after row `song.LigneCourante`,
  // which follows the last row written; labels come from the grid's note
  // names.
  Decodeur(tl::Song& song, grid::WorkGrid& grille) : song_(song), grille_(grille) {}

  // 1 (piano replay), 9 (MIDI file of step-entered notes) or 18 (import
  // into the event list).
  int ecran = 1;
  // Keys strictly between the bounds are notes, the others commands.
  int BorneBasse = 0, BorneHaute = 0;
  // Per key: presses not yet released (notes); transitions (commands:
  // odd = down, 2n = n complete taps); -1 a command key held over a chord.
  // Cleared by the caller before a replay.
  std::array<int32_t, 128> CompteurTouche{};
  // Bar lines written since the caller set it.
  int32_t NumeroMesure = 1;

  // Screen 18: the track of the events, the status byte in hand, the notes
  // sounding per key, and whether the last call stored an event.
  int PisteCourante = 1;
  int StatutLu = 0;
  std::array<int32_t, 128> NotesTenues{};
  bool EvenementDecode = false;

  // A press (velocity 0 on screens 9 and 18: a release).
  void NoteOn(int key, int velocity = 64);
  void NoteOff(int key);
  // A controller message (or another two-byte event a reader passes on).
  void Pedale(int statut, int controleur, int valeur);

 private:
  tl::Song& song_;
  grid::WorkGrid& grille_;
};

}  // namespace pitch
