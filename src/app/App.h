// The application object: owns the song and every state object together with
// the services (MIDI out and in, timer and clock, wave player, dialogs,
// paths). Tests build one with fake services; main.cpp with the real ones.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Screens.h"
#include "app/Texts.h"
#include "common/Song.h"
#include "grid/KeyPress.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "platform/Devices.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Paths.h"

namespace app {

struct Services {
  plat::MidiOutBackend& midiOut;
  plat::MidiInBackend& midiIn;
  plat::Clock& clock;
  plat::Timer& timer;
  plat::WavePlayer& wave;
  plat::Dialogs& dialogs;
  plat::Paths paths;
};

// One branch of the command-button dispatcher: the screens it serves, in
// the dispatcher's order, and what a click of a given index does there.
struct BrancheBouton {
  std::vector<int> ecrans;
  std::function<void(int index)> action;  // empty: the screen's Part is not built yet
};

class App {
 public:
  explicit App(Services services);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Services svc;
  plat::Form form;  // frmMain
  plat::Surface surface;
  tl::Song song;
  ScreenState screen;
  Texts texts;
  int Langue = 0;  // 0 French, 1 Dutch, 2 English

  midi::MidiOut midiOut{*this};
  midi::TimerTick tick{*this};
  midi::Voice voice{*this};
  grid::WorkGrid grid{*this};
  // The grid controls Fg2(0) (work grid) and Fg2(1) (Notepad grid); nullptr
  // for another index.
  plat::GridControl* grille(int index) {
    return index == 0 || index == 1 ? &grid.Fg2(index) : nullptr;
  }

  // Start-up state
  int DerniereImageAccueil = 0;
  bool ReglagesLus = false;
  bool IgnorerClicBouton = false;
  std::string CheminChoisi, DossierFichier, NomFichier;
  bool ScoModifie = false;
  bool PartitionChargee = false;
  std::string NomPartition;
  int NoteExtremeBasse = 21, NoteExtremeHaute = 108;
  int BorneBasse = 21, BorneHaute = 108;

  // --- Start-up and the main window -------------------------------------
  // Start-up up to the splash. `widthPx`/`heightPx`: the maximised window's
  // inner size in device-independent pixels.
  void Inleiding(int widthPx, int heightPx);
  // The design-time controls and menus of the main window.
  void construireFormulaire();

  // Reads the settings file once per run (hook: settings module).
  std::function<void()> lireReglages;
  // The language fill of the stored language (0 French; 1, 2 the translation
  // files). Hook for the translation reader.
  std::function<bool(int langue)> chargerTraduction;
  // The language dialog (frmLangueTlx): applies the choice.
  void dialogueLangue();
  // Re-captions the current screen, the menus and the device dialog.
  void Traduire();
  std::vector<std::function<void()>> traducteurs;  // later screens add their parts

  // --- Start screen and the way back -------------------------------------
  void EcranEntree();
  void MenuEcran1_Click();
  // Moves a file to the front of a recent list (hook: settings module).
  std::function<void(int liste, const std::string& chemin)> ajouterRecent;
  // Further state that the start screen clears (hooks of later screens).
  std::vector<std::function<void()>> effacerEtatDepart;
  // Saves changed bar-number marks (hook: score pages).
  std::function<void()> EnregistrerSousSco;

  // --- Command buttons ---------------------------------------------------
  void cmdBoutonClick(int index);
  void cmdBoutonKeyDown(int index, int keyCode, int shift);
  void cmdBoutonKeyPress(int index, int keyAscii);
  void cmdBoutonKeyUp(int index, int keyCode, int shift);
  // Registers what a screen's buttons do; the first matching branch runs.
  void brancherBoutons(int ordre, BrancheBouton b);
  const std::vector<BrancheBouton>& branches() const { return branches_; }
  // The start-screen tasks (button index 0..16).
  std::function<void(int index)> tacheDepart;
  void quitterAccueil();
  // Entry points of other screens that the buttons' key handlers reach
  // (filled by the screens that own them).
  std::function<void(int index, int keyCode, int shift)> lstPisteKeyDown;
  std::function<void(int index, int keyAscii)> lstPisteKeyPress;
  std::function<void(int keyAscii)> grilleKeyPress;
  std::function<void(int keyCode, int shift)> grilleKeyUp;
  std::function<void(int keyAscii)> PartitionKeyPress;

  // Menus: what a click on each does (by name; the index is the member's).
  std::map<std::string, std::function<void(int index)>> menus;
  void menuClick(const std::string& name, int index = -1);
  // Clicks on other controls (lists, option buttons), by name.
  std::map<std::string, std::function<void(int index)>> controlClicks;
  // Closing the window: false keeps the program open (hook: closing).
  std::function<bool()> QueryUnload;
  bool demanderFermeture() { return QueryUnload ? QueryUnload() : true; }

  // Window caption of a work screen: folder, name and extension, cut to its
  // last 95 characters on small screens.
  std::string legendeFichier(const std::string& extension) const;

  // Font sizes in multiples of FacteurEchelle.
  double taille(double multiple, double plus = 0) const {
    return multiple * surface.FacteurEchelle + plus;
  }

  // The grid's keys, editor, cell commit and pop-up lists. Declared last: it
  // plugs itself into the grid and the key hooks above.
  grid::GridKeys gridKeys{*this};

 private:
  std::vector<BrancheBouton> branches_;
  void brancherParDefaut();
};

// The splash picture: the next "Plumavo<n>.bmp"/".jpg" after `derniere` in
// `names` (the folder listing), by the rules of the splash choice. Returns
// the file name to load and writes the chosen number back; "" when none.
std::string choisirImageAccueil(const std::vector<std::string>& names, int& derniere);

}  // namespace app
