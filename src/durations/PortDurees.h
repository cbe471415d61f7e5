// The durations subsystem as the work grid reaches it: the bar count and the
// bar labels of the numbering, the duration keys and the key-up commands of
// the durations screen.
#pragma once
#include <cstdint>
#include <string>

#include "durations/BarresAuto.h"
#include "durations/CommandesDurees.h"
#include "durations/GrilleDurees.h"
#include "durations/SignaturesPistes.h"
#include "durations/TouchesStructure.h"
#include "durations/TouchesDurees.h"
#include "durations/Transposition.h"
#include "durations/Trille.h"
#include "durations/ZoneCopie.h"
#include "grid/Ports.h"

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace durations {

class Durees;
class DurationSteps;

class PortDurees : public grid::DurationsPort {
 public:
  PortDurees(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches,
             DurationSteps& pas, FenetreDurees& fenetre);

  std::string NbreMesures() override;
  bool nomMesure(int32_t k, std::string& label) override;
  // The key-up block of the durations screen: the command of the key in
  // `commandes`, if any.
  void commandesDurees(int index, int& keyCode, int shift) override;
  // The duration keys with Enter and its move on, and an imported table's
  // rescaling and typing.
  void TraiterToucheDurees(const std::string& car, int& keyAscii) override;
  void Descendre() override;
  void stockerTexteDurees(bool depuisFocus) override;
  void supprimerArmaturesDoubles(int32_t ligne) override;
  void dieseBemol() override;
  void recadrerMidi() override;
  void echapSaisieImport() override;
  // "+"/"-" and the staccato lengths (DurationSteps), as the grid's common
  // characters ask.
  void plusMoinsCar(const std::string& car) override;
  void staccato(const std::string& car) override;
  // The transposition screen and the search of time and key signatures.
  void commandesTransposition(int keyCode, int shift) override;
  bool sortieRechercheMK(int keyCode, int shift) override;
  void commandesRechercheMK(int keyCode, int shift) override;

  CommandesDurees commandes;
  // Numbers the bars of the durations table through the work grid.
  void Comptage() override;

  // The block tools that Enter finishes (built before the duration keys).
  ZoneCopie zone;
  BarresAuto barresAuto;
  // The duration keys, Enter and its move on to the next row to time.
  TouchesDurees touchesDurees;
  // The moving, searching and editing commands of the durations grid.
  GrilleDurees grilleDurees;
  // The structure keys of the duration key interpreter and the bar-line
  // redistribution.
  TouchesStructure structure;
  // The other block tools.
  Trille trille;
  SignaturesPistes signatures;
  Transposition transposition;

 private:
  // Fills `commandes` (run once, by the constructor).
  void brancherCommandes();

  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
  DurationSteps& pas_;
};

}  // namespace durations
