// What the work grid asks of the screens that other subsystems own. Each
// subsystem implements its port; src/app/Wiring.cpp installs them. The
// default bodies are what the grid does while a subsystem is not built:
// nothing, or "not handled" where the grid has its own fallback.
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
  // ("\r" for Enter). False: not built; the grid takes the character as a
  // common one (a digit 1-9 starts a number).
  virtual bool TraiterToucheDurees(const std::string& car, int& keyAscii) {
    (void)car, (void)keyAscii;
    return false;
  }
  // Command blocks of the key-up interpreter.
  virtual void commandesDurees(int index, int& keyCode, int shift) { (void)index, (void)keyCode, (void)shift; }
  virtual void commandesTransposition(int keyCode, int shift) { (void)keyCode, (void)shift; }
  // Screen 53: true when the key ends the search.
  virtual bool sortieRechercheMK(int keyCode, int shift) {
    (void)keyCode, (void)shift;
    return false;
  }
  virtual void commandesRechercheMK(int keyCode, int shift) { (void)keyCode, (void)shift; }
  // Rescaling of an imported table to 240 ticks a quarter note.
  virtual void ConvertirDureesEn240(int quarter) { (void)quarter; }
  virtual void plusMoinsCar(const std::string& car) { (void)car; }  // "+", "=", "-", "_"
  virtual void staccato(const std::string& car) { (void)car; }      // "<", ">"
  // Enter while a zone copy, a column copy or an automatic bar line waits,
  // and Enter on the arpeggio-with-ties screen.
  virtual void entreeCopieZone() {}
  virtual void entreeCopieCol2() {}
  virtual void entreeBarreAuto() {}
  virtual void entreeArpegeLiaisons() {}
  // The bar total shown beside column 2, and the warning of a bar line that
  // a MIDI import placed.
  virtual void AfficherTotalDureesCol2(int32_t& ligne) { (void)ligne; }
  // Not built: no bar line to warn about (0).
  virtual void AvertirBarreMes(int32_t& ligne) { ligne = 0; }
  // F7 on the durations table: sharps and flats, every note label rewritten.
  virtual void dieseBemol() {}
  // Moves the duration entry up to the row that waits for it.
  virtual void RemonterSurItem() {}
  // Numbers the bars of the durations table again (after rows were
  // inserted, deleted or changed into bar lines).
  virtual void Comptage() {}
  // The bar count as shown ("12 / 12"); "0" without bar lines.
  virtual std::string NbreMesures() { return "0"; }
  // The label of counted bar `k` (from 1) of the reference track, or of bar
  // position `k` while a score is loaded; false when there is no such entry.
  virtual bool nomMesure(int32_t k, std::string& label) {
    (void)k, (void)label;
    return false;
  }
};

