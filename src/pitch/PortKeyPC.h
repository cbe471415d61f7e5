// The computer-keyboard entry as the work grid reaches it: the entry values
// of a row, the staff diagram, the place label and the key interpreter.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include <string>

#include "grid/Ports.h"
#include "pitch/EcranKeyPC.h"
#include "pitch/EtatKeyPC.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"

namespace pitch {

class PortKeyPC : public grid::PitchEntryPort {
 public:
  PortKeyPC(EtatKeyPC& etat, Portee& portee, TouchesKeyPC& touches, EcranKeyPC& ecran)
      : etat_(etat), portee_(portee), touches_(touches), ecran_(ecran) {}

  void FormKeyDown(int keyCode, int shift) override { touches_.FormKeyDown(keyCode, shift); }
  void Alterer(int32_t& pitchClass) override { touches_.Alterer(pitchClass); }
  int AlterationLocale(int32_t row) override { return touches_.AlterationLocale(row); }
  void quitterLigneK(int32_t ligne) override { touches_.quitterLigneK(ligne); }
  void AfficherBouleKeyPC(int32_t ligne, const std::string& note) override { portee_.AfficherBouleKeyPC(ligne, note); }
  void AfficherEndroitKey() override { ecran_.AfficherEndroitKey(); }
  void PorteeClefSol() override { portee_.PorteeClefSol(); }
  void PorteeClefFa() override { portee_.PorteeClefFa(); }
  void PorteeClefUt() override { portee_.PorteeClefUt(); }
  int32_t marqueAccordKeyPC(int32_t entree) override { return valeur(etat_.entrees.VelociteEvenement, entree); }
  int32_t mesureKeyPC(int32_t entree) override { return valeur(etat_.entrees.LignesKeyPC, entree); }
  int32_t codeKeyPC(int32_t entree) override { return valeur(etat_.entrees.AlterationsNotesPage, entree); }
  int32_t nbreEntreesKeyPC() override { return etat_.NbreEntreesKeyPC; }
  int32_t mesureKeyPCAuDessus(int32_t entree) override {
    // Straight down the array, from its last entry at the most: a row past
    // it reads 0.
    const std::vector<int32_t>& v = etat_.entrees.LignesKeyPC;
    for (int64_t k = std::min<int64_t>(entree, static_cast<int64_t>(v.size()) - 1); k > 1; --k)
      if (v[static_cast<size_t>(k)] > 0) return v[static_cast<size_t>(k)];
    return 0;
  }

 private:
  static int32_t valeur(const std::vector<int32_t>& v, int32_t i) { return valeurLigne(v, i); }
  EtatKeyPC& etat_;
  Portee& portee_;
  TouchesKeyPC& touches_;
  EcranKeyPC& ecran_;
};

}  // namespace pitch
