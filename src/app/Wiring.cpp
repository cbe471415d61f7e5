// Who plugs into whom. Every port of the grid, of the main window and of the
// tick is installed here, and every window-side adapter (src/app/Fenetre*.h,
// PortSaisie.h, the Menus* classes) is named with the subsystem it serves.
// The ports are pure virtual: a port left out here is a null pointer, a
// method left out of an implementation does not build. The routing of the
// window's events by screen is in WiringButtons.cpp (command buttons),
// WiringMenus.cpp (menus) and WiringControls.cpp (the other controls).
#include <memory>

#include "app/App.h"
#include "app/FenetresMidi.h"
#include "app/Traduire.h"

namespace app {

void App::wire() {
  wireGridPorts();
  wireWindowPorts();
  wireWindowSides();
  wireServices();
  wireButtons();
  wireMenus();
  wireControls();
}

// What the work grid asks of the other subsystems.
void App::wireGridPorts() {
  grid::Ports gp;
  gp.window = &fenetrePourGrille_;  // position label, key help to the clipboard
  gp.durations = &portDurees;       // duration keys, key-up commands, bar count and labels
  // The durations subsystem reaches the window (caption, recent list, the
  // open dialog of "I") through menusDurees, given to it at construction.
  // The computer-keyboard entry (its values, staff, place label, keys), with
  // the piano's bar list and the track dialog's clef list.
  gp.pitch = &portSaisie_;
  // The track dialog of the durations screen ("$", F7 on a time signature, "&").
  portDurees.structure.dialoguePistes = &pisteur;
  // The durations screen, which takes the error list of a *.Dur inserted by "I".
  portDurees.structure.ecranDurees = &dureesEcran;
  // The velocities screen: its keys, commands, pedals, marks.
  gp.velocities = &velocites.port;
  grid.setMarquesLigne2(&velocites.etat.MarquesLigne2);
  // The phrases screen's arrays, read by the bar list.
  gp.phrases = &phrases.port;
  // The Notepad imports: a line of the velocities list shows its row.
  gp.notepad = &blocNotes.port;
  // The trill and staccato column of the durations import
  grid.setTrilleStaccato(&blocNotes.durees.TrillesStaccato1);
  // The score pane's keys, page keys and placements.
  gp.score = &partition;
  // The listen grid and the export options.
  gp.listening = &ecoute.port;
  grid.brancherPorts(gp);
}

// What the main window (start tasks, help pages, the way back, closing) asks
// of the screens.
void App::wireWindowPorts() {
  ports.durations = &dureesEcran;  // the durations screen
  // The piano recording's key codes it drops on entry; the conversion's
  // first-bar note it forgets when a *.Dur replaces the song.
  dureesEcran.codesPiano = &etatPiano.enr.CodesPiste;
  dureesEcran.PremiereMesureCompletee = &velocites.etat.PremiereMesureCompletee;
  ports.pitch = &ecranKeyPC;       // the computer-keyboard screens
  ports.piano = &ecranPiano;       // the piano screen
  ports.velocities = &velocites.ecran;  // the velocities screen and the pianist's recording
  ports.phrases = &phrases.port;        // the phrases screen's player and lists
  captions = &legendesPartagees();      // grid headers and key help, as the re-captioning sets them
  // The *.sco saved and read by the work files
  ports.score = &partition;
  // The staff of the computer-keyboard screens, drawn again with each page
  // the pane shows.
  partition.ecrans = &ports;
  ports.listening = &ecoute.port;  // the MIDI-file import
}

// What the subsystems ask of the window, for the adapters not given at
// construction (those are in App.h: menusDurees, fenetreKeyPC, fenetrePiano,
// menusVelocites, fenetrePartition, fenetreBlocNotes_).
void App::wireWindowSides() {
  // The performance file: its dialog, the *.Wek saved first, the way back.
  phrases.commandeQvx.fenetre = &fenetrePourQvx_;
  // The MIDI import's open dialog, settings and caption; the export's save
  // dialog and the file in hand.
  ecoute.importMidi.fenetre = &fenetrePourImportMidi_;
  ecoute.exportMidi.installerFenetre(std::make_unique<FenetrePourExport>(*this));
  // The mouse-entry screen's dialogs, recent scores, caption and ways out.
  souris.fenetre = &fenetrePourSouris_;
}

// The players the tick steps, the timer and the MIDI input.
void App::wireServices() {
  tick.PlayMldAccpt = &phrases.port;  // the phrase-list player
  tick.PlayDur = &ecoute.port;  // the durations player
  // The ramp count walks the durations player's tracks
  velocites.tempo.voix = &ecoute.lecteur.voix;
  svc.timer.onTick = [this] { tick.Timer(); };
  // MIDI input: every message, dispatched by screen.
  svc.midiIn.onMessage = [this](int statut, int d1, int d2) { messageEntreeMidi(statut, d1, d2); };
}

}  // namespace app
