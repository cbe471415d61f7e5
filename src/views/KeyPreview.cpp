// The window's key preview: every key goes to the window's own key handlers
// before the control that has the focus.
#include "app/App.h"
#include "platform/Keys.h"
#include "views/Views.h"

namespace views {

plat::KeyCodes toucheApresApercu(app::App& app, const plat::KeyInput& in, bool* vu) {
  plat::KeyCodes k = plat::translateKey(in);
  if (vu) *vu = false;
  if (k.drop) return k;
  // The screens that take "+" and "-" by their key codes (the mouse entry's
  // with Ctrl, which types no character) know them by the character typed.
  const int e = app.screen.EcranCourant;
  const bool clavier = app.form.keyPreview && e >= app::EcranKeyPCNotes && e <= app::EcranKeyPCAccords;
  if (clavier || e == app::EcranSaisieSouris) k.keyCode = plat::codeSigneTape(in, k.keyCode);
  if (!app.form.keyPreview) return k;
  if (in.release) {
    if (k.keyCode) app.FormKeyUp(k.keyCode, k.shift);
  } else {
    if (k.keyCode) app.FormKeyDown(k.keyCode, k.shift);
    if (k.keyAscii) app.FormKeyPress(k.keyAscii);
  }
  if (vu) *vu = true;
  return k;
}

}  // namespace views
