// Builds the real services and the main window, then runs start-up.
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/App.h"
#include "platform/NomsControles.h"
#include "platform/NullDevices.h"
#include "platform/SortieModuleSon.h"
#include "platform/qt/PolicesEnAvance.h"
#include "platform/qt/PremierePeinture.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtMidiIn.h"
#include "platform/qt/QtPictures.h"
#include "platform/qt/QtTimer.h"
#include "platform/qt/QtWavePlayer.h"
#include "platform/qt/StyleIconesDifferees.h"
#include "views/MainWindow.h"

int main(int argc, char** argv) {
  // Read on a worker while Qt connects to the display; the window's showing
  // waits for it.
  plat::PolicesEnAvance polices;
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("trelludio");
  QApplication::setOrganizationName("trelludio");
  plat::installerStyleProgramme();
  plat::QuitterApresPremierePeinture::installerSiDemande(qapp);

  plat::EventHold hold;     // the tick and MIDI input wait while a spoken name plays
  plat::SteadyClock clock;  // before the MIDI output, whose audio thread reads it
  plat::SortieModuleSon midiOut;
  midiOut.setClock(&clock);
  plat::QtMidiIn midiIn(hold);
  plat::QtTimer timer(hold);
  plat::QtWavePlayer wave(hold);
  plat::QtDialogs dialogs;
  plat::QtPictures pictures;
  plat::Paths paths = plat::Paths::forExecutable(QCoreApplication::applicationDirPath().toStdString());

  app::App app({midiOut, midiIn, clock, timer, wave, dialogs, paths, pictures});
  // A debug build stops here on a control name the sources look up that the
  // form lacks.
  plat::verifierNomsControles(app.form);
  wave.onDone = [&app] { app.voice.Done(); };
  app::MainWindow window(app);
  dialogs.setParent(&window);
  dialogs.beforeModal = [&window] { window.sync(); };
  if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  polices.attendre();
  window.showMaximized();
  // The sound module (its libraries, the soundfont, the audio device) is
  // loaded on a worker a moment after the window has painted, so that it
  // takes no processor from the language dialog's showing; listing the
  // outputs, once the language is chosen, waits for it.
  plat::ApresPremierePeinture::installer(qapp, 250, [&midiOut] { midiOut.prepareInBackground(); });
  QTimer::singleShot(0, &window, [&] {
    QSize s = window.innerSize();
    app.Inleiding(s.width(), s.height());
    window.sync();
  });
  return QApplication::exec();
}
