// The window shows Fg2(0) and Fg2(1) with the grid widget over their models.
#include "app/App.h"
#include "platform/qt/GridWidget.h"
#include "views/MainWindow.h"
#include "views/Views.h"

namespace views {

QWidget* gridView(app::App& app, int index, QWidget* parent) {
  plat::GridControl* modele = app.grille(index);
  if (!modele) return new QWidget(parent);
  auto* w = new plat::GridWidget(*modele, parent);
  w->apresEvenement = [w] {
    if (auto* mw = qobject_cast<app::MainWindow*>(w->window())) mw->sync();
  };
  w->traduireTouche = [&app](const plat::KeyInput& in, bool* vu) { return toucheApresApercu(app, in, vu); };
  return w;
}

}  // namespace views
