// Start-up timed from outside: with TRELLUDIO_QUIT_ON_FIRST_PAINT set in the
// environment, the process ends as soon as every window it shows has been
// painted once, so that a timer of whole processes (tools/startup_vs_empty.py)
// measures the start up to the first picture a user sees, beside an empty Qt
// window that does the same.
// The hook for what starts after that first paint, and the order of the first
// paints of a window and of a dialog shown over it.
#pragma once
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace plat {

class QuitterApresPremierePeinture : public QObject {
 public:
  static void installerSiDemande(QApplication& app) {
    if (qEnvironmentVariableIsSet("TRELLUDIO_QUIT_ON_FIRST_PAINT"))
      app.installEventFilter(new QuitterApresPremierePeinture(&app));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !fini_) {
      if (auto* w = qobject_cast<QWidget*>(o)) peintes_.insert(w->window());
      if (!attente_) {
        attente_ = true;
        // After this paint and the flush of the window's picture to the
        // screen, once no window shown is left unpainted (the program's
        // first screen is its window and the dialog over it).
        QTimer::singleShot(0, this, [this] {
          attente_ = false;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !peintes_.contains(w)) return;
          fini_ = true;
          std::fflush(nullptr);
          _exit(0);
        });
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  explicit QuitterApresPremierePeinture(QObject* parent) : QObject(parent) {}
  QSet<QWidget*> peintes_;
  bool attente_ = false;
  bool fini_ = false;
};

// Runs `f` once, from the event loop, `delaiMs` after the first paint of any
// widget: what the first screen need not wait for (the sound) starts there,
// once the rest of that screen (the dialog over the window) has shown.
class ApresPremierePeinture : public QObject {
 public:
  static void installer(QApplication& app, int delaiMs, std::function<void()> f) {
    app.installEventFilter(new ApresPremierePeinture(&app, delaiMs, std::move(f)));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && f_) {
      QTimer::singleShot(delaiMs_, parent(), std::move(f_));
      f_ = nullptr;
      parent()->removeEventFilter(this);
      deleteLater();
    }
    return QObject::eventFilter(o, e);
  }

 private:
  ApresPremierePeinture(QObject* parent, int delaiMs, std::function<void()> f)
      : QObject(parent), delaiMs_(delaiMs), f_(std::move(f)) {}
  int delaiMs_;
  std::function<void()> f_;
};

// A window's first paint that waits for the modal dialog shown over it.
//
// A full-screen window's first picture is a few megabytes that the X server
// copies before it answers any later request. A dialog opened over the window
// before that picture is sent (the language dialog at start) then waits on
// that copy for its own set-up (its place and frame, its image buffer) before
// it can paint, and the first screen shows last the small window the user is
// to act on. So, when the window is first exposed while such a dialog is up
// and has not painted, the exposure is held until the dialog has painted, and
// at most `kAttenteMaxMs`. The windows are shown, stacked and focused as
// before; only the order of the two first paints changes.
class ExpositionApresDialogue : public QObject {
 public:
  static constexpr int kAttenteMaxMs = 100;

  // Before the window is shown.
  static void installer(QWidget& fenetre) { fenetre.installEventFilter(new ExpositionApresDialogue(fenetre)); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == &fenetre_) {
      // The window's own surface exists from its first showing.
      if (e->type() == QEvent::Show && !surface_ && fenetre_.windowHandle()) {
        surface_ = fenetre_.windowHandle();
        surface_->installEventFilter(this);
      }
    } else if (o == surface_.data() && e->type() == QEvent::Expose) {
      return retenir(static_cast<QExposeEvent*>(e));
    } else if (o == dialogue_.data()) {
      // Its paint done, the window's follows from the event loop (after the
      // dialog's activation, which repaints it).
      if (e->type() == QEvent::Paint || e->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { liberer(); });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  explicit ExpositionApresDialogue(QWidget& fenetre) : QObject(&fenetre), fenetre_(fenetre) {}

  QWidget& fenetre_;
  QPointer<QWindow> surface_;
  QPointer<QWidget> dialogue_;
  std::unique_ptr<QEvent> retenue_;  // the last exposure held
  bool fini_ = false;

  // Whether the exposure `e` is held.
  bool retenir(QExposeEvent* e) {
    if (fini_) return false;
    if (!retenue_) {
      QWidget* m = QApplication::activeModalWidget();
      // A dialog exposed already has painted.
      if (!m || m->window() == &fenetre_ || !m->isVisible() || m->testAttribute(Qt::WA_Mapped)) {
        finir();
        return false;
      }
      dialogue_ = m;
      m->installEventFilter(this);
      QTimer::singleShot(kAttenteMaxMs, this, [this] { liberer(); });
    }
    retenue_.reset(e->clone());
    return true;
  }

  void liberer() {
    if (fini_) return;
    std::unique_ptr<QEvent> e = std::move(retenue_);
    finir();
    if (e && surface_) QCoreApplication::postEvent(surface_.data(), e.release());
  }

  void finir() {
    fini_ = true;
    if (surface_) surface_->removeEventFilter(this);
    if (dialogue_) dialogue_->removeEventFilter(this);
    fenetre_.removeEventFilter(this);
    deleteLater();
  }
};

}  // namespace plat
