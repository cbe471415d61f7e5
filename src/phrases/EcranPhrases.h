// The phrases screen: entry, the per-row arrays, playing velocities and durations, the sound options, the way back.
#pragma once

#include <cstdint>
#include <string>

namespace phrases {

class Phrases;

class EcranPhrases {
 public:
  explicit EcranPhrases(Phrases& p) : p_(p) {}

  // Menu "P&hrases": the screen over the velocity table (a beep when the
  // table is empty). From the phrases screen itself the arrays go back into
  // the table first.
  void mnuPhrasesClick();

  // The bar text of the last bar line at or before the current row; sets
  // the phrase number and the pedal indicator, turns the score pane.
  std::string CalculerNFRnF1E();
  // The position display after the current row moved: phrase number, bar,
  // the score pane's mark.
  void afficherPosition(int32_t ajout = 0);

  // An empty row at `r` of every per-row array, note-off references that
  // follow renumbered. False, with a message and nothing changed, when the
  // arrays are full (their capacity is fixed at entry) or `r` lies outside
  // 1 .. rows + 1.
  bool InsereDansPhrases(int32_t r);

  // The sound options on this screen (clicks), and the keys typed on them.
  void optKClick();
  void optMClick();
  void optPisteViergeClick();
  void optContinuerPisteClick();
  void optionKeyPress(int keyAscii);
  void cmdReset120Click();

  // Button 0: the arrays written back into the table, the velocities
  // screen again on the row in hand. Nothing while the player plays.
  void quitter();
  // For the commands that read the table while the phrases screen is up
  // (the Traiter menu): the player stopped, then the screen left as with
  // button 0. Nothing on another screen.
  void ecrireTableDepuisPhrases();

 private:
  void placerControles();
  void deballer();
  void calculerVelocites();
  void calculerDurees();
  void marquerPistes();
  void restaurerReglages();
  std::string composerReglages() const;
  void ecrireTableau();
  // The option `nom` selected in its frame (its partner cleared); true when
  // that changed the selection.
  bool choisirOption(const std::string& nom);
  void sonOption(int statut, int programme, bool melodiePiano);

  Phrases& p_;
};

}  // namespace phrases
