// The route screen and the route list: the phrases of the velocity table in
// one list, the route being built in another, the route entries established
// on the way back, and the route unfolded into one event list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velocities/DebutsPhrases.h"

namespace tl {
struct Song;
}

namespace phrases {

class Phrases;

// The most route entries a song keeps.
inline constexpr int32_t kMaxEntreesParcours = 2000;

// One line of the route list, read: a single phrase or a range, flagged when
// its first bar line is not counted.
struct LigneRoute {
  int32_t premiere = 0;
  int32_t derniere = 0;  // == premiere for a single phrase
  bool drapeau = false;
};
// Reads a route line ("9", "1 à 8", "5 à 7     F1E"); `mot` is the range
// word ("à"). The closing blank line reads as premiere 0.
LigneRoute lireLigneRoute(std::string_view ligne, std::string_view mot);
// Writes a route line; a flagged line gets "F1E" at its 11th character, or
// after one blank when its text is longer than 10 characters.
std::string ecrireLigneRoute(const LigneRoute& l, std::string_view mot);
// The route lines that show route entries again: consecutive phrases make
// one range; a flagged entry starts a line of its own.
std::vector<LigneRoute> lignesDepuisEntrees(std::span<const std::string> entrees);

// The columns the unfolding copies, indexed like the velocity table's rows
// (from 1); a missing value reads as 0 or "".
struct ColonnesDeveloppement {
  std::span<const std::string> TypeEvenement;
  std::span<const int32_t> PisteEvenement, HauteurEvenement, VelociteEvenement, DureeEvenement, TempoEvenement,
      ParamLigne;
  int32_t NbreLignes = 0;
};

class EcranParcours {
 public:
  explicit EcranParcours(Phrases& p) : p_(p) {}

  // The menu entry "Parcours": enters the screen; a beep with an empty table.
  void mnuParcoursClick();
  // The screen's buttons: 0 establishes the route and returns to the
  // velocities screen, 1 toggles FR / fs, 2 deletes a route line, 3 flags it.
  void clic(int index);
  // Clicks and keys of the lists lstPiste(0) (phrases) and lstPiste(1) (route).
  void lstPisteClick(int index);
  void lstPisteKeyDown(int index, int keyCode, int shift);
  void lstPisteKeyUp(int index, int keyCode, int shift);
  void lstPisteKeyPress(int index, int keyAscii);

  // The route lines into ListeParcours, NbreParcours and DebutPhrases; false
  // (a message, the route unchanged) when they make more than 2000 entries.
  bool ConstruireParcours();
  // The start row of each route entry's phrase from the table's marks.
  static void calculerDebutsPhrases(tl::Song& s);
  // The route unfolded into the song's ListeDeveloppee.
  void Developper(const ColonnesDeveloppement& c);

 private:
  Phrases& p_;

  struct Phrase {
    int32_t numero = 0;
    std::string marque;  // "FR", "fs" or "FS"
    std::string mesure;  // bar text of the phrase's first bar
    int32_t ligne = 0;   // row of the mark; 0 for the first phrase
  };
  std::vector<Phrase> phrases_;
  size_t largeurMesure_ = 0;

  // Shift held (a range being picked), Ctrl held, the next click ignored.
  bool EtatMaj = false;
  bool PasDix = false;
  bool IgnorerClicParcours = false;
  int32_t ProfondeurParcours = 0, DebutPlageParcours = 0, FinPlageParcours = 0;
  bool AvisF1EDonne = false;  // the explanation of button 3 was shown
  // The phrase list's own font, given back on leaving.
  std::string PoliceParcours;
  double TaillePoliceParcours = 0;

  void remplirPhrases();
  std::string lignePhrase(const Phrase& ph) const;
  std::string motPlage() const;
  void insererLigneRoute(const std::string& ligne);
  void basculerMarque();
  void supprimerLigne();
  void marquerF1E();
  void quitter();
  void tournerPartition();
};

}  // namespace phrases
