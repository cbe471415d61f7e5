// The durations player: the event list played step by step on the tick, with
// the local tempi and their ramps, and the positioning by bar and by onset.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velocities/TempoLocal.h"

namespace listening {

class Ecoute;
class LecteurDurees;

// The player's tracks as the ramp count of the local tempo table reads them:
// placing the voices at a bar moves the player's positions, and putting the
// last voice back restores the bar, position and tempo the player had.
class VoixLecteur : public velocities::VoixEcoute {
 public:
  explicit VoixLecteur(LecteurDurees& l) : l_(l) {}
  int nbreVoix() const override;
  void placerALaMesure(int32_t mesure) override;
  velocities::PositionVoix position(int voix) const override;
  void retablir(int voix, velocities::PositionVoix p) override;
  int32_t dernierEvenement(int voix) const override;
  int32_t code(int32_t evenement) const override;
  int32_t duree(int32_t evenement) const override;

 private:
  LecteurDurees& l_;
  // The player's bar state before the first placing, put back with the last
  // voice.
  struct Garde {
    int32_t NumeroMesure, PositionMesure, LongueurMesure, TempoEcoute, MesureSuspendue;
  } garde_{};
  bool gardee_ = false;
};

class LecteurDurees {
 public:
  explicit LecteurDurees(Ecoute& e) : e_(e) {}

  // The player's per-track arrays and the listening settings sized to cover
  // `pistes` tracks; values already there are kept.
  void dimensionner(int32_t pistes);
  // The start state after a conversion: each track on its first note or
  // rest, every track made as long as the longest, nothing waiting.
  void placerAuDebut();
  // Space: playback starts from the current position, after the silent pass.
  void demarrer();
  // Space while playing: stop, every sounding note ended; positions kept.
  void arreter();
  // Steps until a wait is needed or the song ends (the tick's call).
  void PlayDur();
  // Every track placed at the start of bar NumeroMesure. An empty `origine`
  // shows the bar label afterwards, "Ecouter" does not.
  void NiemeF1EecouterDur(std::string& origine);
  // F3: every track on to the next onset of a note or rest.
  void DureeSuivanteEcouterDur();
  // F4: back to the previous onset.
  void DureePrecedenteEcouterDur();
  // NumeroMesure and PositionMesure from track 1's position; `apparent` 1
  // also shows the bar label.
  void ChercherNMesEcouterDur(int apparent);
  // F9: bars counted by the bar lines of the reference track, whatever the
  // durations; the message says the music can be heard.
  void MesuresParBarresF9();

  // The voices the ramp count of the local tempo table walks.
  VoixLecteur voix{*this};

 private:
  friend class VoixLecteur;
  Ecoute& e_;
  // Per track and written pitch: the channel (0 none) and pitch its
  // sounding note went out on, where its note-off goes whatever the
  // settings changed meanwhile.
  struct Envoi {
    uint8_t canal = 0, hauteur = 0;
  };
  std::vector<std::array<Envoi, 128>> envois_;

  int32_t pistes() const;
  int32_t debut(int32_t t) const;  // the event before track t's first
  int32_t fin(int32_t t) const;    // track t's last event
  int32_t hauteur(int32_t i) const;
  int32_t dureeEv(int32_t i) const;
  int32_t type(int32_t i) const;

  // The outcome of one step: wait for the tick, play the next step at once,
  // or the song is over.
  enum class Issue { Attendre, Suite, Fini };
  Issue etape();
  void passeSilencieuse();
  void placerParBarres(bool montrer);
  // The tempo table at a new bar, and the tempo of the step.
  void entrerMesure();
  void tempoDuPas();
  void calculerAttente(int32_t ticks);
  void envoyerGroupes();
  // The tracks due load their wait; ProchainPas, the smallest, is taken
  // from every wait.
  void prochainPas();
  void avancer();
  void finDuMorceau();
  void afficherMesure(bool tournerPartition);
  void mesureDepuisSignature();
  int32_t nbreEntrees() const;
  int32_t tempoALaMesure(int32_t mesure, int32_t sinon) const;
  int32_t canal(int32_t t);
};

}  // namespace listening
