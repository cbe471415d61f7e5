// Piano button 0, "Encodage des d&urées": the recording's codes cleaned,
// replayed into rows of the song table, the bars marked with the marking
// button labelled, the durations screen built and its *.Dur save dialog.
#pragma once

namespace app {

class App;

class PianoVersDurees {
 public:
  explicit PianoVersDurees(App& app) : app_(app) {}
  void clic();

 private:
  App& app_;
};

}  // namespace app
