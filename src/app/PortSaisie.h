// The grid's way into pitch entry: the computer-keyboard entry, with the
// piano's bar list (its buttons) and the track dialog's clef list.
#pragma once
#include <string>

#include "pitch/PortKeyPC.h"

namespace app {

class App;

class PortSaisie : public pitch::PortKeyPC {
 public:
  // Takes the parts of the computer-keyboard entry: build it after them.
  explicit PortSaisie(App& app);
  void boutonPiano(int index) override;
  void ajouterNoteClefInconnue(const std::string& label) override;

 private:
  App& app_;
};

}  // namespace app
