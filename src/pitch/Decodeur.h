// The decoders of note events: a key pressed, a key released, a controller.
// Replaying a piano recording (screen 1) or a MIDI file of step-entered
// notes (screen 9) they write rows of the song table: a row per note, and
// rows for the bar lines, rests and warnings given with the extreme keys and
// pedals, with the marks that open and close a group of simultaneous notes.
// Importing a finished MIDI file (screen 18) they fill the event list.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/Song.h"

namespace grid {
class WorkGrid;
}

namespace pitch {

struct FichierMidiPas;

// The kinds of entries of the event list (`ListeEvenements::TypeEvenement`).
enum TypeEvenement : int32_t {
  EvenementVide = 0,
  EvenementNoteOn = 1,
  EvenementNoteOff = 2,
  EvenementPed = 3,         // a pedal pressed (value 64 or more)
  EvenementPedRelache = 4,  // a pedal released (value below 64)
};
// "NoteOn", "NoteOff", "Ped", "Ped*", or "" for an empty entry.
const char* nomTypeEvenement(int32_t type);

// The placeholder of a duration still to be typed.
inline constexpr const char* kDureeATaper = ",,,,,,,";

class Decodeur {
 public:
  // Rows are written into `song.table` after row `song.LigneCourante`,
  // which follows the last row written; labels come from the grid's note
  // names. Screen 18 writes the event-list entry `song.LigneCourante`.
  Decodeur(tl::Song& song, grid::WorkGrid& grille) : song_(song), grille_(grille) {}

  // 1 (piano replay), 9 (MIDI file of step-entered notes) or 18 (import
  // into the event list).
  int ecran = 1;
  // Keys strictly between the bounds are notes, the others commands (on
  // screen 9 the bounds chosen for the file).
  int BorneBasse = 0, BorneHaute = 0;
  // Per key: presses not yet released (notes); transitions (commands:
  // odd = down, 2n = n complete taps); -1 a command key held over a chord.
  // Cleared by the caller before a replay.
  std::array<int32_t, 128> CompteurTouche{};
  // Bar lines written since the caller set it.
  int32_t NumeroMesure = 1;

  // Screen 18: the track of the events, the status byte in hand, the notes
  // sounding per key, and whether the last call stored an event (the caller
  // then moves `song.LigneCourante` on).
  int PisteCourante = 1;
  int StatutLu = 0;
  std::array<int32_t, 128> NotesTenues{};
  bool EvenementDecode = false;

  // A press (velocity 0 on screens 9 and 18: a release). Keys outside
  // 0..127 are ignored.
  void NoteOn(int key, int velocity = 64);
  // A release; the velocity is kept only on screen 18.
  void NoteOff(int key, int velocity = 0);
  // A controller message (or another two-byte event a reader passes on).
  // Only screen 18 stores it: sustain (64) and soft (67) on channel 1.
  void Pedale(int statut, int controleur, int valeur);

  // Screen 9: the rows of a MIDI file of step-entered notes after row
  // LigneCourante: a track row "P" for track 1, the notes of the first two
  // chunks, then for each later chunk its track row and its notes. The
  // bounds are the ones chosen for the file.
  void ecrireMidiPas(const FichierMidiPas& f);

 private:
  tl::Song& song_;
  grid::WorkGrid& grille_;

  bool ordinaire(int key) const { return key > BorneBasse && key < BorneHaute; }
  bool toucheOrdinaireEnfoncee(int sauf) const;
  int toucheExtremeEnAttente(int sauf) const;
  // A new row after the last one: its number in column 0, the rest empty.
  int32_t ouvrirLigne();
  // The row of a group of n complete taps: bar line, rest or warning.
  void ecrireGroupe(int32_t ligne, int32_t taps);
  void enfoncerNote(int key);
  void enfoncerCommande(int key);
  void relacher(int key);
  void ligneDePiste(int piste);
  // Screen 18: the entry at LigneCourante, the arrays grown as needed.
  void stockerEvenement(int32_t type, int hauteur, int velocite);
};

}  // namespace pitch
