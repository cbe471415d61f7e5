// Key-down of the work grid: records the modifier pressed first and a few
// modes for the key-up and key-press interpreters; F6 opens the zone copy.
#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace grid {

// Records at key-down what the later key handlers need to know, without changing the key code. F6
// in grid 0 of the durations or velocities screen opens the zone copy; the other keys only set or
// clear flags and the modifier state. The GridKeys key-press code reads some of these flags, so
// they must be set before the character arrives.
void GridKeys::Fg2KeyDown(int index, int keyCode, int shift) {
  app::Context& a = app_;
  const int ecran = a.screen.EcranCourant;
  DrapeauxTouches& d = drapeaux_;

  if (keyCode == 'Q' && shift == vk::CtrlMask) d.ModeCtrlQ = true;

  if (keyCode == vk::F6 && (ecran == app::EcranDurees || ecran == app::EcranVelocites) && index == 0) {
    if (a.song.NbreLignes < 2) {
      a.svc.dialogs.beep();
    } else {
      grid_.setCopieZone(true);
      if (a.PartitionChargee && !a.form.ctl("Picture4").visible) d.PartitionMasquee = true;
      // Written at every opening, so a plain F6 clears what an earlier Ctrl+F6 set.
      d.CouperZone = shift == vk::CtrlMask;
      d.ZoneChoisie = false;
      d.EscAttendu = true;
      plat::Control& m1 = a.form.ctl("lblMessage1");
      plat::Control& m2 = a.form.ctl("lblMessage2");
      m1.backColor = plat::kWindowColour;
      m2.backColor = plat::kWindowColour;
      m1.visible = true;
      m1.caption = a.texts[69] + "\n" + a.texts[70];
      m1.r.height = 900;
      // Reads the height just set, so that line must come first: with lblEndroit at 5000 the top
      // is 5000 - 900 - 100 = 4000.
      m1.r.top = a.form.ctl("lblEndroit").r.top - m1.r.height - 100;
      m2.visible = false;
      if (EtatListeBlocNotes_ == "Visible") {
        a.form.ctl("lstBloc").visible = false;
        a.form.ctl("lblMax").visible = true;
      } else if (ecran == app::EcranDurees && (app_.ModeBlocNotes || BlocNotesListeActive_)) {
        a.form.ctl("Fg2", 1).visible = false;
        a.form.ctl("txtPalm").visible = false;
        m1.visible = true;
        a.form.ctl("lblMax").visible = true;
        m2.visible = false;
      }
    }
  }

  if (ecran == app::EcranDurees || ecran == app::EcranVelocites) {
    // Only the keys listed here keep the chevron pending. Return must be among them because
    // entreeCommune tests the flag to choose entreeBarreAuto.
    if (d.ChevronEnCours && keyCode != vk::Oem102 && keyCode != '4' && keyCode != '8' && keyCode != vk::Return &&
        keyCode != '9' && keyCode != vk::Numpad9)
      d.ChevronEnCours = false;
    // Writing only over 0 keeps the first modifier: Shift then Ctrl leaves 1, Ctrl then Shift
    // leaves 9.
    if (keyCode == vk::Shift && grid_.EtatMaj() == 0) grid_.setEtatMaj(1);
    if (keyCode == vk::Control && grid_.EtatMaj() == 0) grid_.setEtatMaj(9);
    if (keyCode == 'C' && shift == vk::AltMask) d.ToucheRepetee = true;
    if (keyCode == vk::Oem102 && ecran == app::EcranDurees) d.ChevronEnCours = true;
  }

  if (ecran == app::EcranEcoute && keyCode == 'D') d.PasDix = true;
}

}  // namespace grid
