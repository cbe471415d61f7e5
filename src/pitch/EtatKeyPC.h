// What the computer-keyboard entry (screens 29, 30 and 31) holds between two
// keys: the six entry arrays, the staff diagram's position table and the
// state of the interpreter. One object, owned by the pitch subsystem; the
// work grid reads it through grid::PitchEntryPort, never directly.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pitch/FichierKey.h"

namespace pitch {

// Row codes in HauteurEvenement (a note is 1..127).
inline constexpr int32_t CodeNouvellePiste = -11;  // "P"
inline constexpr int32_t CodeBarreMesure = -22;    // "!"
inline constexpr int32_t CodeSilence = -33;        // "S"
inline constexpr int32_t CodeArmature = -44;       // "K#n" / "Kbn"
inline constexpr int32_t CodeArmatureEnAttente = -544;  // a K row inserted at the cursor, not yet applied
// Chord marks in VelociteEvenement of a note row.
inline constexpr int32_t AccordNonHomogeneA = -55, AccordHomogeneA = -66;
inline constexpr int32_t AccordNonHomogeneB = -77, AccordHomogeneB = -88;
inline constexpr int32_t AccordEnCours = -99;  // a member of the chord being stacked
// ArmatureCourante before the track's first K row.
inline constexpr int32_t ArmatureInconnue = -1000;

// The value of row `ligne` of an entry array; 0 for a row never written.
inline int32_t valeurLigne(const std::vector<int32_t>& v, int32_t ligne) {
  return ligne >= 0 && static_cast<size_t>(ligne) < v.size() ? v[static_cast<size_t>(ligne)] : 0;
}

// One line or space of the staff diagram.
struct PositionPortee {
  std::string nom;     // "C".."B" or "Do".."Si"
  int32_t octave = 0;  // MIDI number div 12
  int32_t y = 0;       // height on the window, logical units
};

struct EtatKeyPC {
  // The entry, one value a song-table row (EntreesKeyPC grows with it).
  EntreesKeyPC entrees;
  // Rows the hand-over converts (NbreLignes after each writing key).
  int32_t NbreEntreesKeyPC = 0;

  // --- Staff diagram --------------------------------------------------------
  // The 46 lines and spaces from the top (1..46; entry 0 unused).
  std::array<PositionPortee, 47> portee{};
  int32_t ClefKeyPC = 1;  // 1 G, 2 F, 3 C
  int32_t BouleY = 0;     // height of the ball last drawn, 0 none

  // --- Key interpreter ------------------------------------------------------
  int32_t HauteurNoteEnCours = 0;
  int32_t ArmatureCourante = ArmatureInconnue;
  bool ArmatureAppliquee = false;  // a K row was inserted or changed since the notes were labelled
  int32_t OctaveFlash = 5;
  int32_t HauteurKeyPC = 0;      // the pitch above which a chord's next note is stacked
  int32_t OctaveKeyPC = 0;       // the row where octave entry resumes
  bool ToucheKeyEnCours = false; // octave entry under way
  bool ToucheTxtPalm = false;    // a chord being stacked with the modifier held
  bool AlternanceAccords = false;  // true: the next chord marked takes -77/-88
  int32_t ShiftRefuse = 0;       // row of a refused Shift, 0 none
  int32_t DebutEnAttente = 0;    // row where Shift/Ctrl started a chord, 0 none
  int32_t MarqueSauvee = 0;      // that row's mark before
  int32_t PlageF12Debut = 0, PlageF12Fin = 0;  // the range F12 copied last, 0 none

  // [keys]
  // The K row changed with "+" or "-" since its notes were labelled (0 none)
  // and the key signature its notes were labelled with.
  int32_t LigneArmatureChangee = 0;
  int32_t ArmatureAvantChangement = 0;
  // [keys end]

  // Back to a fresh entry: one "P" row (the screen set-ups).
  void nouvelleEntree();
};

}  // namespace pitch
