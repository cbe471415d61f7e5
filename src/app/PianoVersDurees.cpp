#include "app/PianoVersDurees.h"

#include "app/App.h"

namespace app {

void PianoVersDurees::clic() { app_.svc.dialogs.beep(); }

}  // namespace app
