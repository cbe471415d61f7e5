// The keys and clicks of the lists of the phrases screen (tempo, part and
// loudness lists) and of the route screen: starting and stopping the
// phrase-list player, recording phrase starts and sustain-pedal passages
// while it plays, moving the current row, moving and deleting marks, the bar
// list, and the score-pane keys that pass through the lists.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace phrases {

class Phrases;

class TouchesListes {
 public:
  explicit TouchesListes(Phrases& p) : p_(p) {}

  // Keys of list `index` (0 tempo, 1 part or route, 2 loudness).
  void lstPisteKeyDown(int index, int keyCode, int shift);
  // Remembers the tempo for a digit, then the character commands.
  void lstPisteKeyPress(int index, int keyAscii);
  void lstPisteKeyUp(int index, int keyCode, int shift);
  // The list's top line moved (the tempo and part lists follow it).
  void lstPisteScroll(int index);
  // A click on list `index` (a selection changed by the user or the keys).
  void lstPisteClick(int index);

  // The character commands (Space, letters, "+", "-", the score pane's).
  void Executer_lstPiste_KeyPress(int index, int keyAscii);

  // An empty row inserted at `ligne` of every per-row array: the rows below
  // move one down, the note-off references and the row numbers in the marks
  // follow them. False, with a message, when the arrays are full.
  bool insererLigne(int32_t ligne);

 private:
  // --- The phrases screen ----------------------------------------------------
  void demarrerLecture();
  void arreterLecture();
  void enregistrerDebutPhrase();
  void entreeEnfoncee();
  void entreeRelachee();
  // Rows of the typed phrase starts inserted, and of the spacer rows opened
  // for them, in the numbering before.
  std::vector<int32_t> inserePhrasesTapees();
  // `phrases`: the rows where phrase starts were just inserted.
  void inserePassagesPedale(const std::vector<int32_t>& phrases);
  void touchesFonction(int keyCode, int shift);
  void deplacerLigneCourante(int keyCode, bool ctrl);
  void deplacerMarquePhrase(bool plusTard);
  void deplacerMarquePedale(bool plusTard, bool relachement);
  void supprimerPassagePedale();
  void supprimerMarquePhrase();
  void listeMesures();
  void touchesPartition(int keyAscii);
  void changerPartie(int sens);


  // --- Rows of the per-row arrays ---------------------------------------------
  std::string code(int32_t r) const;
  bool estNote(int32_t r) const;
  bool estBarre(int32_t r) const;
  bool estMarquePhrase(int32_t r) const;
  // A note-off: its code is the row of its note-on.
  bool estNoteOff(int32_t r) const;
  bool estPed(int32_t r) const;
  bool estPedRelache(int32_t r) const;
  int32_t duree(int32_t r) const;
  const std::string& marque(int32_t r) const;
  bool placePourUneLigne();
  void supprimerLigne(int32_t ligne);
  // Row `de` taken out and put back at `vers`; references follow.
  void deplacerLigne(int32_t de, int32_t vers);
  // A pedal or phrase row at `r`: track 0, `code`, every other value 0 or
  // empty, the ramp markers of the row after it kept.
  void ligneMarque(int32_t r, const std::string& code, int32_t hauteur);
  // The first row of the onset before row `m`: the rows that take no time
  // above `m` passed over, the row that takes time, then the rows with no
  // time above it. Nothing when a row `bloque` names stands in the way or
  // the walk passes the first row.
  std::optional<int32_t> attaquePrecedente(int32_t m, const std::function<bool(int32_t)>& bloque) const;
  // A spacer row opened after `r` takes over its duration; false when the
  // per-row arrays are full.
  bool dureeSurLigneSuivante(int32_t r);
  // The row numbers in the marks above `seuil` moved by `delta`.
  void decalerMarques(int32_t seuil, int32_t delta);

  // Whether the score pane stands beside the list.
  bool partitionVisible() const;
  Phrases& p_;
};

}  // namespace phrases
