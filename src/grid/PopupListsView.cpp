// The window's list boxes: a click or a key press first makes the model's
// selected entry the one the user sees, then reaches the program's handlers
// (the click table of the App; the keys of lstFct and lstBloc).
#include <QKeyEvent>
#include <QListWidget>

#include "app/App.h"
#include "app/MainWindow.h"
#include "grid/KeyPress.h"
#include "grid/KeyPressView.h"

namespace grid {

namespace {

class ListeTouches : public QListWidget {
 public:
  ListeTouches(app::App& a, std::string nom, int index, QWidget* parent)
      : QListWidget(parent), app_(a), nom_(std::move(nom)), index_(index) {
    connect(this, &QListWidget::itemClicked, this, [this] {
      retenirSelection();
      auto it = app_.controlClicks.find(nom_);
      if (it != app_.controlClicks.end() && it->second) it->second(index_);
      fini();
    });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    QListWidget::keyPressEvent(e);  // arrows and pages move the selection
    retenirSelection();
    const plat::KeyCodes k = codesTouche(e, false);
    if (!k.drop && k.keyAscii != 0) {
      if (nom_ == "lstFct") app_.gridKeys.lstFctKeyPress(k.keyAscii);
      else if (nom_ == "lstBloc") app_.gridKeys.lstBlocKeyPress(k.keyAscii);
    }
    fini();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QListWidget::keyReleaseEvent(e);
    const plat::KeyCodes k = codesTouche(e, true);
    if (!k.drop && k.keyCode != 0 && nom_ == "lstFct") app_.gridKeys.lstFctKeyUp(k.keyCode, k.shift);
    fini();
  }

 private:
  app::App& app_;
  std::string nom_;
  int index_;

  void retenirSelection() {
    if (plat::Control* c = app_.form.find(nom_, index_)) c->listIndex = currentRow();
  }
  void fini() {
    if (auto* mw = qobject_cast<app::MainWindow*>(window())) mw->sync();
  }
};

}  // namespace

void enregistrerListes(app::App&) {
  app::MainWindow::registerFactory(plat::Kind::ListBox, [](app::App& app, const plat::Control& c,
                                                           QWidget* parent) -> QWidget* {
    return new ListeTouches(app, c.name, c.index, parent);
  });
}

}  // namespace grid
