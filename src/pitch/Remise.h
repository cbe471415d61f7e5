// The computer-keyboard entry turned into song-table rows: as the entry
// screens show it after a *.Key was read, and as the durations screen takes
// it over (one row a note, the placeholders of the durations still to be
// typed), and the error list a hand-over keeps in *.blo. No window here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Song.h"
#include "pitch/FichierKey.h"

namespace pitch {

// Column 1 of a K row: "K#n" for n sharps (n >= 0), "Kbn" for n flats.
std::string libelleArmature(int32_t armature);

// What the entry screens take from the rows of an entry read.
struct EtatLu {
  bool AlternanceAccords = false;  // true: the next chord marked takes the second pair
  int32_t OctaveFlash = 5;
  int32_t ArmatureCourante = 0;
  bool NomsBemols = false;
  // The last note at or before the row in hand (not past its track start),
  // 0 when there is none.
  int32_t derniereNote = 0;
};

// Rows 1..n of the table as the entry screens show them: column 0 the row
// number, column 1 "P", "!", "S", the key signature (a pending one, -544,
// shown as the K row it becomes) or the note label, column 2 "<>" or "="
// for a chord mark; rows of any other code keep only
// their number. Columns 0 to 2
// of rows n+1..`effacerJusqua` are emptied. `etat` gives the values kept
// where the rows say nothing (OctaveFlash, NomsBemols); ArmatureCourante is
// "none" without a K row in the track in hand.
EtatLu afficherEntrees(const EntreesKeyPC& e, int32_t n, int32_t ligneCourante, bool nomsLettres,
                       const EtatLu& etat, tl::Song& s, int32_t effacerJusqua);

// What the conversion leaves.
struct ResultatRemise {
  int32_t NbreLignes = 0;  // rows written
  int32_t derniereNote = 0;  // the last note row written, 0 none
  bool NomsBemols = false;  // the names of the last note written: its key signature's
};

// Placeholder of a duration still to be typed.
inline constexpr const char* kDureeATaper = ",,,,,,,";

// Entries 1..n become rows 1, 2, ... of the durations table: "P", "!", the
// key signatures, one "S" for a run of rests, a row a note named with the
// sharps or the flats of the key signature in force (`nomsBemols` before
// the first one), with its own
// duration (column 2) and the time to the next onset (column 3) to be typed:
// every member of a non-homogeneous chord has its own duration, a
// homogeneous chord one (on its first row), and a chord asks the time to
// the next onset once, on its last row. Entries of any other code are
// skipped. Columns 0 to 3 of the rows after the last one written, up to
// `effacerJusqua`, are emptied.
ResultatRemise remettreAuxDurees(const EntreesKeyPC& e, int32_t n, bool nomsLettres, bool nomsBemols, tl::Song& s,
                                 int32_t effacerJusqua);

// The lines of the error list a hand-over writes to *.blo: from the fourth
// on when the list opens with the two help lines and the empty line the
// durations screen puts back itself, else all of them.
std::vector<std::string> lignesBlo(const std::vector<std::string>& liste, const std::string& aide1,
                                   const std::string& aide2);
// The bytes of a *.blo: one quoted item a line.
std::string contenuBlo(const std::vector<std::string>& lignes);

}  // namespace pitch
