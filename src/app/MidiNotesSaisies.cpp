#include "app/MidiNotesSaisies.h"

#include "app/App.h"

namespace app {

void MidiNotesSaisies::lire(const std::string& chemin) {
  (void)chemin;
  app_.svc.dialogs.beep();
}

}  // namespace app
