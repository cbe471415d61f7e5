// What a cell of the velocities table holds, by its column and its row's
// function (column 2): the one rule for what typing and pasting may put into
// the cell editor and for what leaving the editor stores, whichever way the
// cell is left (Enter, an arrow, F1/F2, F9, a click on another cell, the grid
// taking the focus back).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace grid {

// Whether the editor's text (UTF-8) holds only characters its cell takes:
// digits in Piste, Durée, Velo and Tempo, in a time signature's two numbers
// and in the Velo% of an "FI" row; in other Velo% cells an accent with its
// leading minus, or on a key signature's row its "#" or "b"; in Fct and Note
// (codes, labels, the free text of an "FI" row) any character that prints.
// No control character (Tab, Ctrl+letter) goes into any cell.
bool texteAdmisVelocites(std::string_view texte, int colonne, std::string_view fct);

// The value the cell stores for the editor's text, in its shortest form;
// none when the text is no value of the cell, which then keeps its own:
// - Durée, Velo, Tempo: a whole number, 0 included ("007" gives "7"; a 0
//   clears a velocity or a tempo);
// - Velo%: an accent, negative ones and 0 included ("-7", "-0" gives "0");
//   on an "FArm" row a key signature, "#0" to "#7" or "b1" to "b7"; on an
//   "FMes" row the numerator; on an "FI" row its value;
// - Durée of an "FMes" row: the denominator; a time signature's numbers and
//   an "FI" row's value are 1 or more;
// - Note of an "FI" row: the free text without its leading blanks;
// - Piste, Fct and the Note of other rows: none (typed text there is not kept).
// A text without a digit (nothing, a lone minus) is no number: none.
std::optional<std::string> valeurCelluleVelocites(std::string_view texte, int colonne, std::string_view fct);

// What the cell `colonne` of a row, holding `valeur`, becomes when the row's
// function changes from `avant` to `apres` by a key: a time signature's
// numbers (Velo% and Durée of "FMes") and a key signature (Velo% of "FArm")
// are no accent or duration, nor the other way round, and a pedal's kind
// (Note of "Ped" and "Ped*") is no note or text of another kind. A row that
// becomes a key signature takes "#0" (no sharp or flat), one that becomes a
// time signature 4/4; one that stops being either takes "0" there (no accent;
// the signature took no time); one that becomes "FI" takes 1 in Velo% unless
// it holds a value of 1 or more; a pedal that becomes another kind leaves its
// Note empty. None: the cell keeps its text.
std::optional<std::string> valeurNouvelleFonction(int colonne, std::string_view avant, std::string_view apres,
                                                  std::string_view valeur);

}  // namespace grid
