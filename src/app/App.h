// The application object: the shared context of one run (context/Context.h)
// together with every subsystem object, the dispatcher of the command
// buttons and the menus. Tests build one with fake services; main.cpp with
// the real ones. Who plugs into whom is in src/app/Wiring.cpp; the
// window-side adapters are in src/app/Fenetre*.h and PortSaisie.h.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AidePages.h"
#include "app/BoutonsPiano.h"
#include "app/FenetreBlocNotes.h"
#include "app/FenetreGrille.h"
#include "app/FenetreKeyPC.h"
#include "app/FenetrePartition.h"
#include "app/FenetrePiano.h"
#include "app/FenetreQvx.h"
#include "app/FenetreSouris.h"
#include "app/FenetresMidi.h"
#include "app/FichiersPiano.h"
#include "app/MidiNotesSaisies.h"
#include "app/PianoVersDurees.h"
#include "app/PortSaisie.h"
#include "context/Context.h"
#include "app/MenusDurees.h"
#include "app/MenusKeyPC.h"
#include "app/MenusVelocites.h"
#include "context/Ports.h"
#include "app/TachesDepart.h"
#include "durations/DurationSteps.h"
#include "durations/Durees.h"
#include "durations/PortDurees.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"
#include "midi/MidiOut.h"
#include "midi/TimerTick.h"
#include "midi/Voice.h"
#include "platform/Keys.h"
#include "pitch/CapturePiano.h"
#include "pitch/EcranKeyPC.h"
#include "pitch/EcranPiano.h"
#include "pitch/EtatPiano.h"
#include "pitch/FenetrePiano.h"
#include "pitch/Pisteur.h"
#include "pitch/EtatKeyPC.h"
#include "pitch/FenetreKeyPC.h"
#include "pitch/PortKeyPC.h"
#include "pitch/Portee.h"
#include "pitch/TouchesKeyPC.h"
#include "listening/Ecoute.h"
#include "notepad/BlocNotes.h"
#include "phrases/Phrases.h"
#include "score/Partition.h"
// The mouse-entry screen
#include "score/EcranSouris.h"
#include "velocities/Velocites.h"

namespace app {

// One branch of the command-button dispatcher: the screens it serves, in
// the dispatcher's order, and what a click of a given index does there.
struct BrancheBouton {
  std::vector<int> ecrans;
  std::function<void(int index)> action;
};

class App : public Context {
 public:
  explicit App(Services services);
  ~App();

  // --- The window's side of the subsystems (src/app/Fenetre*.h) ----------
  // Construction order: the adapters come first. Each holds only the App
  // and reaches its members when it is called, never when it is built, so
  // every subsystem below may take one at its construction (members are
  // built in the order they are declared here).
  FenetrePourKeyPC fenetreKeyPC{*this};          // the computer-keyboard screens
  FenetrePourPiano fenetrePiano{*this};          // the piano screens
  FenetrePourPartition fenetrePartition{*this};  // the page series and its pane

 private:
  FenetrePourGrille fenetrePourGrille_{*this};          // the work grid
  FenetrePourBlocNotes fenetreBlocNotes_{*this};        // the Notepad imports
  FenetrePourQvx fenetrePourQvx_{*this};                // the performance file
  FenetrePourImportMidi fenetrePourImportMidi_{*this};  // the MIDI-file import
  FenetrePourSouris fenetrePourSouris_{*this};          // the mouse-entry screen

 public:
  // --- The subsystems, each after what it takes at construction ----------
  midi::MidiOut midiOut{*this};
  midi::TimerTick tick{*this, midiOut};
  midi::Voice voice{*this};
  grid::WorkGrid grid{*this, midiOut, voice};
  // The grid's keys, editor, cell commit and pop-up lists.
  grid::GridKeys gridKeys{*this, grid, voice};
  // The durations grid's "+"/"-", staccato, column copy and arpeggio with ties.
  durations::DurationSteps pasDurees{*this, grid, gridKeys, voice, midiOut, tick};
  // The durations subsystem: bar numbering and the *.Dur file.
  durations::Durees durees;
  // The *.Dur menus, and what the durations subsystem asks of the window.
  MenusDurees menusDurees{*this};
  durations::PortDurees portDurees{*this, durees, grid, gridKeys, pasDurees, menusDurees};
  // The durations screen.
  durations::EcranDurees dureesEcran{*this, durees, grid, gridKeys, portDurees.touchesDurees, midiOut, voice, menusDurees};
  // The computer-keyboard entry: its entry and state, the staff diagram,
  // the screen, the key interpreter, and the grid's way in.
  pitch::EtatKeyPC etatKeyPC;
  pitch::Portee portee{*this, etatKeyPC, grid};
  pitch::EcranKeyPC ecranKeyPC{*this, etatKeyPC, portee, grid, gridKeys, midiOut, fenetreKeyPC};
  pitch::TouchesKeyPC touchesKeyPC{*this, etatKeyPC, portee, ecranKeyPC, grid, gridKeys, midiOut, tick, voice};

