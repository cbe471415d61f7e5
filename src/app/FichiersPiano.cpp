#include "app/FichiersPiano.h"

#include "app/App.h"

namespace app {

void FichiersPiano::mnuOuvrirPit() { app_.svc.dialogs.beep(); }
void FichiersPiano::mnuSousPit() { app_.svc.dialogs.beep(); }
void FichiersPiano::LireFichierPia() { app_.svc.dialogs.beep(); }
void FichiersPiano::EnregistrerPit() { app_.svc.dialogs.beep(); }

}  // namespace app
