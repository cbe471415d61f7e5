// The grammar of one line of a Notepad velocities text, such as "17,2*3=40",
// "2;5*-1=10/2<" or "4*3=w": where in the song (count restart, bar number,
// its occurrence, duration from the start or the end of the bar) and what to
// write there (a velocity, an accent, a ramp, an arpeggio to place).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace notepad {

struct LigneVelo {
  enum Issue {
    Ignoree,  // no digit after "*" or no "=" after the duration, or an unknown suffix
    Erreur,   // cannot be placed: the line is marked "error"
    Valeur,   // a velocity or an accent
    Arpege,   // "w": an arpeggio to place
  } issue = Ignoree;
  int32_t redemarrage = 0;  // X: after the X-th restart of the bar count (0: any)
  int32_t mesure = 0;       // M
  int32_t occurrence = 0;   // K: the K-th bar numbered M (0: the first)
  bool depuisFin = false;   // "-": durations counted from the end of the bar
  int32_t duree = 0;        // D, from 1
  // The value in its shortest decimal form; for an arpeggio the rest of the
  // line from its "w", in lower case.
  std::string valeur;
  // What follows the value: the suffix ("" "<" ">" "/" "/2" "/<" "/2<"...),
  // or for an arpeggio the same text as `valeur`.
  std::string suite;
  bool accent = false;  // "/": into Velo% of the chord's notes, else into Velo
  int32_t piste = 0;    // "/N": only the notes of track N
  bool rampe = false;   // "<" or ">": a gradual change up to this value
};

// Reads a line whose blanks are already removed.
LigneVelo analyserLigneVelo(std::string_view ligne);

}  // namespace notepad
