// The application object: its construction, the command-button dispatcher,
// the menus and the keys typed on the command buttons.
#include "app/App.h"

#include <cctype>

#include "app/AidePages.h"
#include "platform/Keys.h"

namespace app {

namespace vk = plat::vk;

App::App(Services services) : Context(std::move(services)) {
  construireFormulaire();
  wire();
}

App::~App() { svc.timer.onTick = nullptr; }

void App::brancherBoutons(int ordre, BrancheBouton b) {
  if (ordre < 0) return;
  if (static_cast<size_t>(ordre) >= branches_.size()) branches_.resize(static_cast<size_t>(ordre) + 1);
  branches_[static_cast<size_t>(ordre)] = std::move(b);
}

void App::cmdBoutonClick(int index) {
  if (IgnorerClicBouton) {
    IgnorerClicBouton = false;
    return;
  }
  const BrancheBouton* branche = nullptr;
  for (const BrancheBouton& b : branches_)
    for (int e : b.ecrans)
      if (!branche && e == screen.EcranCourant) branche = &b;
  if (!branche) return;
  if (branche->action) branche->action(index);
  else svc.dialogs.beep();  // a place in the order given no action
  menusSelonEcran();
}

void App::menuClick(const std::string& name, int index) {
  auto it = menus.find(name);
  if (it != menus.end() && it->second) it->second(index);
  else svc.dialogs.beep();  // an entry with nothing behind it yet
  menusSelonEcran();
}

void App::menusSelonEcran() {
  blocNotes.menusSelonEcran();
  partition.menusParties();
  const int ecran = screen.EcranCourant;
  ecranDesMenus_ = ecran;
  form.menu("mnuMidiIn").visible = ecran == EcranDepart;
  // "Nouveau" starts a new computer-keyboard entry: the start screen shows
  // the File menu of the screen left, and the durations screen would keep it.
  form.menu("mnuNouveauKeyPC").visible = ecran >= EcranKeyPCNotes && ecran <= EcranKeyPCAccords;
  // "?" on the screens it explains: the help pages of the durations, the
  // velocities and the computer keyboard (shown, greyed, on the pages
  // themselves), the phrases' help boxes and the listening screen's box.
  // The start screen has its own help buttons.
  bool aide = false;
  switch (ecran) {
    case EcranDurees: case EcranAideDurees: case EcranVelocites: case EcranAideVelocites:
    case EcranKeyPCNotes: case EcranKeyPCOctaves: case EcranKeyPCAccords:
    case EcranAideKeyPC: case EcranAideKeyPC2: case EcranAideKeyPC3:
    case EcranPhrases: case EcranEcoute:
      aide = true;
      break;
    default: break;
  }
  form.menu("mnuAide").visible = aide;
  // "&Midi" writes a MIDI file from the screen's durations as it writes one
  // from the velocities.
  if (ecran == EcranDurees) {
    form.menu("mnuMidiFile").visible = true;
    form.menu("mnuMidiFile").enabled = true;
  }
}

// The listening screen's return button passes Space and the function keys
// on to the grid, and the phrases screen's to its list; the OK button of a
// help page takes Esc.
void App::cmdBoutonKeyDown(int index, int keyCode, int shift) {
  if (index == 0 && screen.EcranCourant == EcranPhrases) ports.phrases->lstPisteKeyDown(0, keyCode, shift);
}

void App::cmdBoutonKeyPress(int index, int keyAscii) {
  if (index != 0) return;
  if (screen.EcranCourant == EcranPhrases) {
    ports.phrases->lstPisteKeyPress(0, keyAscii);
  } else if (screen.EcranCourant == EcranEcoute) {
    // Space starts or stops listening
    if (keyAscii == vk::Space) {
      gridKeys.Fg2KeyPress(0, vk::Space);
      // The button never sees the grid's key-up: the next Space may stop.
      if (ecoute.etat.EnLecture) ecoute.etat.PauseLecture = false;
    }
    if (PartitionChargee && form.ctl("Picture4").visible)
      grid.ports().score->PartitionKeyPress(std::toupper(keyAscii));
  }
}

void App::cmdBoutonKeyUp(int index, int keyCode, int shift) {
  (void)shift;
  // Esc on the durations and velocities help pages leaves them as their OK
  // button does, on the key's release: the grid, which has the keys
  // afterwards, gets no Esc of its own.
  const bool pageAide = screen.EcranCourant == EcranAideDurees || screen.EcranCourant == EcranAideVelocites;
  if (index == 0 && keyCode == vk::Escape && pageAide) {
    cmdBoutonClick(0);
    return;
  }
  if (index != 0 || screen.EcranCourant != EcranEcoute) return;
  if (keyCode == vk::Space) {
    IgnorerClicBouton = true;
  } else if ((keyCode >= vk::F1 && keyCode <= vk::F4) || keyCode == vk::F8) {
    gridKeys.Fg2KeyUp(0, keyCode, 0);
    form.setFocus("Fg2", 0);
  }
}

}  // namespace app
