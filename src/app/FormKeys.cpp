// The window's own key handlers and the record button. With key preview on,
// the views hand every key here before the control that has the focus.
#include "app/App.h"

namespace app {

namespace {
bool saisieClavier(int e) { return e >= EcranKeyPCNotes && e <= EcranKeyPCAccords; }
}  // namespace

void App::FormKeyDown(int& keyCode, int shift) {
  if (saisieClavier(screen.EcranCourant)) touchesKeyPC.FormKeyDown(keyCode, shift);
}

void App::FormKeyUp(int& keyCode, int shift) {
  if (saisieClavier(screen.EcranCourant)) touchesKeyPC.FormKeyUp(keyCode, shift);
}

void App::FormKeyPress(int& keyAscii) {
  if (saisieClavier(screen.EcranCourant)) touchesKeyPC.FormKeyPress(keyAscii);
}

void App::cmdRecordClick() {
  const int e = screen.EcranCourant;
  if (saisieClavier(e)) ecranKeyPC.etapeSuivante();
  else if (e == EcranAideKeyPC || e == EcranAideKeyPC3) aide.quitterAideKeyPCVersAccueil();
  else if (e == EcranSaisiePiano) capturePiano.cmdRecordClick();
}

}  // namespace app
