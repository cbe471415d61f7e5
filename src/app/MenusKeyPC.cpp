#include "app/MenusKeyPC.h"

#include "app/App.h"

namespace app {

void MenusKeyPC::mnuOuvrirKeyPCClick() { app_.svc.dialogs.beep(); }
void MenusKeyPC::mnuSousKeyPCClick() { app_.svc.dialogs.beep(); }
void MenusKeyPC::mnuNouveauKeyPCClick() { app_.ecranKeyPC.nouvelleEntree(); }
void MenusKeyPC::SuiteKeyPc() { app_.svc.dialogs.beep(); }

}  // namespace app
