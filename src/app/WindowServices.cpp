/*
 * Runs the three installers on the App: settings, then languages, then closing.
 */
#include "app/WindowServices.h"

#include "app/Closing.h"
#include "app/Languages.h"
#include "app/Settings.h"

namespace app {

void installerServicesFenetre(App& app) {
  installerReglages(app);
  installerLangues(app);
  installerFermeture(app);
}

}  // namespace app
