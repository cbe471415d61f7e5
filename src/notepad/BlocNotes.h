// The Notepad imports: texts typed in any editor replayed into the work
// screens. One owner of the imports' state and of their parts.
#pragma once

#include <cstdint>
#include <string>

#include "grid/Ports.h"
#include "notepad/ImportVelo.h"

namespace app {
class App;
}

namespace notepad {

class BlocNotes;

// What the work grid asks of the imports.
class PortBlocNotes : public grid::NotepadPort {
 public:
  explicit PortBlocNotes(BlocNotes& b) : b_(b) {}
  void NmesureNdureePalmVelo(std::string& ligne) override;

 private:
  BlocNotes& b_;
};

class BlocNotes {
 public:
  explicit BlocNotes(app::App& app) : app(app) {}
  BlocNotes(const BlocNotes&) = delete;
  BlocNotes& operator=(const BlocNotes&) = delete;

  app::App& app;

  // An import runs (its commands are not to be started again).
  bool ImportBlocNotesEnCours = false;

  ImportVelo velo{*this};
  PortBlocNotes port{*this};
};

}  // namespace notepad
