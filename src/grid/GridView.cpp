// The window shows Fg2(0) and Fg2(1) with the grid widget over their models.
#include "app/App.h"
#include "app/MainWindow.h"
#include "grid/KeyPressView.h"
#include "grid/WorkGrid.h"
#include "platform/qt/GridWidget.h"

namespace grid {

void enregistrerVueGrille() {
  app::MainWindow::registerFactory(plat::Kind::Grid, [](app::App& app, const plat::Control& c,
                                                         QWidget* parent) -> QWidget* {
    plat::GridControl* modele = app.grille(c.index);
    if (!modele) return new QWidget(parent);
    auto* w = new plat::GridWidget(*modele, parent);
    w->apresEvenement = [w] {
      if (auto* mw = qobject_cast<app::MainWindow*>(w->window())) mw->sync();
    };
    return w;
  });
}

}  // namespace grid
