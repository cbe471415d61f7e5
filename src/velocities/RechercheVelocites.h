// The searches and jumps of the velocities grid (notes outside the bound,
// the bar list, F9 and the selective accents, F12, Ctrl+M), the velocity
// relief of F11 and the keyboard and track switch rows of J.
#pragma once
#include <cstdint>
#include <string>

namespace velocities {

class Velocites;

class RechercheVelocites {
 public:
  explicit RechercheVelocites(Velocites& v) : v_(v) {}
  RechercheVelocites(const RechercheVelocites&) = delete;
  RechercheVelocites& operator=(const RechercheVelocites&) = delete;

  // Shift+F4 (vers le haut) and Ctrl+F4: the next note outside the bound.
  void horsBorne(bool versLeHaut);
  // F8: the bar list.
  void listeMesures();
  // F9 / Shift+F9: the next (previous) item of the chosen kind.
  void rechercheF9(bool precedent);
  // Alt+F9: the help messages on selective accents.
  void aideAccentsSelectifs();
  // F12: a row by number.
  void allerLigne();
  // Ctrl+M: the last row below the cursor whose Fct, Note and Velo% read 0.
  void derniereLigneVide();
  // F11: a relative accent over a chord, an arpeggio or a selection.
  void relief(int shift);
  // J: a keyboard or track switch row (cycle, edit or insert).
  void toucheJ();
  // Alt+J: the next switch row.
  void ligneBasculeSuivante();
  // Ctrl+J: the help messages on playing on two keyboards.
  void aideDeuxClaviers();

  // --- search: ---
  // An empty row inserted at LigneCurseur with every reference kept: the
  // note-offs, the marks and the route's phrase starts.
  void insererLigneVide();

 private:
  // The F9 choice frame laid out and shown.
  void ouvrirCadreChoix(bool precedent);
  // The kind chosen in the frame ("NoteOnP3" when none is).
  std::string genreChoisi() const;
  // The item search of F9, and the value search of the cursor column.
  void rechercheGenre(bool precedent);
  void rechercheValeur(bool precedent);
  // The cursor on `ligne` with the position label.
  void allerA(int32_t ligne);

  Velocites& v_;
};

// Whether a row's Fct matches an F9 kind code ("FM", "FMes", "NoteOnP2"...).
bool fctDuGenre(const std::string& genre, const std::string& fct, const std::string& piste);

}  // namespace velocities
