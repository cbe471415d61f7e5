// The application object: owns the song and every state object together with
// the services (MIDI out and in, timer and clock, wave player, dialogs,
// paths). Tests build one with fake services; main.cpp with the real ones.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AidePages.h"
#include "app/Screens.h"
#include "app/TachesDepart.h"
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
  int windowFontSize = 12;  // frmMain's own font size, set from the screen at start-up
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

  // --- Settings file and recent files -------------------------------------
  // Recent lists, four full paths each, most recent first ("" empty). A
  // reader or writer of a work file calls ajouterRecent only after the file
  // was really read or written, then montrerRecents for its list.
  enum ListeRecents { RecentsPia = 0, RecentsPartition = 1, RecentsKey = 2, RecentsDur = 3, RecentsWek = 4 };
  std::array<std::array<std::string, 4>, 5> Recents;
  // Set by a recent-file menu item: the next open handler takes entry
  // IndexRecent (1..4) of its list instead of showing the open dialog.
  bool OuvertureRecent = false;
  int IndexRecent = 0;
  bool NotesExtremesConnues = false;  // both extreme keys known
  bool MenuFichierOuvert = false;     // the File menu was opened
  std::string ReglagesPhrases;        // the phrases screen's settings: empty at each start, stored at closing
  // Shows a recent list in the File menu (-1 hides the items).
  std::function<void(int liste)> montrerRecents;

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
  // Characters typed on other controls (option buttons), by name.
  std::map<std::string, std::function<void(int index, int keyAscii)>> controlKeyPress;
  // Closing the window: false keeps the program open (hook: closing).
  std::function<bool()> QueryUnload;
  bool demanderFermeture() { return QueryUnload ? QueryUnload() : true; }
  // The phrase-list player, stopped at closing (hooks: phrases screen).
  std::function<bool()> phrasesEnLecture;
  std::function<void()> Interrompre;

  // --- What the re-captioning reads of other subsystems (their hooks) ----
  std::function<int()> NbreNote;                  // notes of the song table
  std::function<int()> NbreMesures;               // bars of the song table
  std::function<std::string(int mesure)> nomMesure;  // label of a bar; "" : its number
  std::function<void(int mesure)> AfficherMesureEtPortee;
  // Writes the header row of the work grid: (column, text) pairs for the
  // screen; on the durations screen the grid also formats the four header
  // cells and leaves its current cell on row 0, column 3.
  std::function<void(int ecran, const std::vector<std::pair<int, std::string>>& entetes)> entetesGrille;
  std::string TexteAideGrille;  // help text of the durations grid
  // The durations grid's help label (when there is one): the score pane's
  // hint while the pane shows, else the grid's key help, rebuilt in the
  // current language.
  void afficherAideGrille(plat::Control* label);

  // Window caption of a work screen: folder, name and extension, cut to its
  // last 95 characters (not bytes) on small screens.
  std::string legendeFichier(const std::string& extension) const;

  // --- Open/save dialog, folder chooser and path helpers ----------------
  // The dialog's inputs (title, button, filter, folder, proposed name) and
  // results; CheminChoisi holds the path chosen ("" when cancelled).
  plat::OpenSaveRequest ParametresDialogue;
  std::string DossierChoisi;
  std::string DossierDirList;  // the folder chooser's result
  bool DirListAnnule = false;
  void FirstWeg();
  void ResultatOpenSave();
  void NomEtWeg();
  static void RienQueLeNom(std::string& texte);
  std::string HorsFilename() const;
  // Shows the open/save dialog (frmOpenSaveTlx) with ParametresDialogue.
  void afficherOpenSave();
  // The usual sequence: the inputs, FirstWeg, the dialog, ResultatOpenSave.
  // Saving replaces an existing file other than `fichierEnCours` only when
  // the user agrees. Returns CheminChoisi.
  std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                              const std::string& nom = {}, bool enregistrer = false,
                              const std::string& fichierEnCours = {});
  // Shows the folder chooser (frmDirList); sets DirListAnnule and DossierDirList.
  void afficherDirList(const std::string& caption, const std::string& label, const std::string& ok = "&OK");

  // --- Position label (lblEndroit) ----------------------------------------
  void Situation(int row);
  bool PeintureGrilleEnCours = false;
  std::vector<std::string> NomsMesures, NomsMesuresPartition;  // bar names, from 1
  double LoupePartition = 1;
  int NbreSystemesPage = 3;
  int NbreInscriptions = 0;
  std::vector<std::string> TexteInscription;  // bar-number marks on the score pages, from 1

  // --- Help pages, the error list's buttons and the start-screen tasks ---
  // Builds the velocities screen, EcranCourant 4 (hook: velocities screen).
  std::function<void()> Load_Tempo;
  AidePages aide{*this};
  TachesDepart taches{*this};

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
// `names` (the folder listing, case ignored), by the rules of the splash
// choice. Returns the file name to load, spelled as the listing spells it,
// and writes the chosen number back; "" when none.
std::string choisirImageAccueil(const std::vector<std::string>& names, int& derniere);

}  // namespace app
