// The standard MIDI file writers (format 1, 240 ticks a quarter note): the
// bytes of a file written from the durations' per-track event list, or from
// the velocity table's route unfolded into one event list. No file access
// here: the caller writes the bytes it gets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Song.h"

namespace listening {

// A delta time as a variable-length quantity: the byte count (1 to 4) and
// the 7-bit groups, lowest first, bit 7 set on every group above the lowest.
// Values from 0 to 2^28 - 1; larger ones are cut to 2^28 - 1.
struct Quantite {
  int octets = 1;
  std::array<uint8_t, 4> groupes{};
};
inline constexpr uint32_t kDeltaMax = (1u << 28) - 1;
Quantite Delta(uint32_t ticks);

// A chunk in the making: four zero bytes of length when it starts, filled in
// (big-endian) when it ends.
class Morceau {
 public:
  Morceau(std::string& sortie, std::string_view type);
  void delta(uint32_t ticks);
  void octet(int valeur) { s_.push_back(static_cast<char>(valeur & 0xFF)); }
  // The channel messages; data bytes are kept within 0..127. A note-on's
  // velocity is 1 at least: one of 0 would be read as a note-off.
  void noteOn(int canal, int hauteur, int velocite);
  void noteOff(int canal, int hauteur);
  void controleur(int canal, int numero, int valeur);
  // FF 58 04 nn dd cc 08; dd is the base-2 logarithm of the denominator.
  void signatureTemps(int numerateur, int denominateur, int horloges);
  // FF 59 02 sf 00; flats as their two's complement.
  void armure(int dieses);
  void finPiste() { delta(0), octet(0xFF), octet(0x2F), octet(0x00); }
  // Fills in the length; the chunk's bytes so far.
  uint32_t fermer();

 private:
  std::string& s_;
  size_t debut_;
};

// MThd, format 1, `morceaux` track chunks, division 240.
void enTete(std::string& sortie, int morceaux);

// The channel of the n-th track chunk (from 1): 0 for the first. Files hold
// 16 channels; the 17th chunk and later ones start again at 0, so chunk n
// plays on (n - 1) mod 16.
inline int canalMorceau(int n) { return (n - 1) % 16; }

// The most track chunks a file gets, its conductor chunk excepted.
inline constexpr int kMaxPistesMidi = 254;

// --- From the durations' event list ----------------------------------------

// Every track's last event lengthened so that each track lasts as long as
// the longest (notes and rests, codes below 20000, positive durations).
void BourrerPistes(tl::ListeEvenements& e, int PisteCourante);

enum class StatutEcriture { Ecrit, AucuneNote, TropDePistes };

// The file of tracks 1..PisteCourante: a conductor chunk with tempo 120 and
// the time and key signatures of PisteReference's span, then one chunk per
// track, channel as canalMorceau; the chunk of a track of `muettes` holds
// no note. A chunk switches off only the notes it switched on, and those
// still sounding at its end there. No track (PisteCourante 0): AucuneNote,
// no bytes; more than kMaxPistesMidi: TropDePistes.
StatutEcriture MidiSurHD(const tl::ListeEvenements& e, int PisteCourante, int PisteReference, std::string& sortie,
                         std::span<const int32_t> muettes = {});

// --- From the route unfolded -----------------------------------------------

// Per row of the velocity table (from 1): whether column 7 (tempo) holds ">",
// the start of a gradual tempo change at the row before.
// The durations rescaled to tempo 120, the local tempi and their gradual
// changes folded in (the list's last event keeps its duration), then played
// at the song's general tempo, which holds the division of an imported file
// (see phrases::dureeAuTempoGeneral): every duration, the last one
// included, becomes ticks of the file's 240 a quarter note at tempo 120.
// Time signatures keep theirs (it is their denominator).
void Durees2reelles(tl::EvenementsDeveloppes& d, const std::vector<bool>& rampeTempoLigne, int32_t TempoGeneral);

// Empty events ("" or "0", pitch 0) that last: their time goes to the
// nearest earlier note, melody or accompaniment, note-off or pedal (a time
// signature excepted, the first event excepted) when that one lasts itself.
void DeplacerEvenementsVides(tl::EvenementsDeveloppes& d);

struct ParametresParcours {
  bool melodieSeule = false;  // "FM": one chunk with the melody of every track
  int NbrePistes = 0;         // highest track number written
  int PisteReference = 0;
  std::string nomChanson;     // the sequence name; "" none; cut to 127 bytes
};

// The file of the unfolded route (durations already rescaled): a conductor
// chunk with the name and the signatures, then the note chunks.
// Every track: from the lowest track holding a note-on to NbrePistes; melody
// alone: one chunk when a track holds a melody note-on. None: AucuneNote, no bytes;
// more than kMaxPistesMidi chunks: TropDePistes.
// A note-off goes to the chunk that switched its note-on on, with that
// note's pitch (a song of one track keeps its melody on track 2 and the
// note-off rows on track 1); one whose note-on was not played there is left
// out. Where the route jumps (a table row that does not follow the one
// before), every chunk switches off what still sounds and lifts the pedals
// it holds down, and so at its end. Three note-offs on pitches no note uses
// mark the file as this program's, in the first chunk (a receiver ignores a
// note-off for a note that is not sounding).
StatutEcriture MidiSurHD_Tempo_Pistes(const tl::EvenementsDeveloppes& d, const ParametresParcours& p,
                                      std::string& sortie);

// The note chunks the route gives: one per track from premiere to derniere
// (none: both 0).
struct Morceaux {
  int premiere = 0, derniere = 0;
  int nombre() const { return premiere == 0 ? 0 : derniere - premiere + 1; }
};
Morceaux pistesMorceaux(const tl::EvenementsDeveloppes& d, const ParametresParcours& p);

// "FM", "FM+", "FA", "FA+" (blanks around ignored).
bool estNoteOnEcrite(std::string_view code);

}  // namespace listening
