// Start-up timed from outside: with TRELLUDIO_QUIT_ON_FIRST_PAINT set in the
// environment, the process ends as soon as its first window has been painted,
// so that a timer of whole processes (tools/startup_vs_empty.sh) measures the
// start up to the first picture a user sees, beside an empty Qt window that
// does the same.
#pragma once
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace plat {

class QuitterApresPremierePeinture : public QObject {
 public:
  static void installerSiDemande(QApplication& app) {
    if (qEnvironmentVariableIsSet("TRELLUDIO_QUIT_ON_FIRST_PAINT"))
      app.installEventFilter(new QuitterApresPremierePeinture(&app));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !peint_) {
      peint_ = true;
      // After this paint and the flush of the window's picture to the screen.
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        _exit(0);
      });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  explicit QuitterApresPremierePeinture(QObject* parent) : QObject(parent) {}
  bool peint_ = false;
};

}  // namespace plat
