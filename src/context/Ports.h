// What the main window (the start-screen tasks, the help pages, the way back
// and closing) asks of the screens that other subsystems build. Each
// subsystem implements its port; src/app/Wiring.cpp installs them. The
// default bodies stand for a subsystem that is not built: `available()` is
// false, and a task that needs it answers with a beep and stays where it is.
#pragma once
#include <string>

namespace app {

// Pitch entry at the piano: the piano screen (start buttons 1 and 9).
class PianoScreen {
 public:
  virtual ~PianoScreen() = default;
  virtual bool pianoDisponible() const { return false; }
  // Start button 1: the piano screen (EcranCourant 1).
  virtual void DemarrerEncodagePiano() {}
};

// Pitch entry with the computer keyboard.
class PitchEntryScreens {
 public:
  virtual ~PitchEntryScreens() = default;
  virtual bool clavierDisponible() const { return false; }
  // Start button 5: the computer-keyboard screen, stage 29.
  virtual void PreparerEcranKeyPC() {}
  // The staff diagram of the clef in use, with the note of the grid's row
  // (back from a help page of the computer-keyboard screens).
  virtual void dessinerPorteeKeyPC() {}
};

// The durations screen.
class DurationsScreen {
 public:
  virtual ~DurationsScreen() = default;
  virtual bool available() const { return false; }
  // Start button 7: the durations screen from the song table.
  virtual void PreparerEcranDurees() {}
};

// The velocities screen and the pianist's recording.
class VelocitiesScreen {
 public:
  virtual ~VelocitiesScreen() = default;
  virtual bool available() const { return false; }
  // Builds the velocities screen (EcranCourant 4).
  virtual void Load_Tempo() {}
  // Start button 15.
  virtual void demarrerEnregistrementPianiste() {}
};

// Listening and MIDI files.
class ListeningScreen {
 public:
  virtual ~ListeningScreen() = default;
  virtual bool available() const { return false; }
  // Start button 13: the import of a finished MIDI file.
  virtual void OuvrirMidDefinitif() {}
  // The program closes: the music that plays stops, the keys still held on
  // the MIDI keyboard heard are silenced and its input closed.
  virtual void fermeture() {}
};

// The phrases screen and its phrase-list player.
class PhrasesScreen {
 public:
  virtual ~PhrasesScreen() = default;
  virtual bool phrasesEnLecture() const { return false; }
  virtual void Interrompre() {}
  // Keys typed on the phrases screen's return button, handed to its list.
  virtual void lstPisteKeyDown(int index, int keyCode, int shift) { (void)index, (void)keyCode, (void)shift; }
  virtual void lstPisteKeyPress(int index, int keyAscii) { (void)index, (void)keyAscii; }
};

// The score file: its bar-number marks saved when they changed.
class ScoreFiles {
 public:
  virtual ~ScoreFiles() = default;
  virtual void EnregistrerSousSco() {}
  // Every work-file reader calls this once the file is read.
  virtual void OuvrirSco() {}
};

// The ports the main window calls, installed by the wiring. Until then each
// points at its "not built" default.
struct Ports {
  Ports();
  PianoScreen* piano;
  PitchEntryScreens* pitch;
  DurationsScreen* durations;
  VelocitiesScreen* velocities;
  ListeningScreen* listening;
  PhrasesScreen* phrases;
  ScoreFiles* score;
};

}  // namespace app