 private:
  // The grid's way into pitch entry takes the parts of the computer-keyboard
  // entry above at construction: it stays after them.
  PortSaisie portSaisie_{*this};

 public:
  // Its *.Key menus and the hand-over to the durations screen.
  MenusKeyPC menusKeyPC{*this};
  // The piano entry: its one owner, what its screens ask of the window, the
  // screen and the capture at the MIDI keyboard, the track dialog.
  pitch::EtatPiano etatPiano;
  pitch::EcranPiano ecranPiano{*this, etatPiano, grid, gridKeys, midiOut, fenetrePiano};
  pitch::CapturePiano capturePiano{*this, etatPiano, ecranPiano, grid, gridKeys, midiOut, voice, fenetrePiano};
  // The track dialog over the grid.
  pitch::Pisteur pisteur{*this, grid, gridKeys};
  // The piano screen's buttons, its *.Pia file, the codes into the durations
  // table, and the MIDI file of step-entered notes (start button 9).
  BoutonsPiano boutonsPiano{*this};
  FichiersPiano fichiersPiano{*this};
  PianoVersDurees pianoVersDurees{*this};
  MidiNotesSaisies midiNotesSaisies{*this};
  // The velocities subsystem, and its *.Wek menus on the window's side.
  MenusVelocites menusVelocites{*this};
  velocities::Velocites velocites{*this, grid, gridKeys, midiOut, voice, durees, menusVelocites};
  // The phrases screen and its player, the route, the checks and the *.Qvx.
  phrases::Phrases phrases{*this, grid, gridKeys, midiOut, tick, velocites};
  // Listening and MIDI files: the listening screen and its player, the MIDI
  // keyboard heard, the MIDI file export and import.
  listening::Ecoute ecoute{*this, grid, gridKeys, midiOut, tick, durees, velocites, phrases};
  // The Notepad imports.
  notepad::BlocNotes blocNotes{*this, grid, gridKeys, voice, velocites, fenetreBlocNotes_};
  // The page series, its bar-number marks, the pane beside the work screens
  // and the *.sco file.
  score::Partition partition{*this, grid, gridKeys, durees, fenetrePartition};
  // Pitches picked with the mouse on scanned pages, and their *.Sca.
  score::EcranSouris souris{*this, tick, grid};
  // The screens of other subsystems, as the main window reaches them.
  Ports ports;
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

  // --- Settings file and recent files -------------------------------------
  // Recent lists, four full paths each, most recent first ("" empty). A
  // reader or writer of a work file calls ajouterRecent only after the file
  // was really read or written, then montrerRecents for its list.
  enum ListeRecents { RecentsPia = 0, RecentsPartition = 1, RecentsKey = 2, RecentsDur = 3, RecentsWek = 4 };
  std::array<std::array<std::string, 4>, 5> Recents;
  // Per list, the file of that kind last read or written since the start
  // screen was built (ajouterRecent keeps it; "" none). The way back records
  // it, and a save dialog writes over it without asking: a name the work
  // merely carries (taken from a MIDI file, or from the file of an earlier
  // stage) is neither.
  std::array<std::string, 5> FichiersEnMain;
  // Set by a recent-file menu item: the next open handler takes entry
  // IndexRecent (1..4) of its list instead of showing the open dialog.
  bool OuvertureRecent = false;
  int IndexRecent = 0;
  bool MenuFichierOuvert = false;     // the File menu was opened
  // One copy of the phrases screen's settings, kept by that screen
  std::string& ReglagesPhrases = phrases.etat.ReglagesPhrases;  // empty at each start, stored at closing

  // --- Start-up and the main window -------------------------------------
  // Start-up up to the splash. `widthPx`/`heightPx`: the maximised window's
  // inner size in device-independent pixels.
  void Inleiding(int widthPx, int heightPx);
  // While start-up has not yet asked for the language, re-captioning leaves
  // the MIDI outputs unlisted (listing them waits for the synthesizer).
  bool ListageSortiesDiffere = false;
  // The design-time controls and menus of the main window.
  void construireFormulaire();

  // The language dialog (frmLangueTlx): applies the choice.
  void dialogueLangue();
  // Re-captions the current screen, the menus and the device dialog.
  void Traduire();

  // --- Start screen and the way back -------------------------------------
  void EcranEntree();
  void MenuEcran1_Click();

  // --- Command buttons ---------------------------------------------------
  void cmdBoutonClick(int index);
  void cmdBoutonKeyDown(int index, int keyCode, int shift);
  void cmdBoutonKeyPress(int index, int keyAscii);
  void cmdBoutonKeyUp(int index, int keyCode, int shift);
  // The window's own key handlers: with key preview on, the window hands
  // every key here before the control that has the focus; a code set to 0
  // keeps the key from that control.
  void FormKeyDown(int& keyCode, int shift);
  void FormKeyUp(int& keyCode, int shift);
  void FormKeyPress(int& keyAscii);
  // The record button: the stages of the computer-keyboard entry, the way
  // back from its help pages.
  void cmdRecordClick();
  // Registers what a screen's buttons do, at its place in the dispatcher's
  // order; the first branch that serves the current screen runs.
  void brancherBoutons(int ordre, BrancheBouton b);
  const std::vector<BrancheBouton>& branches() const { return branches_; }
  void quitterAccueil();

