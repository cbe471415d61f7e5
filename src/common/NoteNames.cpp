/*
 * Builds note labels from four tables of twelve names, chosen by letters or solfège and by sharps
 * or flats, with the accidental added afterwards.
 */
#include "common/NoteNames.h"

namespace tl {

namespace {
const char* const kLettres[12] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
const char* const kLettresBemols[12] = {"C", "D", "D", "E", "E", "F", "G", "G", "A", "A", "B", "B"};
const char* const kSolfege[12] = {"Do", "Do", "Re", "Re", "Mi", "Fa", "Fa", "Sol", "Sol", "La", "La", "Si"};
const char* const kSolfegeBemols[12] = {"Do", "Re", "Re", "Mi", "Mi", "Fa", "Sol", "Sol", "La", "La", "Si", "Si"};
bool altere(int classe) {
  return classe == 1 || classe == 3 || classe == 6 || classe == 8 || classe == 10;
}
}  // namespace

std::string nomClasse(int classe, bool lettres, bool bemols) {
  if (classe < 0 || classe > 11) return {};
  const char* const* table = lettres ? (bemols ? kLettresBemols : kLettres) : (bemols ? kSolfegeBemols : kSolfege);
  std::string s = table[classe];
  // The tables hold bare names, so class 1 is C with # or D with b.
  if (altere(classe)) s += bemols ? "b" : "#";
  return s;
}

std::string libelleNote(int note, bool lettres, bool bemols) {
  std::string n = std::to_string(note);
  std::string label;
  if (lettres) {
    label = n + " - ";
  } else {
    label = n;
    while (label.size() < 3) label += ' ';
    label += ' ';
  }
  // In C++ the remainder of a negative number is negative or zero, so -12 would otherwise be named
  // as class 0.
  if (note >= 0) label += nomClasse(note % 12, lettres, bemols);
  label += std::to_string(note / 12);  // toward zero
  return label;
}

}  // namespace tl
