// What every part of the program shares of one run: the services, the
// window model, the song, the screen state, the texts and the language.
// The grid, the MIDI layer and the subsystems take this narrow context; only
// the application object (app/App.h), which derives from it, knows them all.
#pragma once
#include <utility>

#include "context/Captions.h"
#include "context/Screens.h"
#include "context/Texts.h"
#include "common/Song.h"
#include "platform/Devices.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Paths.h"
// Page pictures
#include "platform/Pictures.h"

namespace app {

struct Services {
  plat::MidiOutBackend& midiOut;
  plat::MidiInBackend& midiIn;
  plat::Clock& clock;
  plat::Timer& timer;
  plat::WavePlayer& wave;
  plat::Dialogs& dialogs;
  plat::Paths paths;
  // Page pictures
  plat::Pictures& pictures;
};

class Context {
 public:
  explicit Context(Services services) : svc(std::move(services)) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Services svc;
  plat::Form form;  // frmMain
  plat::Surface surface;
  int windowFontSize = 12;  // frmMain's own font size, set from the screen at start-up
  tl::Song song;
  ScreenState screen;
  Texts texts;
  int Langue = 0;  // 0 French, 1 Dutch, 2 English
  // The re-captioning's texts that the screens' builders show too; the
  // wiring installs them.
  const Captions* captions = nullptr;

  // A score is loaded: the score pane can show beside the work screens.
  bool PartitionChargee = false;
  // A long conversion, output or import runs: the score pane neither turns
  // nor redraws.
  bool TraitementEnCours = false;
  // A Notepad import is replaying its text through the screens' keys: the
  // grid, the spoken names and the messages behave accordingly.
  bool ModeBlocNotes = false;

  // Font sizes in multiples of FacteurEchelle.
  double taille(double multiple, double plus = 0) const { return multiple * surface.FacteurEchelle + plus; }

 protected:
  ~Context() = default;
};

}  // namespace app
