/*
 * Hands out toolbar extension icons as engines that hold only the base style, the icon's number
 * and the widget. The first call that paints, measures or asks for a pixmap goes through reelle(),
 * which reads the icon once and keeps it for later calls. A shared counter follows the engines
 * still unread. installerStyleProgramme puts the style in place and needs a running QApplication.
 */
#include "platform/qt/StyleIconesDifferees.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <atomic>

namespace plat {

namespace {

std::atomic<int> enAttente{0};

// An icon of the style that is read from it when first drawn or measured.
class IconeDifferee : public QIconEngine {
 public:
  IconeDifferee(const QStyle* style, QStyle::StandardPixmap icone, const QWidget* widget)
      : style_(const_cast<QStyle*>(style)), icone_(icone), widget_(const_cast<QWidget*>(widget)) {
    ++enAttente;
  }
  IconeDifferee(const IconeDifferee& autre)
      : QIconEngine(autre), style_(autre.style_), icone_(autre.icone_), widget_(autre.widget_), lue_(autre.lue_),
        reelle_(autre.reelle_) {
    // A copy of a read engine carries the icon with it, so only an unread copy counts as waiting;
    // the destructor mirrors this test.
    if (!lue_) ++enAttente;
  }
  ~IconeDifferee() override {
    if (!lue_) --enAttente;
  }

  void paint(QPainter* p, const QRect& r, QIcon::Mode mode, QIcon::State etat) override {
    reelle().paint(p, r, Qt::AlignCenter, mode, etat);
  }
  QSize actualSize(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override {
    return reelle().actualSize(taille, mode, etat);
  }
  QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override {
    return reelle().pixmap(taille, mode, etat);
  }
  QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat, qreal echelle) override {
    return reelle().pixmap(taille, echelle, mode, etat);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State etat) override {
    return reelle().availableSizes(mode, etat);
  }
  // Whether the icon is empty is known only once read; the style's own icons
  // are not.
  bool isNull() override { return lue_ && reelle_.isNull(); }
  QString key() const override { return QStringLiteral("trelludio-differee"); }
  QIconEngine* clone() const override { return new IconeDifferee(*this); }

 private:
  // (watched only, never changed)
  QPointer<QStyle> style_;
  QStyle::StandardPixmap icone_;
  QPointer<QWidget> widget_;
  bool lue_ = false;
  QIcon reelle_;

  const QIcon& reelle() {
    if (!lue_) {
      // The flag and the counter change together, once per engine, even when the style is already
      // gone; the icon then stays null.
      lue_ = true;
      --enAttente;
      if (style_) reelle_ = style_->standardIcon(icone_, nullptr, widget_.data());
    }
    return reelle_;
  }
};

}  // namespace

StyleIconesDifferees::StyleIconesDifferees(const QString& base) : QProxyStyle(base) {}

QIcon StyleIconesDifferees::standardIcon(StandardPixmap icone, const QStyleOption* option,
                                         const QWidget* widget) const {
  // (an option is not kept: with one, the icon is read at once)
  if (!option && (icone == SP_ToolBarHorizontalExtensionButton || icone == SP_ToolBarVerticalExtensionButton))
    return QIcon(new IconeDifferee(baseStyle(), icone, widget));
  return QProxyStyle::standardIcon(icone, option, widget);
}

int StyleIconesDifferees::iconesEnAttente() { return enAttente; }

void installerStyleProgramme() {
  // A second call keeps the style already installed instead of wrapping it again.
  if (dynamic_cast<StyleIconesDifferees*>(QApplication::style())) return;
  QApplication::setStyle(new StyleIconesDifferees(QApplication::style()->name()));
}

}  // namespace plat