  // Menus: what a click on each does (by name; the index is the member's).
  // A menu entry with nothing behind it answers with a beep.
  std::map<std::string, std::function<void(int index)>> menus;
  void menuClick(const std::string& name, int index = -1);
  // The menu entries that belong to one screen or to a loaded page series
  // follow it: the Notepad imports on their work screens, the zoom entries
  // of "Partition_Papier" while a series is loaded, the menu that leads to
  // the MIDI keyboard heard on the start screen, "Nouveau" on the
  // computer-keyboard screens. Run after every button and menu command
  // (opening a menu is one).
  void menusSelonEcran();
  // The same when the screen changed since: a key, a MIDI note or the
  // timer can change it too (F8 opens a bar list, the end of a listening
  // goes back to the durations). The window calls it before it paints.
  void menusSiEcranChange() {
    if (screen.EcranCourant != ecranDesMenus_) menusSelonEcran();
  }
  // Clicks on other controls (lists, option buttons), by name.
  std::map<std::string, std::function<void(int index)>> controlClicks;
  // Characters typed on other controls (option buttons), by name.
  std::map<std::string, std::function<void(int index, int keyAscii)>> controlKeyPress;
  // Keys going down and up on other controls (the record button, the pause
  // picture), by name.
  std::map<std::string, std::function<void(int index, int keyCode, int shift)>> controlKeyDown, controlKeyUp;
  // The keys held down in the window, each with the modifiers it went down
  // with: every control's keys are read through it.
  plat::HeldKeys touchesTenues;

  // --- MIDI input ------------------------------------------------------------
  // A message from the MIDI keyboard, handed to the screen in force.
  void messageEntreeMidi(int statut, int d1, int d2);
  // Stopped if started, then closed; opened, then started (only with a
  // MIDI input device).
  void arreterEntreeMidi();
  void demarrerEntreeMidi();
  // The question about an unsaved piano recording (texts 34, 35, title 36):
  // true when the user keeps the work in hand to save it first (Yes); No
  // leaves Modifie as it was.
  bool garderTravailPiano();
  // Closing the window: false keeps the program open.
  bool demanderFermeture();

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
  // the user agrees; `ecrit` gives the path the writer makes of the one
  // chosen, the file asked about (none: the path chosen). Returns CheminChoisi.
  std::string dialogueFichier(const std::string& titre, const std::string& bouton, const std::string& filtre,
                              const std::string& nom = {}, bool enregistrer = false,
                              const std::string& fichierEnCours = {}, plat::WrittenPath ecrit = {});
  // The message of a work file that could not be written, with the system's
  // reason when there is one.
  std::string messageEcritureEchouee(const std::string& chemin, const std::error_code& ec) const;
  // The message of a work file not read: entry 66 and the path, then, when
  // its content was refused, why and that the work in hand has not changed.
  std::string messageLectureRefusee(const std::string& chemin, const RefusFichier* refus) const;
  // Shows the folder chooser (frmDirList); sets DirListAnnule and DossierDirList.
  void afficherDirList(const std::string& caption, const std::string& label, const std::string& ok = "&OK");

  // --- Position label (lblEndroit) ----------------------------------------
  void Situation(int row);
  // With the score pane shown, magnified, and marks on its pages: the last
  // mark (a "%" mark is none) at or before bar `mesure`; false when none.
  bool marqueDebutPortee(double mesure, std::string& texte);

  // --- Help pages, the error list's buttons and the start-screen tasks ---
  AidePages aide{*this};
  TachesDepart taches{*this};

 private:
  std::vector<BrancheBouton> branches_;
  // The screen the menus were last set for.
  int ecranDesMenus_ = -1;
  // Who plugs into whom (Wiring.cpp): the ports of the grid and of the main
  // window, the adapters installed after construction, the tick and the
  // MIDI input; then the routing of the window's events by screen.
  void wire();
  void wireGridPorts();
  void wireWindowPorts();
  void wireWindowSides();
  void wireServices();
  // The command buttons' branches (WiringButtons.cpp).
  void wireButtons();
  // The menus (WiringMenus.cpp).
  void wireMenus();
  void wireFileMenus();
  void wireScreenMenus();
  void wireScoreMenus();
  // The other controls' events (WiringControls.cpp).
  void wireControls();
  void wireScorePaneEvents();
  void wireListEvents();
  void wireOptionEvents();
  void wirePianoEvents();
  void wireMouseEntryEvents();
};

// The splash picture: the next "Plumavo<n>.bmp"/".jpg" after `derniere` in
// `names` (the folder listing, case ignored), by the rules of the splash
// choice. Returns the file name to load, spelled as the listing spells it,
// and writes the chosen number back; "" when none.
std::string choisirImageAccueil(const std::vector<std::string>& names, int& derniere);

}  // namespace app
