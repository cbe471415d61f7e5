// Keys on the option buttons of Frame1: the choice is made, the focus goes
// back to the grid so that the next F9 reaches it.
#include <string>

#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

void GridKeys::optKeyPress(const std::string& name, int keyAscii) {
  app::Context& a = app_;
  const int ecran = a.screen.EcranCourant;
  const bool veloSeul = name == "optNoteOnP1" || name == "optNoteOnP2" || name == "optNoteOnP3" || name == "optI";
  const bool aussiDurees = name == "optFirstNote" || name == "optAcroll" || name == "optS";
  const bool exportMidi = name == "optPed" || name == "optP";
  if (!veloSeul && !aussiDurees && !exportMidi) return;

  if (ecran == app::EcranVelocites) {
    ChoixAuClavier_ = true;
    a.form.setFocus("Fg2", 0);
  } else if (ecran == app::EcranDurees && !veloSeul) {
    if (name == "optP") Reponse_.assign(1, 'P');
    a.form.setFocus("Fg2", 0);
  } else if (ecran == app::EcranOptionsExportMidi && exportMidi) {
    ports().listening->optMKeyPress(keyAscii);
  }
}

}  // namespace grid
