// Start button 9: a standard MIDI file of notes entered one after another at
// a keyboard whose extreme keys were commands. A first pass collects its
// lowest and highest notes, the user tells which are the command keys (the
// track dialog), a second pass turns every note into rows through the piano
// decoders, and the durations screen follows.
#pragma once
#include <string>

namespace pitch {
class ChoixBornesImport;
}

namespace app {

class App;

class MidiNotesSaisies {
 public:
  explicit MidiNotesSaisies(App& app) : app_(app) {}
  // The file chosen in the open dialog. A file that cannot be read, or
  // whose command keys are not chosen, changes nothing of the song in hand
  // nor of its name (NomFichier).
  void lire(const std::string& chemin);
  // Who asks for the file's command keys: the track dialog unless set.
  pitch::ChoixBornesImport* choixBornes = nullptr;

 private:
  App& app_;
};

}  // namespace app
