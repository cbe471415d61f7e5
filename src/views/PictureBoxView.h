// A picture box painted from its control: the back colour, the part of its
// picture that the control names (smoothly scaled, from the pictures'
// cache), the retained drawing over it and the border. Mouse down, moves and
// up go to the form's mouse events in the box's scale, a click to the
// control's click, keys through the window's key preview.
#pragma once
#include <QImage>
#include <QWidget>
#include <string>

#include "platform/Form.h"
#include "views/Views.h"

namespace app {
class App;
}

namespace views {

class PictureBoxView : public QWidget, public ModelView {
 public:
  PictureBoxView(app::App& app, const plat::Control& c, QWidget* parent);
  void refresh(const plat::Control& c) override;
  // The place of a widget pixel in the box's scale.
  QPointF versEchelle(QPointF px) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  app::App& app_;
  std::string name_;
  int index_;
  plat::Control c_;  // what was painted last
  // The last scaled picture and what it was made from.
  QImage image_;
  std::string imageDe_;
  plat::Area sourceDe_;
  QSize tailleDe_;
  bool appuye_ = false;
  double echelleL() const;
  double echelleH() const;
  plat::MouseEvent evenement(const QMouseEvent* e, int bouton) const;
  void fini();
};

}  // namespace views
