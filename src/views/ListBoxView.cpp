// The window's list boxes: a click or a key press first makes the model's
// selected entry the one the user sees, then reaches the program's handlers
// (the click table of the App; the keys of lstFct and lstBloc, and the key
// tables of the App for the other lists). As list
// boxes do, a change of the selected entry by the keys or by the program
// raises Click as a mouse click does. A list shown comes over the controls
// it is placed on, so that the mouse reaches it where the window shows it
// (the extreme notes of the piano screen over its help frame).
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "app/App.h"
#include "grid/GridKeys.h"
#include "platform/qt/QtKeys.h"
#include "views/MainWindow.h"
#include "views/Views.h"

namespace views {

namespace {

class ListeTouches : public QListWidget {
 public:
  ListeTouches(app::App& a, std::string nom, int index, QWidget* parent)
      : QListWidget(parent), app_(a), nom_(std::move(nom)), index_(index) {
    connect(this, &QListWidget::currentRowChanged, this, [this](int rangee) {
      if (rangee < 0) return;
      if (parUtilisateur_) {
        cliquer();
        return;
      }
      // The window showing an entry the program selected; the window itself
      // re-reads what the handler changed once this update is over.
      const plat::Control* c = app_.form.find(nom_, index_);
      if (c && c->listIndex == rangee) {
        cliquer();
        QMetaObject::invokeMethod(this, [this] { fini(); }, Qt::QueuedConnection);
      }
    });
    // A click on the entry already selected changes nothing but is a click.
    connect(this, &QListWidget::itemClicked, this, [this] {
      if (currentRow() == rangeeAvantSouris_) cliquer();
    });
  }

  void setVisible(bool visible) override {
    const bool montree = visible && isHidden();
    QListWidget::setVisible(visible);
    if (montree) raise();
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    rangeeAvantSouris_ = currentRow();
    ParUtilisateur u(*this);
    QListWidget::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    ParUtilisateur u(*this);
    QListWidget::mouseMoveEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const plat::KeyInput in = plat::keyInputFrom(e, false);
    const bool code = plat::translateKey(in).keyCode != 0;
    const plat::KeyCodes k = toucheApresApercu(app_, in);
    // Other lists (the phrases and route lists) have their own key handlers
    // in the App, which see the key before the list moves.
    if (!k.drop && k.keyCode != 0) appeler(app_.controlKeyDown, k.keyCode, k.shift);
    if (k.keyCode != 0 || !code) {
      ParUtilisateur u(*this);
      QListWidget::keyPressEvent(e);  // arrows and pages move the selection
    }
    retenirSelection();
    if (!k.drop && k.keyAscii != 0) {
      if (nom_ == "lstFct") app_.gridKeys.lstFctKeyPress(k.keyAscii);
      else if (nom_ == "lstBloc") app_.gridKeys.lstBlocKeyPress(k.keyAscii);
      else if (auto it = app_.controlKeyPress.find(nom_); it != app_.controlKeyPress.end() && it->second)
        it->second(index_, k.keyAscii);
    }
    fini();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    const plat::KeyInput in = plat::keyInputFrom(e, true);
    const bool code = plat::translateKey(in).keyCode != 0;
    const plat::KeyCodes k = toucheApresApercu(app_, in);
    if (k.keyCode != 0 || !code) QListWidget::keyReleaseEvent(e);
    if (!k.drop && k.keyCode != 0 && nom_ == "lstFct") app_.gridKeys.lstFctKeyUp(k.keyCode, k.shift);
    else if (!k.drop && k.keyCode != 0) appeler(app_.controlKeyUp, k.keyCode, k.shift);
    fini();
  }

  // The App's key-down or key-up handler of this list, if it has one.
  template <class Table>
  void appeler(Table& table, int keyCode, int shift) {
    if (nom_ == "lstFct" || nom_ == "lstBloc") return;
    auto it = table.find(nom_);
    if (it != table.end() && it->second) it->second(index_, keyCode, shift);
  }

 private:
  app::App& app_;
  std::string nom_;
  int index_;
  int rangeeAvantSouris_ = -1;
  bool parUtilisateur_ = false;  // the user's key or mouse is being handled

  struct ParUtilisateur {
    ListeTouches& l;
    bool avant;
    explicit ParUtilisateur(ListeTouches& liste) : l(liste), avant(liste.parUtilisateur_) { l.parUtilisateur_ = true; }
    ~ParUtilisateur() { l.parUtilisateur_ = avant; }
  };

  void cliquer() {
    retenirSelection();
    auto it = app_.controlClicks.find(nom_);
    if (it != app_.controlClicks.end() && it->second) it->second(index_);
    fini();
  }

  void retenirSelection() {
    if (plat::Control* c = app_.form.find(nom_, index_)) c->listIndex = currentRow();
  }
  void fini() {
    if (auto* mw = qobject_cast<app::MainWindow*>(window())) mw->sync();
  }
};

}  // namespace

QWidget* listBoxView(app::App& app, const plat::Control& c, QWidget* parent) {
  return new ListeTouches(app, c.name, c.index, parent);
}

}  // namespace views
