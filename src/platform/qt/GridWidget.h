// The Qt view of a grid control: paints its cells (colours, fonts, the fixed
// row and column, the selection) and hands keys, the mouse and the wheel to
// the model. No editing in place: the program lays its own editor over a
// cell.
#pragma once
#include <QWidget>
#include <functional>

#include "platform/GridControl.h"
#include "platform/Keys.h"

namespace plat {

class GridWidget : public QWidget {
  Q_OBJECT
 public:
  GridWidget(GridControl& model, QWidget* parent = nullptr);
  ~GridWidget() override;

  GridControl& model() { return model_; }
  // Run after every user action handed to the model (the window refreshes).
  std::function<void()> apresEvenement;
  // Translates a key for the model; the window's key preview goes here
  // (`vu` set when something saw the key first). Unset: translateKey.
  std::function<KeyCodes(const KeyInput&, bool* vu)> traduireTouche;

  // Twips of the model per pixel of the widget.
  double echelleX() const;
  double echelleY() const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  GridControl& model_;
  int vue_ = 0;  // this widget's repaint request in the model
  bool glisse_ = false;
  int resteMolette_ = 0;  // wheel steps not yet a whole notch
  void fini();
  KeyCodes traduire(const QKeyEvent* e, bool release, bool& vu) const;
  bool cellule(const QPointF& p, int& r, int& c) const;
};

}  // namespace plat
