// The velocities screen (4): its layout, the fills of the velocity table
// (after a conversion, back from the phrases screen, after a MIDI import),
// the note labels, the key help and the track-role labels.
#pragma once
#include <cstdint>
#include <string>

#include "app/Ports.h"

namespace velocities {

class Velocites;

class EcranVelocites : public app::VelocitiesScreen {
 public:
  explicit EcranVelocites(Velocites& v) : v_(v) {}
  EcranVelocites(const EcranVelocites&) = delete;
  EcranVelocites& operator=(const EcranVelocites&) = delete;

  bool available() const override { return false; }
  // Builds the velocities screen; fills the table after a conversion (3),
  // back from the phrases screen (10) and after a MIDI import (18).
  void Load_Tempo() override;
  // Start button 15.
  void demarrerEnregistrementPianiste() override;

  // Row LigneCourante from event `evenement` (MIDI import fill).
  void UneLigneDefinitif(int32_t evenement);
  // The Note label of row LigneCourante; "incrementer" also writes the grid cell.
  void NoteString_Tempo(int32_t& hauteur, std::string& texte);
  // The key help beside the grid.
  void Decor();
  // The track-role labels (ListeSigneEgal).
  void ComposerSigneEgal();

 private:
  Velocites& v_;
};

}  // namespace velocities
