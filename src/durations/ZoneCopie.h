// Zone copy and cut on the durations grid: F6 (copy) or Ctrl+F6 (cut) arms
// it, the first Enter fixes the zone from the grid selection, the second
// Enter pastes it, once or several times, before the cursor row. The trill
// command hands it a zone, a destination and a number of copies directly.
#pragma once
#include <cstdint>
#include <string>

namespace app {
class Context;
}
namespace grid {
class WorkGrid;
class GridKeys;
}  // namespace grid

namespace durations {

class Durees;

class ZoneCopie {
 public:
  ZoneCopie(app::Context& app, Durees& durees, grid::WorkGrid& grille, grid::GridKeys& touches);
  ZoneCopie(const ZoneCopie&) = delete;
  ZoneCopie& operator=(const ZoneCopie&) = delete;

  // Enter while a copy or cut is pending (WorkGrid::CopieZone): fixes the
  // zone, or pastes it at the cursor row.
  void entree();

  // A request of the trill command: "<copies>Trille" pastes that many
  // copies without asking; emptied by the trill after each use.
  std::string DemandeTrille;
  // The last row of the block pasted last (the Notepad import goes on from it).
  int32_t LigneDureeBlocNotes = 0;

 private:
  void choisirZone();
  void coller();
  int64_t nombreCopies();
  std::string titre() const;  // of the message boxes
  void cacherMessages();
  void terminer();
  void affichageFinal();

  app::Context& app_;
  Durees& durees_;
  grid::WorkGrid& grille_;
  grid::GridKeys& touches_;
};

}  // namespace durations
