/*
 * Connects the work grid to the Notepad imports and keeps the display in step with them. The port
 * hands the grid's calls to the part that does the work, while the two display methods choose
 * between lstBloc and Fg2(1) from EtatListeBlocNotes(). The menu entries follow the current
 * screen.
 */
#include "notepad/BlocNotes.h"

#include "context/Context.h"
#include "grid/GridKeys.h"
#include "grid/WorkGrid.h"

namespace notepad {

void PortBlocNotes::NmesureNdureePalmVelo(std::string& ligne) { b_.velo.NmesureNdureePalmVelo(ligne); }

void PortBlocNotes::txtPalmKeyUp(int keyCode, int shift) { b_.correction.KeyUp(keyCode, shift); }

// `ligne` goes through by reference, so a change made by the correction part reaches the grid's
// own variable.
void PortBlocNotes::PositionnerTxtPalm(int32_t& ligne) { b_.correction.PositionnerTxtPalm(ligne); }

void PortBlocNotes::compteursHorsGrille() { b_.durees.compteursHorsGrille(); }

// Unlike the BlocNotes method below, this one brings Fg2(1) back only on the durations screen and
// leaves txtPalm alone. A state other than "Visible" or "Cacher" changes nothing.
void PortBlocNotes::AfficherErreurKeyOuFg2PalmDurees() {
  app::Context& a = b_.app;
  const std::string& etat = b_.touchesGrille.EtatListeBlocNotes();
  plat::Form& f = a.form;
  if (etat == "Visible") {
    f.ctl("lstBloc").visible = true;
    f.ctl("Fg2", 1).visible = false;
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
  } else if (etat == "Cacher" && a.screen.EcranCourant == app::EcranDurees &&
             (a.ModeBlocNotes || b_.touchesGrille.BlocNotesListeActive())) {
    f.ctl("Fg2", 1).visible = true;
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
  }
}

void BlocNotes::AfficherErreurKeyOuFg2Palm() {
  plat::Form& f = app.form;
  const std::string& etat = touchesGrille.EtatListeBlocNotes();
  if (etat == "Visible") {
    f.ctl("lstBloc").visible = true;
    f.ctl("Fg2", 1).visible = false;
    // The entry box belongs to Fg2(1), so it is hidden along with it.
    f.ctl("txtPalm").visible = false;
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
  } else if (etat == "Cacher" && (app.ModeBlocNotes || touchesGrille.BlocNotesListeActive())) {
    f.ctl("Fg2", 1).visible = true;
    for (const char* n : {"lblMessage1", "lblMessage2", "lblMax"}) f.ctl(n).visible = false;
  }
}

void BlocNotes::menusSelonEcran() {
  plat::Form& f = app.form;
  const int e = app.screen.EcranCourant;
  // Each entry is set to shown or hidden from the same test, so a call after EcranCourant changes
  // also removes the previous screen's entries.
  for (const char* m : {"mnuOuvrirDurPalm", "mnuSousDurPalm", "mnuAideDurPalm"}) f.menu(m).visible = e == app::EcranDurees;
  for (const char* m : {"mnuOuvrirVeloPalm", "mnuAideVeloPalm"}) f.menu(m).visible = e == app::EcranVelocites;
  f.menu("mnuOuvrirKeyPalm").visible =
      e == app::EcranKeyPCNotes || e == app::EcranKeyPCOctaves || e == app::EcranKeyPCAccords;
}

}  // namespace notepad
