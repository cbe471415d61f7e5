// A fresh application with fake services, in a temporary program and
// settings folder.
//
// The logic tests run without Qt Gui and Widgets: their Qt application is a
// QCoreApplication. The binaries of the views (and the benchmarks) are built
// with TRELLUDIO_TEST_WIDGETS and get a QApplication, which widgets need.
#pragma once
#if TRELLUDIO_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Fakes.h"
// Page pictures
#if TRELLUDIO_TEST_WIDGETS
#include "platform/qt/QtPictures.h"
#include "platform/qt/StyleIconesDifferees.h"
#endif

#if TRELLUDIO_GTEST
#include <gtest/gtest.h>
#endif

namespace testing_support {

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("trelludio-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Qt needs one application object: for resources and event loops, and in
// the views' binaries for fonts and widgets.
inline void ensureQtApp() {
  static int argc = 1;
  static char name[] = "trelludio_tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
#if TRELLUDIO_TEST_WIDGETS
  // Tests and benchmarks draw offscreen unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
  // The program's style, as main.cpp sets it.
  plat::installerStyleProgramme();
#else
  new QCoreApplication(argc, argv);
#endif
}

struct TestApp {
  TempDir dir;
  plat::ScriptedDialogs dialogs;
  plat::RecordingMidiOut midiOut;
  plat::ScriptedMidiIn midiIn;
  plat::ManualClock clock;
  plat::ManualTimer timer{&clock};
  plat::SilentWavePlayer wave;
  // The widgets' binaries read real pictures; the logic tests the fake.
#if TRELLUDIO_TEST_WIDGETS
  plat::QtPictures pictures;
#else
  plat::FakePictures pictures;
#endif
  std::unique_ptr<app::App> app;
  size_t inconnusAvant = plat::Form::unknownNames().size();

  TestApp() {
    ensureQtApp();
    std::filesystem::create_directories(dir.path() / "program");
    std::filesystem::create_directories(dir.path() / "settings");
    std::filesystem::create_directories(dir.path() / "home");
    plat::Paths paths{dir.path() / "program", dir.path() / "settings", dir.path() / "home"};
    // The recording sink stamps each message with the clock.
    midiOut.clock = &clock;
    app = std::make_unique<app::App>(app::Services{midiOut, midiIn, clock, timer, wave, dialogs, paths, pictures});
  }
#if TRELLUDIO_GTEST
  // A control or menu looked up by a name the program never created is a
  // misspelling: the test that met it fails.
  ~TestApp() {
    const auto& noms = plat::Form::unknownNames();
    for (size_t i = inconnusAvant; i < noms.size(); ++i)
      ADD_FAILURE() << "a control or menu that was never created was looked up: " << noms[i];
  }
#endif
  app::App& operator*() { return *app; }
  app::App* operator->() { return app.get(); }
  std::filesystem::path programDir() const { return dir.path() / "program"; }
  // The durations screen holding `lignes` (columns 1 to 3) as the user typed
  // them, unmodified.
  void dureesTapees(const std::vector<std::array<std::string, 3>>& lignes) {
    tl::Song& s = app->song;
    s.table.create(tl::TableGrille::kInitialUpper, 5);
    for (size_t i = 0; i < lignes.size(); ++i)
      for (int c = 0; c < 3; ++c) s.table.set(static_cast<int>(i) + 1, c + 1, lignes[i][static_cast<size_t>(c)]);
    s.LigneCourante = static_cast<int>(lignes.size());
    app->screen.set(app::EcranDurees);
    app->ports.durations->PreparerEcranDurees();
    s.Modifie = false;
  }
  // Start-up with a 1200 x 800 window, choosing French in the language dialog.
  void startUp(int width = 1200, int height = 800) {
    dialogs.languages.push_back(0);
    app->Inleiding(width, height);
  }
};

}  // namespace testing_support
