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
  // The duration keys, the bar check and the rescaling.
  bool TraiterToucheDurees(const std::string& car, int& keyAscii) override;
  void AfficherTotalDureesCol2(int32_t& ligne) override;
  // While the durations of an imported song are entered: when the bar of
  // the note at `ligne` is full, a bar line after that note (`ligne` then
  // the row to go on from, the next after the bar line, with the short
  // signal); a bar run over by the note gets the warning and no bar line.
  // `ligne` is 0 when nothing was inserted.
  void AvertirBarreMes(int32_t& ligne) override;
  void RemonterSurItem() override;
  void dieseBemol() override;
  void ConvertirDureesEn240(int quarter) override;
  // "+"/"-", the staccato lengths, the column copy and the arpeggio with
  // ties (DurationSteps), as the grid's common characters and Enter ask.
  void plusMoinsCar(const std::string& car) override;
  void staccato(const std::string& car) override;
  void entreeCopieCol2() override;
  void entreeArpegeLiaisons() override;
  // The block tools: zone copy, automatic bar lines, the transposition
  // screen and the search of time and key signatures.
  void entreeCopieZone() override;
  void entreeBarreAuto() override;
  void commandesTransposition(int keyCode, int shift) override;
  bool sortieRechercheMK(int keyCode, int shift) override;
  void commandesRechercheMK(int keyCode, int shift) override;

  CommandesDurees commandes;
  // Numbers the bars of the durations table through the work grid.
  void Comptage() override;

  // The moving, searching and editing commands of the durations grid.
  GrilleDurees grilleDurees;
  // The structure keys of the duration key interpreter and the bar-line
  // redistribution.
  TouchesStructure structure;
  TouchesDurees touchesDurees;
  // The block tools.
  ZoneCopie zone;
  Trille trille;
  BarresAuto barresAuto;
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