// The velocities screen (4).
class VelocitiesPort {
 public:
  virtual ~VelocitiesPort() = default;
  // The velocity key interpreter (typed characters upper-cased).
  virtual void VervolgFg2KeyPressTempo(const std::string& car, int keyAscii) { (void)car, (void)keyAscii; }
  // Its function keys (F4, F5, F7, F9) and command block.
  virtual void SuiteFg2KeyUp(int keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void commandesVelocites(int index, int& keyCode, int shift) { (void)index, (void)keyCode, (void)shift; }
  // Insert: a pedal row.
  virtual void pedaleInsert() {}
  // The screen's labels and frames after the grid's list or editor closed.
  virtual void Decor() {}
  virtual void CompleterLignePed() {}
  virtual void SuitePoserPed() {}
  // The arpeggio marks of the rows shown (cell fonts).
  virtual void AfficherArpege() {}
};

// The listening screen (13) and the MIDI-file export options (40).
class ListeningPort {
 public:
  virtual ~ListeningPort() = default;
  virtual void ecouteKeyPress(int keyAscii) { (void)keyAscii; }
  virtual void commandesEcoute(int keyCode, int shift) { (void)keyCode, (void)shift; }
  // Listening from bar `mesure` chosen in the bar list.
  virtual void NiemeF1EecouterDur(int32_t mesure) { (void)mesure; }
  virtual void optMKeyPress(int keyAscii) { (void)keyAscii; }
};

// The phrases screen (10).
class PhrasesPort {
 public:
  virtual ~PhrasesPort() = default;
  // Phrase number and bar of the bar label `item` chosen in the bar list.
  virtual void CalculerNFRnF1E(std::string& item) { (void)item; }
  // The bar label and the event type kept for a row of the phrase table;
  // not built: the table's own cells.
  virtual bool etiquetteMesurePhrases(int32_t row, std::string& label) {
    (void)row, (void)label;
    return false;
  }
  virtual bool typeLignePhrases(int32_t row, std::string& type) {
    (void)row, (void)type;
    return false;
  }
};

// The score pane beside the work screens.
class ScorePanePort {
 public:
  virtual ~ScorePanePort() = default;
  virtual void effacerMarqueStop() {}                                     // D
  virtual void marquesAutomatiques(int keyCode, int shift) { (void)keyCode, (void)shift; }  // Ctrl+S, 5, ")"
  virtual void commandesCtrlQ(int keyCode, int shift) { (void)keyCode, (void)shift; }
  // Page keys; true when the key was taken.
  virtual bool touchesPages(int keyCode, int shift) {
    (void)keyCode, (void)shift;
    return false;
  }
  virtual void Picture4KeyPress(int keyAscii) { (void)keyAscii; }
  virtual void Picture4KeyUp(int keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void Picture4MouseUp(int button, int shift, int x, int y) { (void)button, (void)shift, (void)x, (void)y; }
  // Characters the grids hand to the pane ("%" and the page keys).
  virtual void PartitionKeyPress(int keyAscii) { (void)keyAscii; }
  // The pane laid out beside each work screen.
  virtual void AfficherEcranDureesPic4() {}
  virtual void AfficherEcranTempoPic4() {}
  virtual void AfficherEcranEcouterPic4() {}
  virtual void AfficherEcranPhrasesPic4() {}
  virtual void AfficherEcranKeyPcPic4() {}
  // Turns the pane to a bar (by number, or by the label of the phrases list).
  virtual void AfficherPartitionEnNMes(int32_t& mesure) { (void)mesure; }
  virtual void AfficherMesureEtPortee(std::string& label) { (void)label; }
  // The player has just reached bar `mesure`: the pane turns only to a mark
  // numbered so, and stays where it is when there is none.
  virtual void AfficherMesureJouee(int32_t mesure) { (void)mesure; }
};

// Pitch entry: the piano screen (1, 54) and the computer-keyboard screens
// (29-31, with the unfamiliar-clef request 41).
class PitchEntryPort {
 public:
  virtual ~PitchEntryPort() = default;
  // Buttons of the piano screen reached from its bar list.
  virtual void boutonPiano(int index) { (void)index; }
  // The letters screen's key-down handler, and its accidentals.
  virtual void FormKeyDown(int keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void Alterer(int32_t& pitchClass) { (void)pitchClass; }
  virtual int AlterationLocale(int32_t row) {
    (void)row;
    return 0;
  }
  // The cursor left row `ligne` of the letters screen: a K row inserted or
  // changed there re-labels the notes it governs.
  virtual void quitterLigneK(int32_t ligne) { (void)ligne; }
  // The staff diagram: the note at a row, the place label, the clefs.
  virtual void AfficherBouleKeyPC(int32_t ligne, const std::string& note) { (void)ligne, (void)note; }
  virtual void AfficherEndroitKey() {}
  virtual void PorteeClefSol() {}
  virtual void PorteeClefFa() {}
  virtual void PorteeClefUt() {}
  // The entry list beside the event list (from 1): chord mark, bar number,
  // code; and its count.
  virtual int32_t marqueAccordKeyPC(int32_t entree) { (void)entree; return 0; }
  virtual int32_t mesureKeyPC(int32_t entree) { (void)entree; return 0; }
  virtual int32_t codeKeyPC(int32_t entree) { (void)entree; return 0; }
  virtual int32_t nbreEntreesKeyPC() { return 0; }
  // A note of the unfamiliar-clef request.
  virtual void ajouterNoteClefInconnue(const std::string& label) { (void)label; }
};

// The Notepad import and its correction screen.
class NotepadPort {
 public:
  virtual ~NotepadPort() = default;
  virtual void AfficherErreurKeyOuFg2PalmDurees() {}
  virtual void txtPalmKeyUp(int keyCode, int shift) { (void)keyCode, (void)shift; }
  virtual void NmesureNdureePalmVelo(std::string& line) { (void)line; }
  virtual void PositionnerTxtPalm(int32_t& ligne) { (void)ligne; }
};

// What the grid asks of the main window: the position label and the key
// help into the clipboard.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void Situation(int32_t ligne) { (void)ligne; }
  virtual void LabelAideDansClipboard() {}
  // With the score pane magnified, the bar-number mark of the staff where
  // bar `mesure` starts; false when none is shown.
  virtual bool marqueDebutPortee(int32_t mesure, std::string& texte) {
    (void)mesure, (void)texte;
    return false;
  }
};

// The ports the grid calls, installed by the application's wiring. Until
// then each points at its "not built" default.
struct Ports {
  Ports();
  DurationsPort* durations;
  VelocitiesPort* velocities;
  ListeningPort* listening;
  PhrasesPort* phrases;
  ScorePanePort* score;
  PitchEntryPort* pitch;
  NotepadPort* notepad;
  WindowPort* window;
};

}  // namespace grid
