/*
 * Shows a model control as a picture box and turns mouse input on it into form events given in the
 * control's own scale. refresh() keeps a copy of the control and asks for a repaint when something
 * visible differs; paintEvent() draws from that copy, back to front, reusing the last scaled
 * picture while it still fits. The mouse handlers raise the model's events first and then sync the
 * window, so that the widgets show what the handlers changed.
 */
#include "views/PictureBoxView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/App.h"
#include "platform/qt/QtPictures.h"
#include "views/Drawing.h"
#include "views/MainWindow.h"

namespace views {

namespace {

int bouton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Moves report the held buttons as a sum: left and right together give 1 + 2 = 3. A press or
// release reports the one button that changed.
int boutons(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int etatMaj(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// What the painting depends on.
bool memeDessin(const plat::Control& a, const plat::Control& b) {
  // A field that paintEvent() starts to read must be compared here too, or refresh() drops its
  // change and the old image stays.
  return a.picture == b.picture && a.source == b.source && a.destination == b.destination && a.drawing == b.drawing &&
         a.scaleWidth == b.scaleWidth && a.scaleHeight == b.scaleHeight && a.r == b.r && a.backColor == b.backColor &&
         a.border == b.border && a.fontName == b.fontName && a.bold == b.bold && a.fontSize == b.fontSize;
}

}  // namespace

PictureBoxView::PictureBoxView(app::App& app, const plat::Control& c, QWidget* parent)
    : QWidget(parent), app_(app), name_(c.name), index_(c.index) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxView::refresh(const plat::Control& c) {
  if (memeDessin(c, c_)) return;
  c_ = c;
  QWidget::update();
}

// Without a scale of its own the box is measured by its model rectangle; the floor of 1 keeps
// paintEvent() from dividing by zero.
double PictureBoxView::echelleL() const { return c_.scaleWidth > 0 ? c_.scaleWidth : std::max(1, c_.r.width); }
double PictureBoxView::echelleH() const { return c_.scaleHeight > 0 ? c_.scaleHeight : std::max(1, c_.r.height); }

QPointF PictureBoxView::versEchelle(QPointF px) const {
  // In a widget 200 pixels wide with a scale width of 1000, x = 50 becomes 50 * 1000 / 200 = 250.
  return {px.x() * echelleL() / std::max(1, width()), px.y() * echelleH() / std::max(1, height())};
}

void PictureBoxView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The window's own colour, or the box's.
  p.fillRect(rect(), c_.backColor == plat::kWindowColour ? window()->palette().color(QPalette::Window)
                                                         : couleur(c_.backColor));
  const double sx = width() / echelleL(), sy = height() / echelleH();
  if (!c_.picture.empty()) {
    QRectF dest(rect());
    if (c_.destination.width > 0 && c_.destination.height > 0)
      dest = QRectF(c_.destination.left * sx, c_.destination.top * sy, c_.destination.width * sx,
                    c_.destination.height * sy);
    const qreal dpr = devicePixelRatioF();
    // Scaled to physical pixels: a 100 x 50 destination at a ratio of 2 needs a 200 x 100 image,
    // which the ratio set below draws at 100 x 50.
    const QSize cible = (dest.size() * dpr).toSize();
    if (c_.picture != imageDe_ || !(c_.source == sourceDe_) || cible != tailleDe_) {
      auto* images = dynamic_cast<plat::QtPictures*>(&app_.svc.pictures);
      image_ = images ? images->scaled(c_.picture, c_.source, cible) : QImage();
      image_.setDevicePixelRatio(dpr);
      imageDe_ = c_.picture;
      sourceDe_ = c_.source;
      tailleDe_ = cible;
    }
    if (!image_.isNull()) p.drawImage(dest.topLeft(), image_);
  }
  if (!c_.drawing.empty()) {
    p.setRenderHint(QPainter::Antialiasing);
    dessinerOps(p, c_.drawing, sx, sy, font());
  }
  if (c_.border) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(Qt::NoBrush);
    // drawRect() puts its right and bottom lines one pixel past the size given, outside the widget
    // without this adjustment.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

plat::MouseEvent PictureBoxView::evenement(const QMouseEvent* e, int b) const {
  const QPointF at = versEchelle(e->position());
  return {b, etatMaj(e->modifiers()), at.x(), at.y()};
}

void PictureBoxView::fini() {
  if (auto* mw = qobject_cast<app::MainWindow*>(window())) mw->sync();
}

void PictureBoxView::mousePressEvent(QMouseEvent* e) {
  // Pressing another button while the left one is held clears this, so the release is then no
  // click.
  appuye_ = e->button() == Qt::LeftButton;
  // The box takes the focus first, as a click gives it.
  if (c_.enabled) app_.form.setFocus(name_, index_);
  app_.form.raiseMouse(app_.form.mouseDownEvents, name_, index_, evenement(e, bouton(e->button())));
  fini();
}

void PictureBoxView::mouseMoveEvent(QMouseEvent* e) {
  app_.form.raiseMouse(app_.form.mouseMoveEvents, name_, index_, evenement(e, boutons(e->buttons())));
  // Moves with no button held raise the event but skip the sync.
  if (e->buttons() != Qt::NoButton) fini();
}

void PictureBoxView::mouseReleaseEvent(QMouseEvent* e) {
  const bool clic = appuye_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  appuye_ = false;
  app_.form.raiseMouse(app_.form.mouseUpEvents, name_, index_, evenement(e, bouton(e->button())));
  // The click follows the mouse up event, and only if the left button went down and up inside the
  // box.
  if (clic)
    if (auto it = app_.controlClicks.find(name_); it != app_.controlClicks.end() && it->second) it->second(index_);
  fini();
}

void registerPictureBoxes(app::MainWindow& window) {
  // The window uses a factory only for controls created later, so register these before their
  // widgets exist.
  for (const char* nom : {"Picture2", "Picture3", "Picture4"})
    window.registerFactory(nom, [](app::App& a, const plat::Control& c, QWidget* parent) -> QWidget* {
      return new PictureBoxView(a, c, parent);
    });
}

}  // namespace views
