// The yardstick of the start-up: an empty Qt Widgets window, maximized like
// the main window, ended after its first paint as the program is.
#include <QApplication>
#include <QWidget>

#include "platform/qt/PremierePeinture.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  plat::QuitterApresPremierePeinture::installerSiDemande(qapp);
  QWidget fenetre;
  fenetre.showMaximized();
  return QApplication::exec();
}
