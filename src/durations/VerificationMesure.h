// The measure check of the durations screen: when the cursor passes a bar
// line, the bar just completed (with up to two bars before it) is added up
// and compared with the length its time signature gives. This is the
// arithmetic and the verdict; showing the totals and the messages is the
// screen's part.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/Song.h"

namespace durations {

// What the check is asked: `lieu`, normally the row the cursor reached past
// a bar line, and the rows where the last move started and ended.
struct DemandeVerification {
  int32_t lieu = 0;
  int32_t LigneNoteDepart = 0;
  int32_t LigneSuivante = 0;
  int ColonneDureeNote = 2;  // 1: pitches are being edited
  bool ModeBlocNotes = false;
};

enum class IssueVerification {
  RienAVerifier,    // no bar line among the rows of the last move
  MesureManque,     // no time signature above (entry 148; the cursor goes to ligneArret)
  SaisieHauteurs,   // pitches are being edited: the check request is withdrawn
  BlocNotes,        // Notepad mode: no check
  MesureIllisible,  // a time signature without numerator and denominator (entry 857, row ligneArret)
  NonNumerotee,     // totals made, but the table is not numbered (entry 781): no verdict
  Juste,            // the bar adds up (a cadence bar always does)
  Fausse,           // the bar does not add up: its bar line is marked "Mes?"
  PremiereMesure,   // a wrong total on a track's first bar: shown, not marked
};

struct VerificationMesure {
  IssueVerification issue = IssueVerification::RienAVerifier;
  int32_t ligneArret = 0;  // the row to show for MesureManque and MesureIllisible
  // The bars added up, the first of the group first; the last one is the bar
  // just completed.
  int nbreMesures = 0;
  bool premiereMesure = false;            // the group is a track's first bar alone
  std::array<int32_t, 3> barres{};        // their opening bar lines
  std::array<std::string, 3> etiquettes;  // their labels (column 2 of those rows)
  std::array<int64_t, 3> totaux{};
  int64_t longueur = 0;              // ticks of one bar by the time signature
  int64_t total = 0;                 // the bar just completed
  int64_t moyenne = 0;               // two bars: their average; three: the average of all three
  int64_t moyenneDeuxDernieres = 0;  // three bars: the average of the last two
  int32_t barreVerifiee = 0;         // the opening bar line of the bar just completed
};

// The rows the check looks for above a bar, time signatures and track
// starts, indexed from the table's journal: a check far down a long track
// does not read the rows up to the track's top.
class RepereSignatures {
 public:
  enum Kind {
    kMesure,         // column 1 is "M" (blanks around it ignored)
    kMesurePrefixe,  // column 1 begins with "M" after its leading blanks
    kPiste,          // column 1 is "P" (blanks around it ignored)
    kKinds
  };
  RepereSignatures();
  // The index, brought up to date with the table of `s`.
  const tl::RowIndex& lignes(const tl::Song& s);

 private:
  tl::RowIndex index_;
};

VerificationMesure verifierMesure(const tl::Song& s, const DemandeVerification& d, RepereSignatures& repere);
// The same with an index built for this check alone.
VerificationMesure verifierMesure(const tl::Song& s, const DemandeVerification& d);

// The bar being entered, up to the note at `ligne`: the durations summed
// since the last bar line of its track (or since the track's start), and the
// bar length of the time signature in force there.
struct MesureEnCours {
  bool signature = false;  // a time signature giving a bar length stands above, in the track
  int64_t longueur = 0;
  int64_t total = 0;
};
MesureEnCours mesureEnCours(const tl::Song& s, int32_t ligne, RepereSignatures& signatures);

// Writes the verdict into the table: column 3 of the checked bar line
// becomes "" for a correct bar and "Mes?" for a wrong one.
void marquerVerdict(tl::Song& s, const VerificationMesure& v);

}  // namespace durations
