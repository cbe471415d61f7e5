// The velocities screen (4): its layout, the fills of the velocity table
// (after a conversion, back from the phrases screen, after a MIDI import),
// the note labels, the key help and the track-role labels.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "context/Ports.h"

namespace velocities {

class Velocites;

// A gradual change (">") in the per-row integer lists.
inline constexpr int32_t kValeurGraduelle = -31117;
// "FM", "FM+", "FA", "FA+", "FA-".
bool estFonctionNote(std::string_view f);
// A key signature's Velo% text: "#3", "#0", "b2".
std::string texteArmature(int32_t n);

class EcranVelocites : public app::VelocitiesScreen {
 public:
  explicit EcranVelocites(Velocites& v) : v_(v) {}
  EcranVelocites(const EcranVelocites&) = delete;
  EcranVelocites& operator=(const EcranVelocites&) = delete;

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
  // The table and its companions anew (the *.Wek reader, the pianist's log).
  void creerTable(int32_t lignes);

 private:
  void remplirApresConversion();
  void remplirDepuisPhrases();
  void remplirApresImport();

  Velocites& v_;
};

}  // namespace velocities
