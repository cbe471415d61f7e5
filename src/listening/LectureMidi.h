// The reader of a finished standard MIDI file (formats 0 and 1) for the
// import into the velocities screen: from the file's bytes into a new
// per-track event list, the tempo map and the conductor track's time and key
// signatures. Qt-free; nothing outside the result it fills changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/Song.h"

namespace listening {

// The kinds the reader stores in TypeEvenement (the velocities subsystem's
// values of the same names).
inline constexpr int32_t kImportVide = 0;       // ""
inline constexpr int32_t kImportNoteOn = 1;     // "NoteOn"
inline constexpr int32_t kImportNoteOff = 2;    // "NoteOff"
inline constexpr int32_t kImportPed = 3;        // "Ped"
inline constexpr int32_t kImportPedRelache = 4;  // "Ped*"
inline constexpr int32_t kImportFMes = 13;      // "FMes"
inline constexpr int32_t kImportFArm = 14;      // "FArm"

// The pitch of the marker pair stored at the start of every track after the
// first, and the ticks its note-on is given.
inline constexpr int32_t kHauteurMarqueur = 127;
inline constexpr int32_t kDureeMarqueur = 8;

enum class ErreurLectureMidi {
  Aucune,
  PasDEntete,          // no "MThd" chunk
  EnteteCourt,         // a header chunk shorter than 6 bytes
  FormatNonPris,       // a format other than 0 and 1
  DivisionSmpte,       // a division in SMPTE frames
  DivisionNulle,       // a division of 0 ticks a quarter note
  AucunePiste,         // the header announces no track
  PisteManquante,      // fewer track chunks than the header announces
  LongueurTrompeuse,   // a chunk longer than what is left of the file
  PisteSansFin,        // a track chunk without its end-of-track event
  EvenementCoupe,      // an event running past its chunk, or a broken data byte
  TempoNul,            // a tempo of 0 microseconds a quarter note
  TropDePistes,        // more tracks than the event list holds
};

// The note tracks an import takes at most: the event list's tracks 1..128.
inline constexpr int kMaxPistesImport = 128;

// A time or key signature of the conductor track, or a pedal of a
// conductor that holds no note.
struct EntreeConducteur {
  int64_t ticks = 0;     // since the previous entry
  int32_t code = 0;      // 20000 + numerator, or 30000 + the signed count; the pedal's kind
  int32_t velocite = 0;  // the denominator of a time signature; 0 for a key; the pedal's value
  int32_t genre = kImportNoteOn;  // kImportPed / kImportPedRelache for a pedal
  int32_t rang = 0;      // its place in the file's order (MidiImporte::origines)
};

// Where an event of the file came from: its track chunk, from 0 in the
// file's order, and its channel (-1 for a meta event).
struct OrigineImport {
  int32_t chunk = 0;
  int32_t canal = -1;
};

struct MidiImporte {
  int format = 0;
  int pistesEntete = 0;  // the header's track count
  int division = 0;      // ticks a quarter note
  // The division halved, to the even neighbour on a half, at least 1.
  int32_t TempoGeneral = 1;
  // Entries 1..NbreEvenements (entry 0 empty); FinPiste[t] the last entry of
  // track t. Format 0: track 0, the file's one track. Format 1: track 0
  // holds nothing; the first chunk's notes, when it holds any, are track 1
  // (its tempi and signatures still make the tempo map and the conductor
  // entries), and each later chunk is the track after the one before.
  tl::ListeEvenements evenements;
  int32_t NbreEvenements = 0;
  int PisteCourante = 0;  // the number of the last track
  // The tempo map, index from 1: ticks each stretch lasts and its tempo in
  // quarter notes a minute. The tempo events of every track, each at its own
  // tick; the last stretch runs to the end of the first track.
  std::vector<int32_t> TempsImport, DureeImport;
  // Format 1: the signatures of the first chunk (the conductor), in order;
  // its pedals too when it holds no note (else they are track 1's).
  std::vector<EntreeConducteur> conducteur;
  // Every event stored and every conductor entry has its rank in the file's
  // order (chunk by chunk, then in its chunk), from 1: an entry's rank is in
  // its TempoEvenement until the import has made the song (0 for an entry
  // the import adds), a conductor entry's in `rang`. Where each rank came
  // from; entry 0 unused.
  std::vector<OrigineImport> origines = {OrigineImport{}};
};

struct ResultatLectureMidi {
  ErreurLectureMidi erreur = ErreurLectureMidi::Aucune;
  size_t position = 0;  // where the reading stopped (the byte of the fault)
  uint32_t format = 0;  // the header's format
  int pistes = 0;       // TropDePistes: the tracks the file holds (its chunks, a note-less conductor left out)
  bool ok() const { return erreur == ErreurLectureMidi::Aucune; }
};

// The division halved, a half to the even neighbour, never below 1.
int32_t tempoGeneralDeDivision(int division);

// Reads a whole file. On a fault `f` is left as it was.
ResultatLectureMidi lireMidiImport(std::string_view octets, MidiImporte& f);

}  // namespace listening
