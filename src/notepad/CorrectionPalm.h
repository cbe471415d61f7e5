// The correction screen of the Notepad durations import: the box txtPalm
// over the text cell of the current line of the Notepad grid Fg2(1), its
// keys (the line checked before the box leaves it, lines inserted, deleted,
// copied, joined and split, bars not counted or restarting the count), the
// bar labels renumbered, and Esc that resumes the merge.
#pragma once

#include <cstdint>
#include <string>

namespace notepad {

class BlocNotes;

class CorrectionPalm {
 public:
  explicit CorrectionPalm(BlocNotes& b) : b_(b) {}

  // The box's events.
  void KeyDown(int keyCode, int shift);
  void KeyPress(int keyAscii);
  void KeyUp(int keyCode, int shift);
  void GotFocus();
  // Puts the box on Notepad line `ligne`.
  void PositionnerTxtPalm(int32_t ligne);
  // The grammar check of the line in the box; false when it was refused.
  bool VerifierModifPalm();
  // The bar labels from the current line to the end of its track.
  void UpdateNMesPalm();

  int32_t LigneBlocNotes = 0;  // the line the box edits
  bool EtatTxtPalm = false;    // the box's text changed since it was stored
  bool LigneRefuseePalm = false;
  bool CopieLignePalm = false;
  int32_t LigneSourcePalm = 0;
  int SelStart = 0;  // the caret in the box, in characters

 private:
  std::string& texte();
  // The byte of the box's text where the caret stands (the caret kept within the text).
  size_t caret();
  std::string ligne(int32_t r) const;
  std::string etiquette(int32_t r) const;
  void ecrire(int32_t r, const std::string& texte);
  void etiqueter(int32_t r, const std::string& e);
  bool ligneDePiste(int32_t r) const;
  // Checks a changed line; false when it was refused (the box stays).
  bool verifierLigne();
  void allerA(int32_t r);
  void reprendre();
  void insererLigne(int32_t r);
  void supprimerLigne(int32_t r, bool sansQuestion);
  void coller();
  void nonCompte();
  void recommence();
  void joindre();
  void couper();
  void aligner();
  void lignePageSuivante(bool bas);

  BlocNotes& b_;
};

}  // namespace notepad
