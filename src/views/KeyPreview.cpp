// The window's key preview: every key goes to the window's own key handlers
// before the control that has the focus, a release with the modifiers its
// key went down with; and the keys pressed and let go outside the window.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/App.h"
#include "platform/Keys.h"
#include "platform/qt/QtKeys.h"
#include "views/Views.h"

namespace views {

namespace {

class RelachesHorsFenetre : public QObject {
 public:
  RelachesHorsFenetre(app::App& app, QWidget& fenetre) : QObject(&fenetre), app_(app), fenetre_(fenetre) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const bool relache = e->type() == QEvent::KeyRelease;
    auto* w = relache || e->type() == QEvent::KeyPress ? qobject_cast<QWidget*>(o) : nullptr;
    if (w && w->window() != &fenetre_) {
      const plat::KeyInput in = plat::keyInputFrom(static_cast<QKeyEvent*>(e), relache);
      app_.touchesTenues.forget(in);
      if (relache && !in.isAutoRepeat && plat::translateKey(in).keyCode == 'Q') app_.gridKeys.finirModeCtrlQ();
    }
    return QObject::eventFilter(o, e);
  }

 private:
  app::App& app_;
  QWidget& fenetre_;
};

}  // namespace

void suivreRelachesHorsFenetre(app::App& app, QWidget& fenetre) {
  QCoreApplication::instance()->installEventFilter(new RelachesHorsFenetre(app, fenetre));
}

plat::KeyCodes toucheApresApercu(app::App& app, const plat::KeyInput& in, bool* vu) {
  // A release is read with the modifiers its key went down with.
  plat::KeyCodes k = app.touchesTenues.translate(in);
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
