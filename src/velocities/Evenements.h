// The event list of the velocities subsystem: the kinds an event takes in
// its per-track form (as the durations table or the MIDI import give it) and
// in its merged form (one time-ordered list, melody and accompaniment
// marked, every note-off pointing at its note-on), and the two helpers that
// work on a merged list in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"

namespace velocities {

// `ListeEvenements::TypeEvenement` holds one of these, or, for a linked
// note-off of the merged form, minus the index of its note-on (-12: "12").
// Values 0 to 4 are those the MIDI import stores.
enum Genre : int32_t {
  GenreVide = 0,     // "" blank event
  GenreNoteOn = 1,   // "NoteOn" (per-track form)
  GenreNoteOff = 2,  // "NoteOff" (per-track form)
  GenrePed = 3,      // "Ped"
  GenrePedRelache = 4,  // "Ped*"
  GenreFM = 5,       // "FM" melody note-on
  GenreFMPlus = 6,   // "FM+" melody note-on an accompaniment note overlaps
  GenreFA = 7,       // "FA" accompaniment note-on
  GenreFAPlus = 8,   // "FA+" accompaniment note-on doubling a melody note
  GenreFAMoins = 9,  // "FA-" note-on where melody and accompaniment share a key
  GenreNoffM = 10,   // "NoffM" melody note-off not linked (yet)
  GenreNoffA = 11,   // "NoffA" accompaniment note-off not linked (yet)
  GenreF1E = 12,     // "F1E" bar line
  GenreFMes = 13,    // "FMes" time signature
  GenreFArm = 14,    // "FArm" key signature
  GenreZero = 15,    // "0" time placeholder
};

// Codes of the per-track form beside the pitches.
inline constexpr int32_t kCodeBorne = 127;       // silent bound at a track start
inline constexpr int32_t kCodeSilence = 177;     // rest
inline constexpr int32_t kCodeMesure = 20000;    // + numerator: time signature
inline constexpr int32_t kCodeBarre = 24000;     // bar line
inline constexpr int32_t kCodeBarreCadence = 24001;  // bar line opening a cadence bar
inline constexpr int32_t kCodeBarreApresCadence = 24002;
inline constexpr int32_t kCodeArmure = 30000;    // ± sharps/flats: key signature

inline bool estLien(int32_t genre) { return genre < 0; }
inline int32_t lienVers(int32_t genre) { return -genre; }
inline int32_t genreLien(int32_t noteOn) { return -noteOn; }
// A note-off of the merged form, linked or not.
inline bool estNoteOffFusion(int32_t genre) { return genre < 0 || genre == GenreNoffM || genre == GenreNoffA; }
// "FM", "FM+", "FA", "FA+", "FA-".
inline bool estGenreNote(int32_t genre) { return genre >= GenreFM && genre <= GenreFAMoins; }

// The text of a kind as the velocity table shows it ("FM", "12", "").
std::string texteGenre(int32_t genre);
// The kinds of events 1..n as texts (index 0 empty).
std::vector<std::string> textesGenres(const tl::ListeEvenements& e, int32_t n);

// Exchanges events x and z (track, kind, code, velocity) through the spare
// slot `libre`; the durations too when `mode` > 0.
void Swaper(tl::ListeEvenements& e, int32_t x, int32_t z, int mode, int32_t libre);

// Events 1..n: an empty event (kind blank or "0", code 0, velocity 0) that
// lasts becomes a "0" placeholder on track 0; one that lasts nothing is
// removed and the links above it follow. Returns the new n.
int32_t LigneZero(tl::ListeEvenements& e, int32_t n);

// ---------------------------------------------------------------------------
// The event timeline of a durations table (per-track form).

// One entry per table row (warning rows excepted) and per note-off, in
// track order; index from 1 to NbreEntrees. `DureeCalculee` stays for later use (900600:
// an entry that takes no time and was not at a track's end).
struct Chronologie {
  std::vector<int32_t> LignesNotes;    // table row of the entry; 0 for a note-off
  std::vector<int32_t> LienNoteOff;    // row of the note a note-off ends; 0 otherwise
  std::vector<int32_t> DureeCalculee;  // ticks to the next entry of the track
  int32_t NbreEntrees = 0;
};

inline constexpr int32_t kSansDuree = 900600;   // entry that takes no time
inline constexpr int32_t kSentinelle = 31000;   // extra ticks of a track's last note while note-offs are placed

enum class StatutEvenements {
  Ok,
  TableVide,     // no row to convert
  TropDePistes,  // more tracks than FinPiste holds
};

struct ResultatChronologie {
  StatutEvenements statut = StatutEvenements::Ok;
  int32_t Taille = 0;            // E, the last index of the event arrays: the events, 3 free slots and the spare
  int32_t LimiteEvenements = 0;  // E - 3, the last index a later pass may fill
  int PisteCourante = 0;         // number of tracks
  int PisteReference = 0;        // track whose time and key signatures become events
  std::vector<int32_t> lignesConverties;  // "S" rows turned into rests ("177", "2")
};

// Builds the per-track event list of rows 1..NbreLignes of a repaired
// durations table (columns 1 to 3). `PistesMuettes`: tracks whose events
// last 2 ticks each. The table changes only where an "S" row of a cadence
// bar becomes a rest.
ResultatChronologie ConstruireEvenements(tl::TableGrille& table, int32_t NbreLignes,
                                         const std::vector<int32_t>& PistesMuettes,
                                         tl::ListeEvenements& evenements, Chronologie& chronologie);

// ---------------------------------------------------------------------------
// The merged form.

struct ParametresMidMem {
  int PisteCourante = 0;                 // tracks of the per-track list
  std::vector<int32_t> PistesChoisies;   // index from 1: 1 melody
  int NbreLignesPisteur = 0;             // tracks the track dialog listed
  bool ImportGardeOrdre = false;         // keep simultaneous events as they come
  bool importMidi = false;               // screen 18: no reordering, no lead-in cut
  bool instrumentationVide = true;       // melody and accompaniment share one instrument
};

enum class StatutMidMem {
  Ok,
  ListeInvalide,  // FinPiste does not describe the arrays
};

struct ResultatMidMem {
  StatutMidMem statut = StatutMidMem::Ok;
  int32_t NbreLignes = 0;  // events 1..NbreLignes of the merged list
  // Debug builds: the first pass (1..10) after which a linked note-off did
  // not name a note-on of its code; 0 when none.
  int passeLiensRompus = 0;
};

// Turns the per-track list (tracks 1..PisteCourante, FinPiste) into the
// merged list, in events 1..NbreLignes with FinPiste[1] = NbreLignes. The
// arrays grow when the shared keys need more room.
ResultatMidMem MidMem(tl::ListeEvenements& evenements, const ParametresMidMem& p);

}  // namespace velocities
