// Installs the main window's services on a new App: the settings file and
// recent lists, the languages, the closing.
#pragma once

namespace app {

class App;
void installerServicesFenetre(App& app);

}  // namespace app
