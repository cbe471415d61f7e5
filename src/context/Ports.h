// What the main window (the start-screen tasks, the help pages, the way back
// and closing) asks of the screens that other subsystems build. Each
// subsystem implements its port; src/app/Wiring.cpp installs them. Every
// method is pure virtual: an implementation that misses one does not build.
#pragma once
#include <string>

namespace app {

// Pitch entry at the piano: the piano screen (start buttons 1 and 9).
class PianoScreen {
 public:
  virtual ~PianoScreen() = default;
  // Start button 1: the piano screen (EcranCourant 1).
  virtual void DemarrerEncodagePiano() = 0;
};

// Pitch entry with the computer keyboard.
class PitchEntryScreens {
 public:
  virtual ~PitchEntryScreens() = default;
  // Start button 5: the computer-keyboard screen, stage 29.
  virtual void PreparerEcranKeyPC() = 0;
  // The staff diagram of the clef in use, with the note of the grid's row
  // (back from a help page of the computer-keyboard screens).
  virtual void dessinerPorteeKeyPC() = 0;
};

// The durations screen.
class DurationsScreen {
 public:
  virtual ~DurationsScreen() = default;
  // Start button 7: the durations screen from the song table.
  virtual void PreparerEcranDurees() = 0;
};

// The velocities screen and the pianist's recording.
class VelocitiesScreen {
 public:
  virtual ~VelocitiesScreen() = default;
  // Builds the velocities screen (EcranCourant 4).
  virtual void Load_Tempo() = 0;
  // Start button 15.
  virtual void demarrerEnregistrementPianiste() = 0;
};

// Listening and MIDI files.
class ListeningScreen {
 public:
  virtual ~ListeningScreen() = default;
  // Start button 13: the import of a finished MIDI file.
  virtual void OuvrirMidDefinitif() = 0;
  // The program closes: the music that plays stops, the keys still held on
  // the MIDI keyboard heard are silenced and its input closed.
  virtual void fermeture() = 0;
};

// The phrases screen and its phrase-list player.
class PhrasesScreen {
 public:
  virtual ~PhrasesScreen() = default;
  virtual bool phrasesEnLecture() const = 0;
  virtual void Interrompre() = 0;
  // Keys typed on the phrases screen's return button, handed to its list.
  virtual void lstPisteKeyDown(int index, int keyCode, int shift) = 0;
  virtual void lstPisteKeyPress(int index, int keyAscii) = 0;
};

// The score file: its bar-number marks saved when they changed.
class ScoreFiles {
 public:
  virtual ~ScoreFiles() = default;
  virtual void EnregistrerSousSco() = 0;
  // Every work-file reader calls this once the file is read.
  virtual void OuvrirSco() = 0;
};

// The ports the main window calls, all installed by the wiring
// (src/app/Wiring.cpp) when the application object is built.
struct Ports {
  PianoScreen* piano = nullptr;
  PitchEntryScreens* pitch = nullptr;
  DurationsScreen* durations = nullptr;
  VelocitiesScreen* velocities = nullptr;
  ListeningScreen* listening = nullptr;
  PhrasesScreen* phrases = nullptr;
  ScoreFiles* score = nullptr;
};

}  // namespace app
