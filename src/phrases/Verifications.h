// The checks of the velocity table before the performance file, and their printed error list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace phrases {

class Phrases;

class Verifications {
 public:
  explicit Verifications(Phrases& p) : p_(p) {}

  // At most this many messages in one run.
  static constexpr int kMaxErreurs = 21;

  // Checks the velocity table: tidies its marker rows, then looks for bad
  // notes and durations, unpaired pedals, note-offs on another track, notes
  // switched on twice or never switched off along the route, and phrase
  // starts inside long passages. True when nothing was found: the table may
  // be written, EcranCourant is 4. False when the error list is shown
  // (EcranCourant 17).
  bool Eteint3Bas();
  // Shows the error list screen with `texte`.
  void SortirEteint3Erreur(const std::string& texte);
  // After the performance file: every note-off of pitch "1" that directly
  // follows its note-on is deleted, references renumbered, no question.
  void SupprimerNoffMetronome();

  // The last run's error count and error text (without the heading).
  int NbreErreursQvx() const { return nbreErreurs_; }
  const std::string& TexteErreursQvx() const { return texte_; }

 private:
  Phrases& p_;

  // The state of one run.
  std::string texte_;
  int nbreErreurs_ = 0;
  bool erreurSignalee_ = false;
  // Per note kind (FM, FM+, FA, FA+, FA-) and pitch, the row of the last
  // note-on not yet switched off on the route walk; 0: none.
  std::array<std::array<int32_t, 128>, 5> derniereNoteOn_{};
  // Per pedal kind 1..3: open, the row that opened it, the row that last closed it.
  std::array<bool, 4> pedaleOuverte_{};
  std::array<int32_t, 4> ligneOuverture_{}, ligneFermeture_{};
  bool dansPassageLong_ = false;

  bool plein() const { return nbreErreurs_ >= kMaxErreurs; }
  // One message (a line) counted; none once the list is full.
  void erreur(const std::string& message, bool signalee);
  // The error list with its heading on the error screen.
  void montrer();

  bool verifierNotes();  // false when an error was found
  void verifierPedales();
  void verifierPistesNoteOff();
  void verifierParcours();
  void parcourirLignes(int32_t debut, int32_t fin);
  void verifierPassagesLongs();
  void notesSansNoteOff();
};

}  // namespace phrases
