// Start-up timed from outside: with TRELLUDIO_QUIT_ON_FIRST_PAINT set in the
// environment, the process ends as soon as every window it shows has been
// painted once, so that a timer of whole processes (tools/startup_vs_empty.py)
// measures the start up to the first picture a user sees, beside an empty Qt
// window that does the same.
// And the hook for what starts after that first paint.
#pragma once
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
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

}  // namespace plat
