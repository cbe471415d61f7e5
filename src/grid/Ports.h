// What the work grid asks of the screens that other subsystems own. Each
// subsystem implements its port; src/app/Wiring.cpp installs them. Every
// method is pure virtual: an implementation that misses one does not build.
#pragma once
#include <cstdint>
#include <string>

namespace grid {

// The durations screen (3) with its sub-screens: the search of time and key
// signatures (53), the arpeggio with ties (55) and the zone transposition (15).
class DurationsPort {
 public:
  virtual ~DurationsPort() = default;
  // The duration key interpreter, given every typed character upper-cased
  // ("\r" for Enter, which the durations side takes whole: a pending zone
  // copy, column copy or automatic bar line, the arpeggio with ties, else the
  // move on to the next row to time). Every character is taken; what is
  // not the durations' own goes back to the grid's common characters.
  virtual void TraiterToucheDurees(const std::string& car, int& keyAscii) = 0;
  // Enter's move on the durations table: on to the next row that needs the
  // user, the bar just completed checked (the cell commit, the Notepad
  // import and the listening screen's bar check call it too).
  virtual void Descendre() = 0;
  // The cell commit of the durations tables: the cell editor's text into
  // the cursor cell (leaving the cell, or `depuisFocus` the grid getting the
  // focus back), and leaving K row `ligne`, the same key signature repeated
  // later in its bar deleted.
  virtual void stockerTexteDurees(bool depuisFocus) = 0;
  virtual void supprimerArmaturesDoubles(int32_t ligne) = 0;
  // Command blocks of the key-up interpreter.
  virtual void commandesDurees(int index, int& keyCode, int shift) = 0;
  virtual void commandesTransposition(int keyCode, int shift) = 0;
  // Screen 53: true when the key ends the search.
  virtual bool sortieRechercheMK(int keyCode, int shift) = 0;
  virtual void commandesRechercheMK(int keyCode, int shift) = 0;
  // Ctrl+Z: an imported MIDI file's table rescaled to 240 ticks a quarter
  // note, the quarter's value asked.
  virtual void recadrerMidi() = 0;
  // Esc on the durations screen: the typing of durations into an imported
  // table is closed.
  virtual void echapSaisieImport() = 0;
  virtual void plusMoinsCar(const std::string& car) = 0;  // "+", "=", "-", "_"
  virtual void staccato(const std::string& car) = 0;      // "<", ">"
  // F7 on the durations table: sharps and flats, every note label rewritten.
  virtual void dieseBemol() = 0;
  // Numbers the bars of the durations table again (after rows were
  // inserted, deleted or changed into bar lines).
  virtual void Comptage() = 0;
  // The bar count as shown ("12 / 12"); "0" without bar lines.
  virtual std::string NbreMesures() = 0;
  // The label of counted bar `k` (from 1) of the reference track, or of bar
  // position `k` while a score is loaded; false when there is no such entry.
  virtual bool nomMesure(int32_t k, std::string& label) = 0;
};

// The velocities screen (4).
class VelocitiesPort {
 public:
  virtual ~VelocitiesPort() = default;
  // The velocity key interpreter (typed characters upper-cased).
  virtual void VervolgFg2KeyPressTempo(const std::string& car, int keyAscii) = 0;
  // Its function keys (F4, F5, F7, F9) and command block.
  virtual void SuiteFg2KeyUp(int keyCode, int shift) = 0;
  virtual void commandesVelocites(int index, int& keyCode, int shift) = 0;
  // Insert: a pedal row.
  virtual void pedaleInsert() = 0;
  // The screen's labels and frames after the grid's list or editor closed.
  virtual void Decor() = 0;
  virtual void CompleterLignePed() = 0;
  virtual void SuitePoserPed() = 0;
  // The arpeggio marks of the rows shown (cell fonts).
  virtual void AfficherArpege() = 0;
};

// The listening screen (13) and the MIDI-file export options (40).
class ListeningPort {
 public:
  virtual ~ListeningPort() = default;
  virtual void ecouteKeyPress(int keyAscii) = 0;
  virtual void commandesEcoute(int keyCode, int shift) = 0;
  // Listening from bar `mesure` chosen in the bar list.
  virtual void NiemeF1EecouterDur(int32_t mesure) = 0;
  virtual void optMKeyPress(int keyAscii) = 0;
};

// The phrases screen (10).
class PhrasesPort {
 public:
  virtual ~PhrasesPort() = default;
  // Phrase number and bar of the bar label `item` chosen in the bar list.
  virtual void CalculerNFRnF1E(std::string& item) = 0;
  // The bar label and the event type kept for a row of the phrase table;
  // false: the table's own cells.
  virtual bool etiquetteMesurePhrases(int32_t row, std::string& label) = 0;
  virtual bool typeLignePhrases(int32_t row, std::string& type) = 0;
};

// The score pane beside the work screens.
class ScorePanePort {
 public:
  virtual ~ScorePanePort() = default;
  virtual void effacerMarqueStop() = 0;                                     // D
  virtual void marquesAutomatiques(int keyCode, int shift) = 0;  // Ctrl+S, 5, ")"
  virtual void commandesCtrlQ(int keyCode, int shift) = 0;
  // Page keys; true when the key was taken.
  virtual bool touchesPages(int keyCode, int shift) = 0;
  virtual void Picture4KeyPress(int keyAscii) = 0;
  virtual void Picture4KeyUp(int keyCode, int shift) = 0;
  virtual void Picture4MouseUp(int button, int shift, int x, int y) = 0;
  // Characters the grids hand to the pane ("%" and the page keys).
  virtual void PartitionKeyPress(int keyAscii) = 0;
  // The pane laid out beside each work screen.
  virtual void AfficherEcranDureesPic4() = 0;
  virtual void AfficherEcranTempoPic4() = 0;
  virtual void AfficherEcranEcouterPic4() = 0;
  virtual void AfficherEcranPhrasesPic4() = 0;
  virtual void AfficherEcranKeyPcPic4() = 0;
  // Turns the pane to a bar (by number, or by the label of the phrases list).
  virtual void AfficherPartitionEnNMes(int32_t& mesure) = 0;
  virtual void AfficherMesureEtPortee(std::string& label) = 0;
  // The player has just reached bar `mesure`: the pane turns only to a mark
  // numbered so, and stays where it is when there is none.
  virtual void AfficherMesureJouee(int32_t mesure) = 0;
};

// Pitch entry: the piano screen (1, 54) and the computer-keyboard screens
// (29-31, with the unfamiliar-clef request 41).
class PitchEntryPort {
 public:
  virtual ~PitchEntryPort() = default;
  // Buttons of the piano screen reached from its bar list.
  virtual void boutonPiano(int index) = 0;
  // The letters screen's key-down handler, and its accidentals.
  virtual void FormKeyDown(int keyCode, int shift) = 0;
  virtual void Alterer(int32_t& pitchClass) = 0;
  virtual int AlterationLocale(int32_t row) = 0;
  // The cursor left row `ligne` of the letters screen: a K row inserted or
  // changed there re-labels the notes it governs.
  virtual void quitterLigneK(int32_t ligne) = 0;
  // The staff diagram: the note at a row, the place label, the clefs.
  virtual void AfficherBouleKeyPC(int32_t ligne, const std::string& note) = 0;
  virtual void AfficherEndroitKey() = 0;
  virtual void PorteeClefSol() = 0;
  virtual void PorteeClefFa() = 0;
  virtual void PorteeClefUt() = 0;
  // The entry list beside the event list (from 1): chord mark, bar number,
  // code; and its count.
  virtual int32_t marqueAccordKeyPC(int32_t entree) = 0;
  virtual int32_t mesureKeyPC(int32_t entree) = 0;
  virtual int32_t codeKeyPC(int32_t entree) = 0;
  virtual int32_t nbreEntreesKeyPC() = 0;
  // The bar number of the nearest entry at or above `entree`, down to entry
  // 2, that has one; 0 when none does.
  virtual int32_t mesureKeyPCAuDessus(int32_t entree) = 0;
  // A note of the unfamiliar-clef request.
  virtual void ajouterNoteClefInconnue(const std::string& label) = 0;
};

// The Notepad import and its correction screen.
class NotepadPort {
 public:
  virtual ~NotepadPort() = default;
  virtual void AfficherErreurKeyOuFg2PalmDurees() = 0;
  virtual void txtPalmKeyUp(int keyCode, int shift) = 0;
  virtual void NmesureNdureePalmVelo(std::string& line) = 0;
  virtual void PositionnerTxtPalm(int32_t& ligne) = 0;
  // The counts line clear of the Notepad grid shown beside the work grid
  // (and of the score pane), within the window.
  virtual void compteursHorsGrille() = 0;
};

// What the grid asks of the main window: the position label and the key
// help into the clipboard.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void Situation(int32_t ligne) = 0;
  virtual void LabelAideDansClipboard() = 0;
  // With the score pane magnified, the bar-number mark of the staff where
  // bar `mesure` starts; false when none is shown.
  virtual bool marqueDebutPortee(int32_t mesure, std::string& texte) = 0;
};

// The ports the grid calls, all installed by the application's wiring
// (src/app/Wiring.cpp) before the grid handles its first key.
struct Ports {
  DurationsPort* durations = nullptr;
  VelocitiesPort* velocities = nullptr;
  ListeningPort* listening = nullptr;
  PhrasesPort* phrases = nullptr;
  ScorePanePort* score = nullptr;
  PitchEntryPort* pitch = nullptr;
  NotepadPort* notepad = nullptr;
  WindowPort* window = nullptr;
};

}  // namespace grid
