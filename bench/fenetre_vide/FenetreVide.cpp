// The yardstick of the start-up: an empty Qt Widgets window, maximized like
// the main window, ended after its first paint as the program is. Without a
// window manager (Xvfb) showMaximized() leaves a window at its default size,
// so it takes the screen's free area first, as main.cpp does for the program.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/PremierePeinture.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  plat::QuitterApresPremierePeinture::installerSiDemande(qapp);
  QWidget fenetre;
  if (QScreen* ecran = QGuiApplication::primaryScreen()) fenetre.setGeometry(ecran->availableGeometry());
  fenetre.showMaximized();
  return QApplication::exec();
}
