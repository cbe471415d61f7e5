// The settings file of the settings folder, read once per run and written at
// closing, and the five recent-file lists with their File menu items.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace app {

class App;

// Reads Trelludio.lyr once per run (later calls do nothing).
void OuvrirLyr(App& app);
// Writes Trelludio.lyr (creating the settings folder); false when it could
// not be written. A folder or file name that cannot be stored as one item
// keeps the value the file held.
bool EnregistrerLyr(App& app);

// Moves `chemin` to the front of a list: found (case ignored) at place n, the
// entries before it move down one place and the stored form goes first; not
// found, the others move down and the fourth is dropped. An empty path, or
// one that the settings file could not hold, leaves the list unchanged.
void avancerRecent(std::array<std::string, 4>& liste, const std::string& chemin);
// A file of that list's kind was read or written: to the front of the list,
// and the file in hand of its kind.
void ajouterRecent(App& app, int liste, const std::string& chemin);
// The file of that kind read or written since the start screen was built;
// "" when there is none.
std::string fichierEnMain(const App& app, int liste);
// A new piece of work of that kind, in no file yet: none is in hand, so
// saving over any existing file asks first.
void oublierFichierEnMain(App& app, int liste);

// The list a screen shows in its File menu; -1 for the screens without one.
int listeRecentsEcran(int ecran);
// Fills mnuFichierRecent(0..3): "1  Name" for each non-empty entry in order,
// the separator when one is shown. `liste` -1 hides them all.
void MontrerRecents(App& app, int liste);
// The bare name of a path: after the last folder separator, up to the first ".".
std::string nomNu(const std::string& chemin);

// A recent-file menu item: on a screen with a list, opens the entry shown
// at that item through the screen's open handler.
void mnuFichierRecentClick(App& app, int index);
// For open handlers: the entry asked for by a recent-file item, once (the
// request is cleared), or nullopt when the dialog is to be shown.
std::optional<std::string> prendreCheminRecent(App& app, int liste);

// Wires the settings reader, the recent lists and their menu items.
void installerReglages(App& app);

}  // namespace app
