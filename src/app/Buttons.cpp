// The command-button dispatcher: one click handler for cmdBouton(0..16),
// deciding by the current screen, then by the button's index.
#include <cctype>

#include "app/App.h"

namespace app {

// Builds the table cmdBoutonClick searches. A branch's position is the number brancherBoutons
// takes, so a new entry in the middle would shift the later ones and registrations would land on
// the wrong screens. The table is cleared first, so a branch registered before this call is lost.
void App::brancherParDefaut() {
  // The dispatcher's order; screens whose Parts are not built yet keep an
  // empty action until their screen registers it.
  const std::vector<std::vector<int>> ordre = {
      {EcranAccueil},      {EcranDepart},          {EcranSaisiePiano},        {EcranListeMesuresPiano},
      {EcranExtremesBasses}, {EcranExtremesHautes}, {EcranParcours},          {EcranPhrases},
      {EcranEcoute},       {EcranTranspositionZone}, {EcranTranspositionSeuil}, {EcranTranspositionPas},
      {EcranErreursQvx},   {EcranAideDurees},      {EcranAideVelocites},      {EcranAideKeyPC},
      {EcranAideKeyPC2},   {EcranAideKeyPC3},      {EcranKeyPCNotes, EcranKeyPCOctaves, EcranKeyPCAccords},
      {EcranEnregistrementPianiste}};
  branches_.clear();
  for (const auto& e : ordre) branches_.push_back({e, nullptr});
  branches_[0].action = [this](int) { quitterAccueil(); };
  branches_[1].action = [this](int index) {
    screen.EcranRetourAide = 0;
    if (tacheDepart) tacheDepart(index);
  };

  aide.brancher();
  taches.brancher();

  menus["mnuEcran1"] = [this](int) { MenuEcran1_Click(); };
  menus["mnuSynth"] = [this](int) { midiOut.mnuSynthClick(); };
  menus["mnuBemolMuet"] = [this](int) { voice.mnuBemolMuet(); };
  menus["mnuToutMuet"] = [this](int) { voice.mnuToutMuet(); };
  menus["mnuSonore"] = [this](int) { voice.mnuSonore(); };
}

// Replaces the whole branch at `ordre`, its screens as well as its action. Past the end the table
// grows: with the 20 default entries, ordre 22 resizes to 23, and 20 and 21 stay without screens,
// so no click matches them.
void App::brancherBoutons(int ordre, BrancheBouton b) {
  if (ordre < 0) return;
  if (static_cast<size_t>(ordre) >= branches_.size()) branches_.resize(static_cast<size_t>(ordre) + 1);
  branches_[static_cast<size_t>(ordre)] = std::move(b);
}

void App::cmdBoutonClick(int index) {
  // Set by cmdBoutonKeyUp on a space; it swallows one click, then clears itself.
  if (IgnorerClicBouton) {
    IgnorerClicBouton = false;
    return;
  }
  for (const BrancheBouton& b : branches_) {
    for (int e : b.ecrans) {
      if (e == screen.EcranCourant) {
        // The first branch listing the screen ends the search, even when its action is still
        // empty.
        if (b.action) b.action(index);
        return;
      }
    }
  }
}

void App::menuClick(const std::string& name, int index) {
  auto it = menus.find(name);
  if (it != menus.end() && it->second) it->second(index);
}

void App::cmdBoutonKeyDown(int index, int keyCode, int shift) {
  if (index == 0 && screen.EcranCourant == EcranPhrases && lstPisteKeyDown) lstPisteKeyDown(0, keyCode, shift);
}

void App::cmdBoutonKeyPress(int index, int keyAscii) {
  if (index != 0) return;
  if (screen.EcranCourant == EcranPhrases) {
    if (lstPisteKeyPress) lstPisteKeyPress(0, keyAscii);
  } else if (screen.EcranCourant == EcranEcoute) {
    // A space goes to the grid and then, with a score loaded and its pane visible, to the score as
    // well.
    if (keyAscii == 32 && grilleKeyPress) grilleKeyPress(32);
    if (PartitionChargee && form.ctl("Picture4").visible && PartitionKeyPress)
      PartitionKeyPress(std::toupper(keyAscii));
  }
}

void App::cmdBoutonKeyUp(int index, int keyCode, int shift) {
  (void)shift;
  if (index != 0 || screen.EcranCourant != EcranEcoute) return;
  if (keyCode == 32) {
    // The grid already had this space as a key press; the click that follows on the focused button
    // must not act too.
    IgnorerClicBouton = true;
  } else if ((keyCode >= 112 && keyCode <= 115) || keyCode == 119) {
    if (grilleKeyUp) grilleKeyUp(keyCode, 0);
    form.setFocus("Fg2", 0);
  }
}

}  // namespace app
